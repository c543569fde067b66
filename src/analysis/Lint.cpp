#include "analysis/Lint.h"

#include "analysis/Balance.h"

#include <algorithm>
#include <array>
#include <optional>

#include "edit/StatusReport.h"
#include "model/MapFormats.h"
#include "model/TileCodes.h"
#include "model/TileNames.h"

namespace analysis {

class LintInput {
public:
    LintInput(const Map& map, const LintOptions& options) : m_map(map), m_options(options) {}

    const Map& GetMap() const { return m_map; }
    const LintOptions& Options() const { return m_options; }
    const status::Report& Status() const {
        if (!m_status) m_status = status::Compute(m_map);
        return *m_status;
    }

    // The race on foot of the balance analysis; none when it was cancelled.
    const std::optional<Balance>& Race() const {
        if (!m_raced) {
            BalanceOptions options;
            options.keepField = false;
            options.cancelled = m_options.cancelled;
            m_race = ComputeBalance(m_map, options);
            m_raced = true;
        }
        return m_race;
    }

private:
    const Map& m_map;
    const LintOptions& m_options;
    mutable std::optional<status::Report> m_status;
    mutable bool m_raced = false;
    mutable std::optional<Balance> m_race;
};

namespace {

// Visits every cell of a grid column by column, each column top to bottom,
// reading a chunk's column at a time: fn(x, y, code).
template <class Fn>
void ForEachCell(const Grid& grid, Fn&& fn) {
    const int width = grid.GetWidth();
    const int height = grid.GetHeight();
    for (int x = 0; x < width; ++x) {
        const int cx = x >> Grid::kChunkShift;
        const int column = (x & Grid::kChunkMask) << Grid::kChunkShift;
        for (int y0 = 0, cy = 0; y0 < height; y0 += Grid::kChunkSide, ++cy) {
            const Grid::Cell* cells = grid.ChunkCells(cx, cy) + column;
            const int n = std::min(Grid::kChunkSide, height - y0);
            for (int j = 0; j < n; ++j) fn(x, y0 + j, cells[j]);
        }
    }
}

// The same over the background and the units together: fn(x, y, background, unit).
template <class Fn>
void ForEachCell(const Grid& background, const Grid& units, Fn&& fn) {
    const int width = background.GetWidth();
    const int height = background.GetHeight();
    for (int x = 0; x < width; ++x) {
        const int cx = x >> Grid::kChunkShift;
        const int column = (x & Grid::kChunkMask) << Grid::kChunkShift;
        for (int y0 = 0, cy = 0; y0 < height; y0 += Grid::kChunkSide, ++cy) {
            const Grid::Cell* b = background.ChunkCells(cx, cy) + column;
            const Grid::Cell* u = units.ChunkCells(cx, cy) + column;
            const int n = std::min(Grid::kChunkSide, height - y0);
            for (int j = 0; j < n; ++j) fn(x, y0 + j, b[j], u[j]);
        }
    }
}

// "1 base", "3 bases": the format for one, or for any other number, and
// the number.
Phrase Count(std::int64_t n, const char* one, const char* many) { return Phrase(n == 1 ? one : many, {Number(n)}); }

Phrase ArmyName(int army) { return Verbatim(tile::kArmyNames[static_cast<std::size_t>(army)]); }

Problem Make(const char* code, CellList& cells, Phrase phrase, int army = -1) {
    Problem problem;
    problem.code = code;
    cells.MoveTo(problem);
    problem.army = army;
    problem.message = phrase.English();
    problem.phrase = std::move(phrase);
    return problem;
}

constexpr int kOwnedArmies = 5;  // armies 0..4 own HQs and units

// An army that owns buildings or units but neither an HQ nor a Lab, as the
// status report marks it.
void NoHq(const LintInput& input, std::vector<Problem>& out) {
    const status::Report& report = input.Status();
    for (int army = 0; army < kOwnedArmies; ++army) {
        if (!report.rows[static_cast<std::size_t>(army)].marked) continue;
        CellList cells;
        std::int64_t buildings = 0;
        std::int64_t units = 0;
        ForEachCell(input.GetMap().GetBackground(), input.GetMap().GetForeground(),
                    [&](int x, int y, Element b, Element u) {
                        const bool building = b.IsBuilding() && b != codes::kMissileSilo && b.GetArmy() == army;
                        const bool unit = u.IsUnitNonEmpty() && u.GetArmy() == army;
                        buildings += building;
                        units += unit;
                        if (building || unit) cells.Add(x, y);
                    });
        std::vector<Phrase> values{ArmyName(army)};
        if (buildings > 0) values.push_back(Count(buildings, BDS_TEXT("%d building"), BDS_TEXT("%d buildings")));
        if (units > 0) values.push_back(Count(units, BDS_TEXT("%d unit"), BDS_TEXT("%d units")));
        const char* format =
            values.size() > 2 ? BDS_TEXT("%1$s has %2$s, %3$s and no HQ") : BDS_TEXT("%1$s has %2$s and no HQ");
        out.push_back(Make("no-hq", cells, Phrase(format, std::move(values)), army));
    }
}

// An army with more than one HQ.
void TwoHqs(const LintInput& input, std::vector<Problem>& out) {
    std::array<CellList, kOwnedArmies> hqs;
    ForEachCell(input.GetMap().GetBackground(), [&](int x, int y, Element b) {
        const int v = b.GetValue();
        if (v >= codes::kHeadquarters && v < codes::Building(codes::kHeadquarters, kOwnedArmies) &&
            (v - codes::kHeadquarters) % codes::kBuildingsPerArmy == 0)
            hqs[static_cast<std::size_t>((v - codes::kHeadquarters) / codes::kBuildingsPerArmy)].Add(x, y);
    });
    for (int army = 0; army < kOwnedArmies; ++army) {
        CellList& cells = hqs[static_cast<std::size_t>(army)];
        if (cells.Count() < 2) continue;
        Phrase message(BDS_TEXT("%1$s has %2$d HQs"), {ArmyName(army), Number(cells.Count())});
        out.push_back(Make("two-hqs", cells, std::move(message), army));
    }
}

// Neutral properties that no army reaches on foot.
void UnreachableProperty(const LintInput& input, std::vector<Problem>& out) {
    const std::optional<Balance>& race = input.Race();
    if (!race || race->unreachable.empty()) return;
    CellList cells;
    for (const Cell& cell : race->unreachable) cells.Add(cell.x, cell.y);
    const std::int64_t n = cells.Count();
    out.push_back(Make("unreachable-property", cells,
                       Count(n, BDS_TEXT("%d neutral property no army reaches on foot"),
                             BDS_TEXT("%d neutral properties no army reaches on foot"))));
}

// With two or more armies, the race on foot is not even.
void Unfair(const LintInput& input, std::vector<Problem>& out) {
    const std::optional<Balance>& race = input.Race();
    if (!race || !race->fair || *race->fair) return;
    CellList none;
    out.push_back(Make("unfair", none, DifferencePhrase(*race)));
}

// Whether a unit of `unit`'s class may stand on one of the cell's four
// edge-neighbours inside the map, by the placement rules (units do not
// block each other).
bool CanStandBeside(const Map& map, int x, int y, Element unit) {
    static constexpr int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto& step : kSteps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        if (map.Contains(nx, ny) && map.AllowPlacement(nx, ny, unit, true)) return true;
    }
    return false;
}

// A unit that can never move: its class may stand on none of its neighbours.
void StrandedUnit(const LintInput& input, std::vector<Problem>& out) {
    const Map& map = input.GetMap();
    CellList cells;
    ForEachCell(map.GetForeground(), [&](int x, int y, Element u) {
        if (u.IsUnitNonEmpty() && !CanStandBeside(map, x, y, u)) cells.Add(x, y);
    });
    if (cells.Empty()) return;
    const std::int64_t n = cells.Count();
    out.push_back(Make("stranded-unit", cells,
                       Count(n, BDS_TEXT("%d unit can never move: its kind may stand on none of its neighbours"),
                             BDS_TEXT("%d units can never move: their kind may stand on none of their neighbours"))));
}

// The buildings of one kind (any army or neutral) beside which no unit of
// `probe`'s class may stand.
CellList ShutIn(const Map& map, int kind, Element probe) {
    CellList cells;
    ForEachCell(map.GetBackground(), [&](int x, int y, Element b) {
        if (b.IsBuilding() && b != codes::kMissileSilo && tile::Base(b.GetValue()) == kind &&
            !CanStandBeside(map, x, y, probe))
            cells.Add(x, y);
    });
    return cells;
}

// A port with no neighbour a shallow-water vessel may stand on.
void PortWithoutSea(const LintInput& input, std::vector<Problem>& out) {
    CellList cells = ShutIn(input.GetMap(), codes::kPort, Element(codes::kLandingCraft));
    if (cells.Empty()) return;
    const std::int64_t n = cells.Count();
    out.push_back(Make("port-without-sea", cells,
                       Count(n, BDS_TEXT("%d port has no neighbour a landing craft may stand on"),
                             BDS_TEXT("%d ports have no neighbour a landing craft may stand on"))));
}

// A base with no neighbour a ground vehicle may stand on.
void BaseBlocked(const LintInput& input, std::vector<Problem>& out) {
    CellList cells = ShutIn(input.GetMap(), codes::kBase, Element(codes::kLightTank));
    if (cells.Empty()) return;
    const std::int64_t n = cells.Count();
    out.push_back(Make("base-blocked", cells,
                       Count(n, BDS_TEXT("%d base is walled in: no neighbour a ground vehicle may stand on"),
                             BDS_TEXT("%d bases are walled in: no neighbour a ground vehicle may stand on"))));
}

const MapFormat& FormatOf(int maptype) { return FormatForMaptype(maptype); }

// The map is not 30 x 20, the only size the legacy formats hold.
void LegacySize(const LintInput& input, std::vector<Problem>& out) {
    const Map& map = input.GetMap();
    for (const int target : input.Options().targets) {
        if (map.IsCompatibleSize(target) == Map::kCompatible) continue;
        CellList none;
        Phrase message(BDS_TEXT("The %1$s format holds only 30 x 20 maps; this one is %2$d x %3$d"),
                       {Verbatim(FormatOf(target).shortName), Number(map.GetWidth()), Number(map.GetHeight())});
        Problem problem = Make("legacy-size", none, std::move(message));
        problem.format = FormatOf(target).extension;
        out.push_back(std::move(problem));
    }
}

// The cells whose background or unit a legacy format cannot hold.
void LegacyTiles(const LintInput& input, std::vector<Problem>& out) {
    const Map& map = input.GetMap();
    for (const int target : input.Options().targets) {
        CellList cells;
        ForEachCell(map.GetBackground(), map.GetForeground(), [&](int x, int y, Element b, Element u) {
            if (!b.IsCompatible(target) || !u.IsCompatible(target)) cells.Add(x, y);
        });
        if (cells.Empty()) continue;
        const std::int64_t n = cells.Count();
        Phrase message(n == 1 ? BDS_TEXT("%1$d cell holds a tile the %2$s format cannot hold")
                              : BDS_TEXT("%1$d cells hold tiles the %2$s format cannot hold"),
                       {Number(n), Verbatim(FormatOf(target).shortName)});
        Problem problem = Make("legacy-tiles", cells, std::move(message));
        problem.format = FormatOf(target).extension;
        out.push_back(std::move(problem));
    }
}

// The map is not symmetric in the chosen mode: the first cell that differs
// from one of its images, and that image.
void Asymmetric(const LintInput& input, std::vector<Problem>& out) {
    const edit::Symmetry mode = input.Options().symmetry;
    if (mode == edit::Symmetry::None) return;
    const status::SymmetryCheck check = status::CheckSymmetry(input.GetMap(), mode);
    if (check.symmetric) return;
    CellList cells;
    cells.Add(check.first.x, check.first.y);
    if (check.image != check.first) cells.Add(check.image.x, check.image.y);
    Phrase message(check.differing == 1 ? BDS_TEXT("Not mirrored %1$s: %2$d cell differs from its image")
                                        : BDS_TEXT("Not mirrored %1$s: %2$d cells differ from their images"),
                   {Phrase(SymmetryName(mode)), Number(check.differing)});
    out.push_back(Make("asymmetric", cells, std::move(message)));
}

}  // namespace

