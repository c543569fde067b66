#include "edit/StatusReport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/TileCodes.h"
#include "model/TileNames.h"
#include "model/Translatable.h"

namespace status {

static_assert(kArmies == tile::kArmyNameCount, "a report row per army");
const std::array<const char*, kArmies> kArmyNames = tile::kArmyNames;
const std::array<const char*, kColumns> kColumnHeaders = {BDS_TEXT("Cities"),   BDS_TEXT("Bases"),  BDS_TEXT("Ports"),
                                                          BDS_TEXT("Airports"), BDS_TEXT("Towers"), BDS_TEXT("Units")};
const std::array<int, kColumns> kColumnProbes = {codes::kCity,    codes::kBase,  codes::kPort,
                                                 codes::kAirport, codes::kTower, codes::kRifleman};

const char kFootnote[] = BDS_TEXT("*Army with no HQ or Lab.");
const char kSizeLine[] = BDS_TEXT("This map's size is not compatible with BD, BD2 and BDDS.");
const char kTilesBDDSLine[] = BDS_TEXT("This map contains tiles incompatible with BD1, BD2 and BDDS.");
const char kTilesBD2Line[] = BDS_TEXT("This map contains tiles incompatible with Brigadon and Brigadon 2.");
const char kTilesBD1Line[] = BDS_TEXT("This map contains tiles incompatible with the original Brigadon.");
const char kFiveArmiesLine[] = BDS_TEXT("Maps with five armies cannot be used in the real games.");

std::string ArmyRow::Label(int row) const {
    std::string label = (row >= 0 && row < kArmies) ? kArmyNames[static_cast<std::size_t>(row)] : "";
    if (marked) label += '*';
    return label;
}

Phrase TotalPhrase(int properties) {
    if (properties == 1) return BDS_TEXT("Total: 1 property.");
    if (properties <= kPropertyLimit) return {BDS_TEXT("Total: %d properties."), {Number(properties)}};
    return {BDS_TEXT("Total: %d properties (shouldn't exceed %d)."), {Number(properties), Number(kPropertyLimit)}};
}

std::string TotalLine(int properties) { return TotalPhrase(properties).English(); }

namespace {

// Column of a building kind (code - 300) % 10, or -1 for kinds without one:
// 1 city, 2 base, 4 port, 3 airport, 5 tower.
constexpr std::array<int, codes::kBuildingsPerArmy> kKindColumn = {-1, 0, 1, 3, 2, 4, -1, -1, -1, -1};

// A building's kind: its column in the building sheet.
constexpr int KindOf(int building) { return (building - codes::kFirstBuilding) % codes::kBuildingsPerArmy; }
constexpr std::size_t kHqKind = KindOf(codes::kHeadquarters);
constexpr std::size_t kLabKind = KindOf(codes::kLab);

// Tables of what the report asks of a code hold the codes maps hold: the
// first 2048 and the markers at the top of 16 bits.
constexpr int kTableLow = 2048;
constexpr int kTableHighStart = 65520;
constexpr int kTableHighEnd = 65536;
constexpr int kTableSize = kTableLow + kTableHighEnd - kTableHighStart;
// The code's place in such a table, or -1.
int TableIndex(int code) {
    if (static_cast<unsigned>(code) < static_cast<unsigned>(kTableLow)) return code;
    if (code >= kTableHighStart && code < kTableHighEnd) return kTableLow + code - kTableHighStart;
    return -1;
}
int TableCode(int index) { return index < kTableLow ? index : kTableHighStart + index - kTableLow; }

// Which legacy types (bit 0 BD1, bit 1 BD2, bit 2 BDDS) cannot hold a code,
// precomputed for the codes that occur on maps.
class IncompatibleTable {
public:
    IncompatibleTable() {
        for (int code = 0; code < kSize; ++code) m_bits[static_cast<std::size_t>(code)] = Compute(code);
    }
    unsigned Bits(int code) const {
        if (static_cast<unsigned>(code) < static_cast<unsigned>(kSize)) return m_bits[static_cast<std::size_t>(code)];
        if (code == codes::kNoUnit) return 0;
        return Compute(code);
    }

private:
    static constexpr int kSize = codes::kExtrasEnd;
    static unsigned Compute(int code) {
        unsigned bits = 0;
        for (int t = kMapTypeBD1; t <= kMapTypeBDDS; ++t)
            if (!Element(code).IsCompatible(t)) bits |= 1u << (t - kMapTypeBD1);
        return bits;
    }
    std::array<unsigned char, kSize> m_bits{};
};

const IncompatibleTable& Incompatible() {
    static const IncompatibleTable table;
    return table;
}

// What the report counts of a code, looked up in tables for the codes maps
// hold (the first 2048 and the markers at the top of 16 bits) and worked
// out for any other.
class CodeFacts {
public:
    static constexpr std::size_t kBuildingSlots = std::size_t{kArmies} * codes::kBuildingsPerArmy;
    struct Background {
        // Of a building of an army: army * kBuildingsPerArmy + its kind;
        // else kBuildingSlots.
        std::size_t slot = kBuildingSlots;
        std::int64_t property = 0;  // 1 or 0
        std::int64_t seam = 0;      // a pipe seam, plain or drawn
        std::int64_t silo = 0;
        unsigned incompatible = 0;
    };

