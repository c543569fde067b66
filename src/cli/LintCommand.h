#pragma once
// bdsmap lint: the problems of one map or of a whole map pack, one line per
// problem or as JSON, for a map pack's own checks.

#include <iosfwd>
#include <string>
#include <vector>

#include "analysis/Lint.h"

struct LintCommandOptions {
    std::vector<std::string> inputs;
    bool json = false;
    analysis::LintOptions lint;
};

// 0 when no file has a problem; 1 when one has, or cannot be read (named on
// `err`), or the output cannot be written.
int RunLint(const LintCommandOptions& options, std::ostream& out, std::ostream& err);
