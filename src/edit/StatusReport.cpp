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
// The place of a cell's code, a code of two bytes, in tables that hold the
// markers at the top of 16 bits first and then the first 2048 codes: one
// addition away, and kTableSize or more for any other code.
inline std::size_t SlotOf(int code) { return static_cast<std::uint16_t>(code + 16); }
// The same with kTableSize for every code outside the tables, for counts
// that keep one place for all of them.
inline std::size_t CountSlotOf(int code) { return std::min<std::size_t>(SlotOf(code), kTableSize); }
// The code at a place of such a table.
inline int SlotCode(std::size_t slot) {
    return slot < 16 ? kTableHighStart + static_cast<int>(slot) : static_cast<int>(slot) - 16;
}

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
// counted at once. The cells first only count how many hold each code of
// the tables, in each layer; what the codes stand for is added up once per
// code found.
Tally CountCells(const Map& map) {
    Tally t;
    const CodeFacts& facts = Facts();
    // What `n` cells of background `b`, or of unit `f`, add.
    const auto background = [&](int b, std::int64_t n) {
        CodeFacts::Background spare;
        const CodeFacts::Background& bf = facts.Of(b, spare);
        t.buildingSlots[bf.slot] += n;
        t.properties += bf.property * n;
        t.seams += bf.seam * n;
        t.silos += bf.silo * n;
        t.incompatible |= bf.incompatible;
    };
    const auto unit = [&](int f, std::int64_t n) {
        t.unitSlots[facts.UnitSlot(f)] += n;
        t.incompatible |= facts.IncompatibleBits(f);
    };
    // Cells by table index, in four quarters of each chunk column so that
    // the counts of neighbouring cells, often of one code, do not wait for
    // each other; the last slot counts the codes outside the tables,
    // tallied one by one below. A map has at most 10000 x 10000 cells.
    constexpr int kParts = 4;
    std::array<std::array<std::uint32_t, kTableSize + 1>, kParts> backgrounds{}, units{};
    const Grid& backgroundGrid = map.GetBackground();
    const Grid& foregroundGrid = map.GetForeground();
    for (int cx = 0; cx < backgroundGrid.ChunksX(); ++cx) {
        const int w = std::min(Grid::kChunkSide, map.GetWidth() - (cx << Grid::kChunkShift));
        for (int cy = 0; cy < backgroundGrid.ChunksY(); ++cy) {
            const int h = std::min(Grid::kChunkSide, map.GetHeight() - (cy << Grid::kChunkShift));
            Element b, f;
            if (backgroundGrid.ChunkIsUniform(cx, cy, b) && foregroundGrid.ChunkIsUniform(cx, cy, f)) {
                background(b.GetValue(), static_cast<std::int64_t>(w) * h);
                unit(f.GetValue(), static_cast<std::int64_t>(w) * h);
                continue;
            }
            const Grid::Cell* bc = backgroundGrid.ChunkCells(cx, cy);
            const Grid::Cell* fc = foregroundGrid.ChunkCells(cx, cy);
            const int part = h / kParts;
            for (int i = 0; i < w; ++i) {
                const Grid::Cell* bColumn = bc + (i << Grid::kChunkShift);
                const Grid::Cell* fColumn = fc + (i << Grid::kChunkShift);
                for (int j = 0; j < part; ++j) {
                    for (int k = 0; k < kParts; ++k) {
                        ++backgrounds[static_cast<std::size_t>(k)][CountSlotOf(bColumn[k * part + j].GetValue())];
                        ++units[static_cast<std::size_t>(k)][CountSlotOf(fColumn[k * part + j].GetValue())];
                    }
                }
                for (int j = kParts * part; j < h; ++j) {
                    ++backgrounds[0][CountSlotOf(bColumn[j].GetValue())];
                    ++units[0][CountSlotOf(fColumn[j].GetValue())];
                }
            }
        }
    }
    std::uint32_t outside = 0;
    for (int k = 0; k < kParts; ++k)
        outside +=
            backgrounds[static_cast<std::size_t>(k)][kTableSize] + units[static_cast<std::size_t>(k)][kTableSize];
    if (outside != 0) {
        // Codes outside the tables: rare enough to be looked for cell by cell.
        for (int x = 0; x < map.GetWidth(); ++x) {
            for (int y = 0; y < map.GetHeight(); ++y) {
                const int b = map.GetBackground(x, y).GetValue(), f = map.GetForeground(x, y).GetValue();
                if (SlotOf(b) >= kTableSize) background(b, 1);
                if (SlotOf(f) >= kTableSize) unit(f, 1);
            }
        }
    }
    for (std::size_t i = 0; i < kTableSize; ++i) {
        std::uint32_t nb = 0, nf = 0;
        for (int k = 0; k < kParts; ++k) {
            nb += backgrounds[static_cast<std::size_t>(k)][i];
            nf += units[static_cast<std::size_t>(k)][i];
        }
        if (nb != 0) background(SlotCode(i), nb);
        if (nf != 0) unit(SlotCode(i), nf);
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
//
// A cell is compared with an image as one value: the code its background
// is seen as (terrain as its kind, but for the two ways a bridge runs,
// which are told apart) beside its unit. What a cell expects to find in an
// image is the same value made of its exchanged background and unit, its
// terrain again as the kind: the image matches when the two values are
// equal.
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
            const Element code(SlotCode(static_cast<std::size_t>(i)));
            const auto at = static_cast<std::size_t>(i);
            m_large[at] = edit::PlaceOfImage(edit::Mirror::HalfTurn, 8, 8, 3, 3, code) != Point{4, 4};
            std::array<int, 4> background{Seen(code)}, unit{code.GetValue()};
            // Terrain has no army: the kind its first exchange gives is
            // the kind every image of it shows.
            const int kind = Kind(edit::ExchangeArmies(code, kModes[0], kExchangeMirrors[0]));
            for (std::size_t t = 0; t < kExchanges; ++t) {
                const Element image = edit::ExchangeArmies(code, kModes[t], kExchangeMirrors[t]);
                background[t + 1] = kind >= 0 ? kind : image.GetValue();
                unit[t + 1] = image.GetValue();
            }
            for (std::size_t k = 0; k < 4; ++k) {
                m_background[at] |= Lane(background[k], k);
                m_unit[at] |= Lane(unit[k], k);
            }
        }
    }
    // What a background code is seen as (lane 0) and expected as with
    // each exchange (lanes 1 to 3), four 16-bit lanes of one value; a unit
    // code likewise.
    std::uint64_t BackgroundLanes(int code) const {
        const std::size_t slot = SlotOf(code);
        return slot < kTableSize ? m_background[slot] : Spread(code);
    }
    std::uint64_t UnitLanes(int code) const {
        const std::size_t slot = SlotOf(code);
        return slot < kTableSize ? m_unit[slot] : Spread(code);
    }
    // Whether a background code is mirrored whole: its image stands
    // elsewhere than the cell's.
    bool Large(int code) const {
        const std::size_t slot = SlotOf(code);
        return slot < kTableSize && m_large[slot];
    }