    CodeFacts() {
        for (int i = 0; i < kTableSize; ++i) {
            const int code = TableCode(i);
            m_background[static_cast<std::size_t>(i)] = Work(code);
            m_unitSlot[static_cast<std::size_t>(i)] = WorkUnitSlot(code);
            m_incompatible[static_cast<std::size_t>(i)] = Incompatible().Bits(code);
        }
    }
    // The facts of `code`; `spare` holds those of a code not in the tables.
    const Background& Of(int code, Background& spare) const {
        const int i = TableIndex(code);
        if (i >= 0) return m_background[static_cast<std::size_t>(i)];
        spare = Work(code);
        return spare;
    }
    // The army of a unit, kNeutral for no unit of an army.
    std::size_t UnitSlot(int code) const {
        const int i = TableIndex(code);
        return i < 0 ? WorkUnitSlot(code) : m_unitSlot[static_cast<std::size_t>(i)];
    }
    unsigned IncompatibleBits(int code) const {
        const int i = TableIndex(code);
        return i < 0 ? Incompatible().Bits(code) : m_incompatible[static_cast<std::size_t>(i)];
    }

private:
    static Background Work(int b) {
        Background facts;
        const int base = tile::Base(b);
        if (b >= codes::kFirstBuilding && b < codes::kBuildingsEnd) {
            facts.property = 1;
            const int army = (b - codes::kFirstBuilding) / codes::kBuildingsPerArmy;
            if (army < kArmies) facts.slot = static_cast<std::size_t>(army * codes::kBuildingsPerArmy + KindOf(b));
        } else if (b == codes::kPipeSeam) {
            facts.property = 1;  // the plain seam is a property; its drawn form is not
        }
        facts.seam = base == codes::kPipeSeam ? 1 : 0;
        facts.silo = base == codes::kMissileSilo ? 1 : 0;
        facts.incompatible = Incompatible().Bits(b);
        return facts;
    }
    static std::size_t WorkUnitSlot(int f) {
        if (f < codes::kFirstUnit || f >= codes::kUnitsEnd) return kNeutral;
        const int army = (f - codes::kFirstUnit) / codes::kUnitsPerArmy;
        return static_cast<std::size_t>(army < kNeutral ? army : kNeutral);
    }

