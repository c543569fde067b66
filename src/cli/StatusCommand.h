#pragma once
// bdsmap status: the map status report of the editor's status dialog on the
// command line, as text or as one JSON object.

#include <iosfwd>
#include <string>

struct StatusOptions {
    std::string input;
    bool json = false;
};

// 0 success, 1 the map could not be read or the output not written (the
// editor's message on `err`).
int RunStatus(const StatusOptions& options, std::ostream& out, std::ostream& err);