private:
    // The kind terrain is compared by, -1 for a code compared as itself.
    static int Kind(Element code) {
        if (!code.IsTerrain()) return -1;
        const int kind = tile::Base(code.GetValue());
        return kind == codes::kBridgeWestEast ? -1 : kind;
    }
    static int Seen(Element code) {
        const int kind = Kind(code);
        return kind >= 0 ? kind : code.GetValue();
    }
    static std::uint64_t Lane(int value, std::size_t k) {
        return std::uint64_t{static_cast<std::uint16_t>(value)} << (16 * k);
    }
    static std::uint64_t Spread(int code) {
        return std::uint64_t{static_cast<std::uint16_t>(code)} * 0x0001000100010001u;
    }

    std::array<bool, kTableSize> m_large{};
    std::array<std::uint64_t, kTableSize> m_background{}, m_unit{};
};

const SymmetryCodes& Codes() {
    static const SymmetryCodes codes;
    return codes;
}

// One column as the check compares it: what its cells are seen as, what
// they expect their images to hold with each exchange of armies, whether
// one holds a large extra. A cell's background and unit, two-byte codes,
// are one 32-bit value.
struct ColumnValues {
    using Value = std::uint32_t;
    std::vector<Value> seen;
    std::array<std::vector<Value>, SymmetryCodes::kExchanges> expected;
    bool anyLarge = false;  // a cell holds a large extra