    std::array<Background, kTableSize> m_background{};
    std::array<std::size_t, kTableSize> m_unitSlot{};
    std::array<unsigned, kTableSize> m_incompatible{};
};

const CodeFacts& Facts() {
    static const CodeFacts facts;
    return facts;
}

}  // namespace

namespace {

// What the cells of a map add up to: building counts by army and kind, with
// one slot more for what no army's building counts; units by army, with one
// more for no unit; the seams, silos and properties; the legacy types some
// cell cannot be stored in.
struct Tally {
    std::array<std::int64_t, CodeFacts::kBuildingSlots + 1> buildingSlots{};
    std::array<std::int64_t, kArmies + 1> unitSlots{};
    std::int64_t seams = 0, silos = 0, properties = 0;
    unsigned incompatible = 0;
};

// Counts the map chunk by chunk; a chunk of one code in both layers is
// counted at once.
Tally CountCells(const Map& map) {
    Tally t;
    const CodeFacts& facts = Facts();
    // What `n` cells of background `b` and unit `f` add.
    const auto tally = [&](int b, int f, std::int64_t n) {
        CodeFacts::Background spare;
        const CodeFacts::Background& bf = facts.Of(b, spare);
        t.buildingSlots[bf.slot] += n;
        t.properties += bf.property * n;
        t.seams += bf.seam * n;
        t.silos += bf.silo * n;
        t.unitSlots[facts.UnitSlot(f)] += n;
        t.incompatible |= bf.incompatible | facts.IncompatibleBits(f);
    };
    const Grid& background = map.GetBackground();
    const Grid& foreground = map.GetForeground();
    for (int cx = 0; cx < background.ChunksX(); ++cx) {
        const int w = std::min(Grid::kChunkSide, map.GetWidth() - (cx << Grid::kChunkShift));
        for (int cy = 0; cy < background.ChunksY(); ++cy) {
            const int h = std::min(Grid::kChunkSide, map.GetHeight() - (cy << Grid::kChunkShift));
            Element b, f;
            if (background.ChunkIsUniform(cx, cy, b) && foreground.ChunkIsUniform(cx, cy, f)) {
                tally(b.GetValue(), f.GetValue(), static_cast<std::int64_t>(w) * h);
                continue;
            }
            const Grid::Cell* bc = background.ChunkCells(cx, cy);
            const Grid::Cell* fc = foreground.ChunkCells(cx, cy);
            for (int i = 0; i < w; ++i) {
                const int at = i << Grid::kChunkShift;
                for (int j = 0; j < h; ++j) tally(bc[at + j].GetValue(), fc[at + j].GetValue(), 1);
            }
        }
    }
    return t;
}

int ClampInt(std::int64_t v) { return static_cast<int>(v > INT32_MAX ? INT32_MAX : v); }

// The rows of the armies 0..5 (building counts by kind, HQ and Lab
// presence, units) and the grey column headers.
void FillRows(Report& r, const Tally& t) {
    std::array<std::array<std::int64_t, codes::kBuildingsPerArmy>, kArmies> buildings{};
    for (std::size_t slot = 0; slot < CodeFacts::kBuildingSlots; ++slot)
        buildings[slot / codes::kBuildingsPerArmy][slot % codes::kBuildingsPerArmy] = t.buildingSlots[slot];
    for (int a = 0; a < kArmies; ++a) {
        ArmyRow& row = r.rows[static_cast<std::size_t>(a)];
        const auto& kinds = buildings[static_cast<std::size_t>(a)];
        for (int kind = 0; kind < codes::kBuildingsPerArmy; ++kind) {
            const int column = kKindColumn[static_cast<std::size_t>(kind)];
            if (column >= 0)
                row.counts[static_cast<std::size_t>(column)] = ClampInt(kinds[static_cast<std::size_t>(kind)]);
        }
        row.counts[kUnitsColumn] = a == kNeutral ? 0 : ClampInt(t.unitSlots[static_cast<std::size_t>(a)]);
        // For Neutral the HQ code would be the missile silo: Neutral has no HQ.
        row.hasHq = a != kNeutral && kinds[kHqKind] > 0;
        row.hasLab = kinds[kLabKind] > 0;
        const bool greyAtStart = !row.hasHq && !row.hasLab;
        bool any = false;
        for (int c = 0; c < kColumns; ++c) any = any || row.counts[static_cast<std::size_t>(c)] != 0;
        row.grey = greyAtStart && !any;
        row.marked = greyAtStart && any && a != kNeutral;
        r.footnote = r.footnote || row.marked;
    }
    for (int c = 0; c < kColumns; ++c) {
        bool any = false;
        for (const ArmyRow& row : r.rows) any = any || row.counts[static_cast<std::size_t>(c)] != 0;
        r.headerGrey[static_cast<std::size_t>(c)] = !any;
    }
}

// The legacy checks and the lines of the compatibility notes.
void FillCompatibility(Report& r, const Map& map, unsigned incompatible) {
    r.sizeCompatible = map.IsCompatibleSize(kMapTypeBD1);
    for (int t = 0; t < 3; ++t)
        r.elementsCompatible[static_cast<std::size_t>(t)] =
            (incompatible & (1u << t)) ? Map::kIncompatible : Map::kCompatible;
    r.fiveArmies = true;
    for (int a = 0; a < kNeutral; ++a) r.fiveArmies = r.fiveArmies && !r.rows[static_cast<std::size_t>(a)].grey;

    if (r.sizeCompatible != Map::kCompatible) r.compatibility.push_back(kSizeLine);
    if (r.elementsCompatible[2] != Map::kCompatible)
        r.compatibility.push_back(kTilesBDDSLine);
    else if (r.elementsCompatible[1] != Map::kCompatible)
        r.compatibility.push_back(kTilesBD2Line);
    else if (r.elementsCompatible[0] != Map::kCompatible)
        r.compatibility.push_back(kTilesBD1Line);
    if (r.fiveArmies) r.compatibility.push_back(kFiveArmiesLine);
}

}  // namespace

Report Compute(const Map& map) {
    Report r;
    const Tally t = CountCells(map);
    FillRows(r, t);
    r.pipeSeams = ClampInt(t.seams);
    r.missileSilos = ClampInt(t.silos);
    r.properties = ClampInt(t.properties);
    r.totalLine = TotalLine(r.properties);
    FillCompatibility(r, map, t.incompatible);
    return r;
}

namespace {

// Whether `actual` is what a symmetric map holds where `expected` belongs.
bool SameTile(Element expected, Element actual) {
    if (expected == actual) return true;
    if (!expected.IsTerrain() || !actual.IsTerrain()) return false;
    const int kind = tile::Base(expected.GetValue());
    // A bridge runs one way or the other; every other terrain takes its
    // shape from its neighbours.
    if (kind == codes::kBridgeWestEast) return false;
    return kind == tile::Base(actual.GetValue());
}

}  // namespace

namespace {

// The modes a map is checked in, in the order CheckSymmetries gives them.
constexpr std::array<edit::Symmetry, 4> kCheckedModes = {edit::Symmetry::LeftRight, edit::Symmetry::TopBottom,
                                                         edit::Symmetry::Point, edit::Symmetry::FourWays};
constexpr std::array<edit::Mirror, 3> kMirrors = {edit::Mirror::LeftRight, edit::Mirror::TopBottom,
                                                  edit::Mirror::HalfTurn};

// What lies at one image of a cell: where its background's image belongs
// (a large extra is mirrored whole) and where its unit's does, and what
// stands there.
struct ImageRead {
    Point place;
    Point cell;
    Element background;
    Element unit;
};

// Whether the image holds the cell's background `b` and unit `f` with the
// armies `mode` gives that image; else `differs` is the cell that does not.
bool Matches(Element b, Element f, const ImageRead& image, edit::Symmetry mode, edit::Mirror mirror, Point& differs) {
    if (!SameTile(edit::ExchangeArmies(b, mode, mirror), image.background)) {
        differs = image.place;
        return false;
    }
    if (edit::ExchangeArmies(f, mode, mirror) != image.unit) {
        differs = image.cell;
        return false;
    }
    return true;
}

void Note(SymmetryCheck& check, int x, int y, const Point& differs) {
    if (check.symmetric) {
        check.symmetric = false;
        check.first = {x, y};
        check.image = differs;
    }
    ++check.differing;
}

// What the check asks of a code, looked up in tables for the codes that
// have armies, kinds or sizes (the first 2048 and the markers at the top of
// 16 bits); every other code is no terrain, has no army and stands alone.
class SymmetryCodes {
public:
    // The exchanges of armies: every mirror of the two-image modes and the
    // left-right mirror of four ways (0 <-> 1, 2 <-> 3), four ways'
    // top-bottom mirror (0 <-> 3, 1 <-> 2) and its half turn (0 <-> 2,
    // 1 <-> 3).
    static constexpr int kExchanges = 3;

