#pragma once
// Commands that take several map files (info, status): each file's output
// headed by its name, the exit status the worst of them.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// What a command does with one file: writes its report to `out`, messages
// to `err`, and returns its exit status (0 success, 1 refused or failed).
using PerFileCommand = std::function<int(const std::string& file, std::ostream& out, std::ostream& err)>;

// Runs `command` for every file in order. A single file is reported exactly
// as the command reports it. With several files, a text report is headed
// by a line "==> FILE <==" and separated from the previous one by an empty
// line; with `json` the reports (each one JSON value) become the elements of
// one JSON array, and a file that fails adds no element. Messages of a file
// are prefixed with "FILE: " when there are several (not those that name it
// already as "bdsmap: FILE: ..."). Returns the highest
// exit status of all files. With `threads` above 1, that many files are
// worked on at once (a command that only reads its file and shares nothing),
// their outputs still written in order, a few files ahead at most.
int RunForEachFile(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err,
                   const PerFileCommand& command, unsigned threads = 1);