    void Read(const Grid& backgroundGrid, const Grid& unitGrid, int x) {
        const SymmetryCodes& table = Codes();
        const auto h = static_cast<std::size_t>(backgroundGrid.GetHeight());
        seen.resize(h);
        for (auto& e : expected) e.resize(h);
        const int cx = x >> Grid::kChunkShift;
        const int local = (x & Grid::kChunkMask) << Grid::kChunkShift;
        // Written through pointers held here.
        Value* const seenOut = seen.data();
        Value* const e0 = expected[0].data();
        Value* const e1 = expected[1].data();
        Value* const e2 = expected[2].data();
        bool any = false;
        for (int cy = 0; cy < backgroundGrid.ChunksY(); ++cy) {
            const int y0 = cy << Grid::kChunkShift;
            const int n = std::min(Grid::kChunkSide, static_cast<int>(h) - y0);
            const Grid::Cell* bc = backgroundGrid.ChunkCells(cx, cy) + local;
            const Grid::Cell* uc = unitGrid.ChunkCells(cx, cy) + local;
            for (int j = 0; j < n; ++j) {
                const auto y = static_cast<std::size_t>(y0 + j);
                const int b = bc[j].GetValue(), u = uc[j].GetValue();
                any = any || table.Large(b);
                // Lane k of the background beside lane k of the unit: lanes
                // 0 and 2 in one word, 1 and 3 in the other.
                const std::uint64_t lb = table.BackgroundLanes(b), lu = table.UnitLanes(u);
                constexpr std::uint64_t kEven = 0x0000FFFF0000FFFFu;
                const std::uint64_t even = (lb & kEven) | ((lu & kEven) << 16);
                const std::uint64_t odd = ((lb >> 16) & kEven) | (lu & ~kEven);
                seenOut[y] = static_cast<Value>(even);
                e0[y] = static_cast<Value>(odd);
                e1[y] = static_cast<Value>(even >> 32);
                e2[y] = static_cast<Value>(odd >> 32);
            }
        }
        anyLarge = any;
    }
};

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
        // Once every mode has found its first differing cell only counts
        // are left, in any order: the mirror column is then counted with
        // the column, from the values read for both.
        std::vector<char> counted(static_cast<std::size_t>(m_width), 0);
        for (int x = 0; x < m_width; ++x) {
            if (counted[static_cast<std::size_t>(x)]) continue;
            const int mx = m_width - 1 - x;
            Columns(x, mx);
            counted[static_cast<std::size_t>(mx)] = mx > x && (m_stillSymmetric & m_wanted) == 0;
        }
        return m_checks;
    }

private:
    // Reads columns x and mx, then checks column x and, when only counts
    // are left, column mx.
    void Columns(int x, int mx) {
        const Grid& background = m_map.GetBackground();
        m_a.Read(background, m_units, x);
        if (mx != x) m_b.Read(background, m_units, mx);
        const ColumnValues& other = mx != x ? m_b : m_a;
        Column(x, m_a, other);
        if (mx > x && (m_stillSymmetric & m_wanted) == 0) Column(mx, m_b, m_a);
    }

    void Column(int x, const ColumnValues& own, const ColumnValues& other) {
        if (!own.anyLarge && (m_stillSymmetric & m_wanted) == 0) {
            CountColumn(own, other);
        } else {
            CheckColumn(x, own, other);
        }
    }

    // Only counts are left to find.
    void CountColumn(const ColumnValues& own, const ColumnValues& other) {
        using Value = ColumnValues::Value;
        const std::size_t h = own.seen.size();
        const Value* e0 = own.expected[0].data();
        const Value* e1 = own.expected[1].data();
        const Value* e2 = own.expected[2].data();
        const Value* ownSeen = own.seen.data();
        const Value* otherSeen = other.seen.data();
        // Counted in 32 bits: a column has at most 10000 cells.
        std::uint32_t leftRight = 0, topBottom = 0, point = 0, fourWays = 0;
        for (std::size_t y = 0; y < h; ++y) {
            const std::size_t my = h - 1 - y;
            const std::uint32_t lr = e0[y] != otherSeen[y];
            leftRight += lr;
            topBottom += e0[y] != ownSeen[my];
            point += e0[y] != otherSeen[my];
            fourWays += lr | (e1[y] != ownSeen[my]) | (e2[y] != otherSeen[my]);
        }
        const std::array<std::uint32_t, 4> counts{leftRight, topBottom, point, fourWays};
        for (std::size_t m = 0; m < m_checks.size(); ++m)
            if (m_wanted & (1u << m)) m_checks[m].differing += counts[m];
    }

    // Column x cell by cell: a large extra and the first cell that differs
    // in a mode are looked at alone.
    void CheckColumn(int x, const ColumnValues& own, const ColumnValues& other) {
        using Value = ColumnValues::Value;
        for (int y = 0; y < m_height; ++y) {
            const auto yi = static_cast<std::size_t>(y);
            const auto myi = static_cast<std::size_t>(m_height - 1 - y);
            if (Codes().Large(m_map.GetBackground(x, y).GetValue())) {
                OneCell(x, y);
                continue;
            }
            const Value e0 = own.expected[0][yi];
            const unsigned leftRight = e0 != other.seen[yi];
            const unsigned topBottom = e0 != own.seen[myi];
            const unsigned point = e0 != other.seen[myi];
            const unsigned fourWays =
                leftRight | (own.expected[1][yi] != own.seen[myi]) | (own.expected[2][yi] != other.seen[myi]);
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
    // Column x and its mirror.
    ColumnValues m_a, m_b;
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