    SymmetryCodes() {
        constexpr std::array<edit::Symmetry, kExchanges> kModes = {edit::Symmetry::LeftRight, edit::Symmetry::FourWays,
                                                                   edit::Symmetry::FourWays};
        constexpr std::array<edit::Mirror, kExchanges> kExchangeMirrors = {
            edit::Mirror::LeftRight, edit::Mirror::TopBottom, edit::Mirror::HalfTurn};
        for (int i = 0; i < kTableSize; ++i) {
            const Element code(TableCode(i));
            const auto at = static_cast<std::size_t>(i);
            // Mirrored whole: its image stands elsewhere than the cell's.
            m_large[at] = edit::PlaceOfImage(edit::Mirror::HalfTurn, 8, 8, 3, 3, code) != Point{4, 4};
            m_actualKind[at] = ActualKind(code);
            for (std::size_t t = 0; t < kExchanges; ++t) {
                const Element image = edit::ExchangeArmies(code, kModes[t], kExchangeMirrors[t]);
                m_exchanged[t][at] = image.GetValue();
                m_expectedKind[t][at] = ExpectedKind(image);
            }
        }
    }
    bool Large(int index) const { return index >= 0 && m_large[static_cast<std::size_t>(index)]; }
    int Exchanged(std::size_t exchange, int index, int code) const {
        return index < 0 ? code : m_exchanged[exchange][static_cast<std::size_t>(index)];
    }
    // The kinds SameTile compares: that of the exchanged code expected, that
    // of the code found; equal only for terrain of one kind (a bridge
    // running west-east only as itself).
    int ExpectedKind(std::size_t exchange, int index) const {
        return index < 0 ? -1 : m_expectedKind[exchange][static_cast<std::size_t>(index)];
    }
    int ActualKind(int code) const {
        const int index = TableIndex(code);
        return index < 0 ? -2 : m_actualKind[static_cast<std::size_t>(index)];
    }

private:
    static int ExpectedKind(Element code) {
        if (!code.IsTerrain()) return -1;
        const int kind = tile::Base(code.GetValue());
        return kind == codes::kBridgeWestEast ? -1 : kind;
    }
    static int ActualKind(Element code) { return code.IsTerrain() ? tile::Base(code.GetValue()) : -2; }