const std::vector<CheckRow>& Checks() {
    // clang-format off
    static const std::vector<CheckRow> checks = {
        {"no-hq",            NoHq},
        {"two-hqs",              TwoHqs},
        {"unreachable-property", UnreachableProperty},
        {"stranded-unit",        StrandedUnit},
        {"port-without-sea",     PortWithoutSea},
        {"base-blocked",         BaseBlocked},
        {"unfair",               Unfair},
        {"legacy-size",      LegacySize},
        {"legacy-tiles",     LegacyTiles},
        {"asymmetric",       Asymmetric},
    };
    // clang-format on
    return checks;
}

namespace {

// The options with each legacy type once, in the order given.
LintOptions Normalised(const LintOptions& options) {
    LintOptions once = options;
    once.targets.clear();
    for (const int target : options.targets)
        if (IsLegacyMapType(target) &&
            std::find(once.targets.begin(), once.targets.end(), target) == once.targets.end())
            once.targets.push_back(target);
    return once;
}

}  // namespace

std::vector<Problem> Lint(const Map& map, const LintOptions& options) {
    const LintOptions once = Normalised(options);
    const LintInput input(map, once);
    std::vector<Problem> problems;
    for (const CheckRow& check : Checks()) {
        if (once.cancelled && once.cancelled()) break;
        check.run(input, problems);
    }
    return problems;
}

