#pragma once
// The problems of a map: what is wrong with it for play although every tile
// on it was allowed where it stands (an army without an HQ, a port on dry
// land, a walled-in base, a unit that can never move, a map that is not
// fair). Each check is one small function over the map in one table, so the
// editor's problem list and `bdsmap lint` read the same answers.
//
// Every problem has a code, the cells it concerns (column by column, each
// column top to bottom, at most kMaxListedCells of them listed while all are
// counted), the army where one is concerned, the legacy format where one is,
// and a sentence for people.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edit/Point.h"
#include "edit/Symmetry.h"
#include "model/Map.h"
#include "model/Translatable.h"

namespace analysis {

using Cell = edit::Point<int>;

constexpr std::size_t kMaxListedCells = 1000;

struct Problem {
    std::string code;          // "no-hq", "port-without-sea", ...
    std::vector<Cell> cells;   // at most kMaxListedCells, column-major
    std::int64_t cellCount{};  // all the cells concerned, listed or not
    int army = -1;             // the army concerned, or -1
    std::string format;        // the legacy format's extension ("bdm"), or empty
    std::string message;       // one sentence, in English
    Phrase phrase;             // the same as a format and its values, for a window
};

// What the optional checks compare the map with.
struct LintOptions {
    // Legacy map types (kMapTypeBD1..kMapTypeBDDS) the map should fit; each
    // type is checked once, in the order given.
    std::vector<int> targets;
    // The mode of symmetric drawing the map should follow; None checks none.
    edit::Symmetry symmetry = edit::Symmetry::None;
    // Asked now and then by the long checks; true stops them (the problems
    // found then are incomplete).
    std::function<bool()> cancelled;
};

// What a check reads. The analyses that several checks share are computed
// once, when the first check asks for them.
class LintInput;

using CheckFunction = void (*)(const LintInput& input, std::vector<Problem>& out);
struct CheckRow {
    const char* code;
    CheckFunction run;
};

// Every check in the order problems are reported.
const std::vector<CheckRow>& Checks();

// Runs every check on `map`; the problems in the order of Checks(), a
// check's problems in army order.
std::vector<Problem> Lint(const Map& map, const LintOptions& options = {});
// Runs one check of the table alone.
std::vector<Problem> RunCheck(const CheckRow& check, const Map& map, const LintOptions& options = {});

// The legacy map type of a format's extension (bdm, bd2 or bdd, any letter
// case), or 0 for any other text.
int LegacyTarget(const std::string& extension);

// The mode of symmetric drawing of a name: left-right, top-bottom, point or
// four-ways; false for any other text.
bool SymmetryByName(const std::string& name, edit::Symmetry& mode);
// The name of a mode as SymmetryByName reads it; empty for None.
const char* SymmetryName(edit::Symmetry mode);

// Collects the cells of a problem in the order they are visited: the first
// kMaxListedCells kept, all of them counted.
class CellList {
public:
    void Add(int x, int y) {
        if (m_cells.size() < kMaxListedCells) m_cells.push_back({x, y});
        ++m_count;
    }
    std::int64_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    // Moves the cells into a problem.
    void MoveTo(Problem& problem) {
        problem.cells = std::move(m_cells);
        problem.cellCount = m_count;
        m_cells.clear();
        m_count = 0;
    }

private:
    std::vector<Cell> m_cells;
    std::int64_t m_count = 0;
};

}  // namespace analysis