    std::array<bool, kTableSize> m_large{};
    std::array<int, kTableSize> m_actualKind{};
    std::array<std::array<int, kTableSize>, kExchanges> m_exchanged{};
    std::array<std::array<int, kTableSize>, kExchanges> m_expectedKind{};
};

const SymmetryCodes& Codes() {
    static const SymmetryCodes codes;
    return codes;
}

// Column x of a grid, top to bottom, read chunk by chunk.
void ReadColumn(const Grid& grid, int x, std::vector<int>& out) {
    const int height = grid.GetHeight();
    out.resize(static_cast<std::size_t>(height));
    const int cx = x >> Grid::kChunkShift;
    const int i = (x & Grid::kChunkMask) << Grid::kChunkShift;
    for (int cy = 0; cy < grid.ChunksY(); ++cy) {
        const int y0 = cy << Grid::kChunkShift;
        const int h = std::min(Grid::kChunkSide, height - y0);
        const Grid::Cell* cells = grid.ChunkCells(cx, cy) + i;
        for (int j = 0; j < h; ++j) out[static_cast<std::size_t>(y0 + j)] = cells[j].GetValue();
    }
}

// The checks of the modes whose bits (of kCheckedModes) are set, in one
// pass: each image of a cell is read once for every mode that needs it.
class Checker {
public:
    Checker(const Map& map, unsigned wanted)
        : m_map(map),
          m_wanted(wanted),
          m_width(map.GetWidth()),
          m_height(map.GetHeight()),
          m_units(map.GetForeground()),
          m_read{(wanted & 9u) != 0, (wanted & 10u) != 0, (wanted & 12u) != 0} {}

    std::array<SymmetryCheck, 4> Run() {
        if (m_wanted == 0) return m_checks;
        // The images of column x all lie in columns x and width - 1 - x,
        // read once; only a large extra, mirrored whole, is looked at alone.
        for (int x = 0; x < m_width; ++x) {
            const bool anyLarge = ReadColumns(x);
            if (!anyLarge && (m_stillSymmetric & m_wanted) == 0) {
                CountColumn();
            } else {
                CheckColumn(x);
            }
        }
        return m_checks;
    }

private:
    // Columns x and width - 1 - x, and what the cells of column x are
    // expected to be found as in their images.
    struct Columns {
        std::vector<int> ownB, ownU, otherB, otherU, ownKind, otherKind, expectedKind;
        std::array<std::vector<int>, SymmetryCodes::kExchanges> expectedB, expectedU;
    };