std::vector<Problem> RunCheck(const CheckRow& check, const Map& map, const LintOptions& options) {
    const LintOptions once = Normalised(options);
    const LintInput input(map, once);
    std::vector<Problem> problems;
    check.run(input, problems);
    return problems;
}

int LegacyTarget(const std::string& extension) {
    std::string lower = extension;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const MapFormat& format : kMapFormats)
        if (IsLegacyMapType(format.type) && lower == format.extension) return format.type;
    return 0;
}

namespace {
struct ModeName {
    edit::Symmetry mode;
    const char* name;
};
// The names are also the words of the sentence of a map not mirrored.
constexpr std::array<ModeName, 4> kModeNames = {{
    {edit::Symmetry::LeftRight, BDS_TEXT("left-right")},
    {edit::Symmetry::TopBottom, BDS_TEXT("top-bottom")},
    {edit::Symmetry::Point, BDS_TEXT("point")},
    {edit::Symmetry::FourWays, BDS_TEXT("four-ways")},
}};
}  // namespace

bool SymmetryByName(const std::string& name, edit::Symmetry& mode) {
    for (const ModeName& m : kModeNames)
        if (name == m.name) {
            mode = m.mode;
            return true;
        }
    return false;
}

const char* SymmetryName(edit::Symmetry mode) {
    for (const ModeName& m : kModeNames)
        if (m.mode == mode) return m.name;
    return "";
}

}  // namespace analysis
