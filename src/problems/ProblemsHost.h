#pragma once
// What the problem list needs from the window that owns it: the map to
// check and how, and a way to show the user where a problem lies.

#include "analysis/Lint.h"
#include "model/Map.h"

class ProblemsHost {
public:
    // The map whose problems the list shows.
    virtual const Map& GetProblemsMap() = 0;
    // The optional checks that apply to it: the legacy format of its own
    // file, the mode of symmetric drawing in force.
    virtual analysis::LintOptions GetProblemsOptions() = 0;
    // Brings the problem's first cell into view and marks its cells.
    virtual void ShowProblem(const analysis::Problem& problem) = 0;

protected:
    ~ProblemsHost() = default;
};