    // Reads column x and its mirror; true when column x holds a large extra.
    bool ReadColumns(int x) {
        const SymmetryCodes& table = Codes();
        const Grid& background = m_map.GetBackground();
        Columns& c = m_columns;
        const int mx = m_width - 1 - x;
        ReadColumn(background, x, c.ownB);
        ReadColumn(m_units, x, c.ownU);
        ReadColumn(background, mx, c.otherB);
        ReadColumn(m_units, mx, c.otherU);
        c.ownKind.resize(c.ownB.size());
        c.otherKind.resize(c.otherB.size());
        c.expectedKind.resize(c.ownB.size());
        for (std::size_t t = 0; t < SymmetryCodes::kExchanges; ++t) {
            c.expectedB[t].resize(c.ownB.size());
            c.expectedU[t].resize(c.ownB.size());
        }
        for (std::size_t y = 0; y < c.ownB.size(); ++y) {
            c.ownKind[y] = table.ActualKind(c.ownB[y]);
            c.otherKind[y] = table.ActualKind(c.otherB[y]);
        }
        // What the cells of the column are expected to be found as in
        // their images: the codes with each exchange of armies, the
        // kind of their terrain.
        bool anyLarge = false;
        for (std::size_t y = 0; y < c.ownB.size(); ++y) {
            const int bi = TableIndex(c.ownB[y]);
            const int fi = TableIndex(c.ownU[y]);
            anyLarge = anyLarge || table.Large(bi);
            c.expectedKind[y] = table.ExpectedKind(0, bi);
            for (std::size_t t = 0; t < SymmetryCodes::kExchanges; ++t) {
                c.expectedB[t][y] = table.Exchanged(t, bi, c.ownB[y]);
                c.expectedU[t][y] = table.Exchanged(t, fi, c.ownU[y]);
            }
        }
        return anyLarge;
    }

    // Whether the image at row i of column `b`, `k`, `u` (its background,
    // their kinds, its units) differs from row y with exchange t; worked out
    // without branches, as the answers of a busy map follow no pattern.
    unsigned Differs(std::size_t t, std::size_t y, const std::vector<int>& b, const std::vector<int>& k,
                     const std::vector<int>& u, std::size_t i) const {
        const Columns& c = m_columns;
        return (static_cast<unsigned>(c.expectedB[t][y] != b[i]) & static_cast<unsigned>(c.expectedKind[y] != k[i])) |
               static_cast<unsigned>(c.expectedU[t][y] != u[i]);
    }

    // Only counts are left to find.
    void CountColumn() {
        const Columns& c = m_columns;
        std::array<std::int64_t, 4> counts{};
        for (std::size_t y = 0; y < c.ownB.size(); ++y) {
            const std::size_t my = c.ownB.size() - 1 - y;
            const unsigned leftRight = Differs(0, y, c.otherB, c.otherKind, c.otherU, y);
            counts[0] += leftRight;
            counts[1] += Differs(0, y, c.ownB, c.ownKind, c.ownU, my);
            counts[2] += Differs(0, y, c.otherB, c.otherKind, c.otherU, my);
            counts[3] += leftRight | Differs(1, y, c.ownB, c.ownKind, c.ownU, my) |
                         Differs(2, y, c.otherB, c.otherKind, c.otherU, my);
        }
        for (std::size_t m = 0; m < m_checks.size(); ++m)
            if (m_wanted & (1u << m)) m_checks[m].differing += counts[m];
    }

