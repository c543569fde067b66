#pragma once
// bdsmap balance: who reaches what first on foot, per army, as a table or as
// one JSON object per file.

#include <iosfwd>
#include <string>

struct BalanceOptions {
    std::string input;
    bool json = false;
};

// 0 success, 1 the map could not be read or the output not written (the
// editor's message on `err`).
int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);
