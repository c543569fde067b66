#pragma once
// What the commands that write a file share: the refusal to write over the
// map file being read, and the removal of the hidden temporary output file
// when a signal stops the tool.

#include <iosfwd>
#include <string>

// When `output` names the same file as `input` (another spelling, a symbolic
// link, another hard link), prints "bdsmap COMMAND: OUTPUT: ..." naming both
// on `err` and returns true; nothing may be written then.
bool RefuseOutputOverInput(const char* command, const std::string& input, const std::string& output, std::ostream& err);

// `message` about a write that failed with the system's reason for it
// (io::LastWriteFailure), when there is one: "MESSAGE (REASON)".
std::string WithWriteFailure(const std::string& message);

// From now on INT, TERM and HUP remove the temporary file of a write in
// progress before they end the tool as they would have (a signal the tool
// was started with ignored stays ignored).
void RemoveTemporaryOutputOnSignals();