    // Column x cell by cell: a large extra and the first cell that differs
    // in a mode are looked at alone.
    void CheckColumn(int x) {
        const SymmetryCodes& table = Codes();
        const Columns& c = m_columns;
        for (int y = 0; y < m_height; ++y) {
            const auto yi = static_cast<std::size_t>(y);
            const auto myi = static_cast<std::size_t>(m_height - 1 - y);
            if (table.Large(TableIndex(c.ownB[yi]))) {
                OneCell(x, y);
                continue;
            }
            const unsigned leftRight = Differs(0, yi, c.otherB, c.otherKind, c.otherU, yi);
            const unsigned topBottom = Differs(0, yi, c.ownB, c.ownKind, c.ownU, myi);
            const unsigned point = Differs(0, yi, c.otherB, c.otherKind, c.otherU, myi);
            const unsigned fourWays = leftRight | Differs(1, yi, c.ownB, c.ownKind, c.ownU, myi) |
                                      Differs(2, yi, c.otherB, c.otherKind, c.otherU, myi);
            const unsigned failed = (leftRight | topBottom << 1 | point << 2 | fourWays << 3) & m_wanted;
            // The first cell that differs in a mode also tells its image:
            // looked at alone.
            if ((failed & m_stillSymmetric) != 0) {
                OneCell(x, y);
                continue;
            }
            for (std::size_t m = 0; m < m_checks.size(); ++m) m_checks[m].differing += failed >> m & 1u;
        }
    }

    // One cell checked as the rules say, one image at a time.
    void OneCell(int x, int y) {
        const Element b = m_map.GetBackground(x, y);
        const Element f = m_units.Get(x, y);
        std::array<ImageRead, 3> images{};
        for (std::size_t m = 0; m < kMirrors.size(); ++m) {
            if (!m_read[m]) continue;
            ImageRead& image = images[m];
            image.place = edit::PlaceOfImage(kMirrors[m], m_width, m_height, x, y, b);
            image.cell = edit::MirrorCell(kMirrors[m], m_width, m_height, {x, y});
            image.background = m_map.GetBackground(image.place.x, image.place.y);
            image.unit = m_units.Get(image.cell.x, image.cell.y);
        }
        // The two-image modes, each with its one mirror.
        for (std::size_t m = 0; m < kMirrors.size(); ++m) {
            if (!(m_wanted & (1u << m))) continue;
            Point differs;
            if (!Matches(b, f, images[m], kCheckedModes[m], kMirrors[m], differs)) Note(m_checks[m], x, y, differs);
        }
        if (m_wanted & 8u) {
            for (std::size_t m = 0; m < kMirrors.size(); ++m) {
                Point differs;
                if (Matches(b, f, images[m], edit::Symmetry::FourWays, kMirrors[m], differs)) continue;
                Note(m_checks[3], x, y, differs);
                break;
            }
        }
        m_stillSymmetric = 0;
        for (std::size_t m = 0; m < m_checks.size(); ++m)
            if (m_checks[m].symmetric) m_stillSymmetric |= 1u << m;
    }

    const Map& m_map;
    const unsigned m_wanted;
    const int m_width;
    const int m_height;
    const Grid& m_units;
    // The mirrors to read: left-right for modes 0 and 3, top-bottom for 1
    // and 3, the half turn for 2 and 3.
    const std::array<bool, 3> m_read;
    std::array<SymmetryCheck, 4> m_checks{};
    // The modes in which no cell differed yet.
    unsigned m_stillSymmetric = 15u;
    Columns m_columns;
};

std::array<SymmetryCheck, 4> Check(const Map& map, unsigned wanted) { return Checker(map, wanted).Run(); }

}  // namespace

SymmetryCheck CheckSymmetry(const Map& map, edit::Symmetry mode) {
    for (std::size_t i = 0; i < kCheckedModes.size(); ++i)
        if (kCheckedModes[i] == mode) return Check(map, 1u << i)[i];
    return SymmetryCheck();  // no mode: nothing to break
}

std::array<SymmetryCheck, 4> CheckSymmetries(const Map& map) { return Check(map, 15u); }

Phrase SymmetryPhrase(const SymmetryCheck& check) {
    if (check.symmetric) return Phrase();
    return {
        BDS_TEXT("Not mirrored: (%d, %d) and (%d, %d)"),
        {Number(check.first.x + 1), Number(check.first.y + 1), Number(check.image.x + 1), Number(check.image.y + 1)}};
}

std::string SymmetryLine(const SymmetryCheck& check) { return SymmetryPhrase(check).English(); }

}  // namespace status
