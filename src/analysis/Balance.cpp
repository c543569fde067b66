#include "analysis/Balance.h"

#include <algorithm>
#include <unordered_map>

#include "model/Grid.h"
#include "model/TileNames.h"

namespace analysis {

namespace {

static_assert(StepField::kSide == Grid::kChunkSide, "the steps follow the map's chunks");

constexpr int kLocalCells = StepField::kSide * StepField::kSide;
constexpr int kWords = kLocalCells / 64;  // walkable bits of a chunk
// Where a cell lies in a whole chunk of the map's grids and of the walkable
// bits (column-major, kSide rows).
inline std::size_t BitLocal(int x, int y) {
    return (static_cast<std::size_t>(x & StepField::kMask) << StepField::kShift) |
           static_cast<std::size_t>(y & StepField::kMask);
}
inline bool Bit(const std::uint64_t* bits, std::size_t local) { return ((bits[local >> 6] >> (local & 63)) & 1u) != 0; }
// A cell in the search: x in the upper bits, y in the lower 14 (maps are at
// most 10000 cells a side).
constexpr int kPackShift = 14;
constexpr std::uint32_t kPackMask = (1u << kPackShift) - 1;
constexpr std::uint32_t Pack(int x, int y) {
    return (static_cast<std::uint32_t>(x) << kPackShift) | static_cast<std::uint32_t>(y);
}
// How many cells the search visits between two questions whether to stop.
constexpr std::size_t kCancelPeriod = 1 << 16;

// clang-format off
constexpr std::array<const char*, kPropertyKindCount> kKeys = {"city", "base", "airport", "port", "tower", "lab"};
// A count of each kind: one, and any other number.
constexpr std::array<std::array<const char*, 2>, kPropertyKindCount> kCounts = {{
    {BDS_TEXT("%d city"),    BDS_TEXT("%d cities")},
    {BDS_TEXT("%d base"),    BDS_TEXT("%d bases")},
    {BDS_TEXT("%d airport"), BDS_TEXT("%d airports")},
    {BDS_TEXT("%d port"),    BDS_TEXT("%d ports")},
    {BDS_TEXT("%d tower"),   BDS_TEXT("%d towers")},
    {BDS_TEXT("%d lab"),     BDS_TEXT("%d labs")},
}};
// An army that reaches more of a kind first than another: one, and more.
constexpr std::array<std::array<const char*, 2>, kPropertyKindCount> kMoreFirst = {{
    {BDS_TEXT("%1$s reaches %2$d more city first than %3$s"),    BDS_TEXT("%1$s reaches %2$d more cities first than %3$s")},
    {BDS_TEXT("%1$s reaches %2$d more base first than %3$s"),    BDS_TEXT("%1$s reaches %2$d more bases first than %3$s")},
    {BDS_TEXT("%1$s reaches %2$d more airport first than %3$s"), BDS_TEXT("%1$s reaches %2$d more airports first than %3$s")},
    {BDS_TEXT("%1$s reaches %2$d more port first than %3$s"),    BDS_TEXT("%1$s reaches %2$d more ports first than %3$s")},
    {BDS_TEXT("%1$s reaches %2$d more tower first than %3$s"),   BDS_TEXT("%1$s reaches %2$d more towers first than %3$s")},
    {BDS_TEXT("%1$s reaches %2$d more lab first than %3$s"),     BDS_TEXT("%1$s reaches %2$d more labs first than %3$s")},
}};
// The neutral properties as the list of contested and unreachable ones names them.
constexpr std::array<const char*, kPropertyKindCount> kNeutralNames = {
    BDS_TEXT("Neutral city"), BDS_TEXT("Neutral base"),  BDS_TEXT("Neutral airport"),
    BDS_TEXT("Neutral port"), BDS_TEXT("Neutral tower"), BDS_TEXT("Neutral lab")};
// clang-format on

Phrase ArmyPhrase(int army) { return Verbatim(tile::ArmyName(army)); }

// The terrain codes each mover may stand on, looked up once.
bool StandsOnTerrainKind(Mover mover, int base) {
    switch (mover) {
        case Mover::Foot:
            return base == codes::kPlains || base == codes::kRoad || base == codes::kBridge || base == codes::kRiver ||
                   base == codes::kShoal || base == codes::kWoods || base == codes::kMountain ||
                   base == codes::kBrokenSeam;
        case Mover::Ground:
            return base == codes::kPlains || base == codes::kRoad || base == codes::kBridge || base == codes::kShoal ||
                   base == codes::kWoods || base == codes::kBrokenSeam;
        case Mover::Sea: return base == codes::kReef || base == codes::kShoal || base == codes::kSea;
        case Mover::Air: return base != codes::kPipe && base != codes::kPipeSeam;
    }
    return false;
}

const std::array<bool, 300>& TerrainTable(Mover mover) {
    static const auto tables = [] {
        std::array<std::array<bool, 300>, 4> t{};
        for (const Mover m : kMovers) {
            for (int code = 0; code < 300; ++code) {
                const int base = Element(code).Simplify().GetValue();
                t[static_cast<std::size_t>(m)][static_cast<std::size_t>(code)] = StandsOnTerrainKind(m, base);
            }
        }
        return t;
    }();
    return tables[static_cast<std::size_t>(mover)];
}

// Whether the mover may stand on a building.
bool StandsOnBuilding(Mover mover, Element building) {
    if (mover != Mover::Sea) return true;
    return building.Simplify() == codes::kPort;
}

struct Property {
    Cell cell;
    int kind = 0;
};

// What the search needs of the map: the walkable cells chunk by chunk, the
// armies' starts, their HQs and the neutral properties.
struct Terrain {
    int width = 0;
    int height = 0;
    int chunksX = 0;
    int chunksY = 0;
    // Walkable bits per chunk: null for a chunk without a walkable cell.
    std::vector<const std::uint64_t*> walkable;
    std::vector<std::unique_ptr<std::uint64_t[]>> owned;
    std::unique_ptr<std::uint64_t[]> everywhere;  // shared by chunks walkable throughout
    std::array<std::vector<std::uint32_t>, kArmyCount> starts;
    std::array<bool, kArmyCount> takesPart{};
    std::array<std::optional<Cell>, kArmyCount> hq;
    std::vector<Property> properties;
    std::int64_t walkableCells = 0;

    std::size_t Slot(int cx, int cy) const {
        return static_cast<std::size_t>(cx) * static_cast<std::size_t>(chunksY) + static_cast<std::size_t>(cy);
    }
    bool Walkable(int x, int y) const {
        const std::uint64_t* bits = walkable[Slot(x >> StepField::kShift, y >> StepField::kShift)];
        if (bits == nullptr) return false;
        const std::size_t local = BitLocal(x, y);
        return ((bits[local >> 6] >> (local & 63)) & 1u) != 0;
    }
};

void NoteHq(std::optional<Cell>& hq, Cell cell) {
    if (!hq || cell < *hq) hq = cell;
}

// The cells of one chunk, in map coordinates.
struct ChunkSpan {
    int cx, cy;
    int x0, x1, y0, y1;
};

// A chunk of one background everywhere: all walkable or none.
void ReadUniformChunk(Terrain& t, const ChunkSpan& span, Element same, Mover mover) {
    if (!CanStand(mover, same)) return;
    if (!t.everywhere) {
        t.everywhere.reset(new std::uint64_t[kWords]);
        std::fill(t.everywhere.get(), t.everywhere.get() + kWords, ~std::uint64_t{0});
    }
    t.walkable[t.Slot(span.cx, span.cy)] = t.everywhere.get();
    t.walkableCells += static_cast<std::int64_t>(span.x1 - span.x0) * (span.y1 - span.y0);
}

// A building's part: a neutral property to race for, an army's start, an HQ.
void NoteBuilding(Terrain& t, Element building, int x, int y, Mover mover) {
    const int kind = NeutralPropertyKind(building);
    if (kind >= 0) t.properties.push_back({Cell(x, y), kind});
    const int army = StartArmyOfBackground(mover, building);
    if (army >= 0) {
        t.takesPart[static_cast<std::size_t>(army)] = true;
        t.starts[static_cast<std::size_t>(army)].push_back(Pack(x, y));
    }
    const int owner = building.GetArmy();
    if (building.Simplify() == codes::kHeadquarters && owner >= 0 && owner < kArmyCount)
        NoteHq(t.hq[static_cast<std::size_t>(owner)], Cell(x, y));
}

// A chunk of mixed backgrounds, cell by cell: its walkable bits and its
// buildings.
void ReadMixedChunk(Terrain& t, const ChunkSpan& span, const Grid::Cell* chunk, Mover mover) {
    const std::array<bool, 300>& terrain = TerrainTable(mover);
    std::unique_ptr<std::uint64_t[]> bits(new std::uint64_t[kWords]());
    bool any = false;
    for (int x = span.x0; x < span.x1; ++x) {
        for (int y = span.y0; y < span.y1; ++y) {
            const std::size_t local = BitLocal(x, y);
            const int code = chunk[local].GetValue();
            bool walk = false;
            if (code >= 0 && code < 300) {
                walk = terrain[static_cast<std::size_t>(code)];
            } else if (code >= codes::kFirstBuilding && code < codes::kBuildingsEnd) {
                const Element building(code);
                walk = StandsOnBuilding(mover, building);
                NoteBuilding(t, building, x, y, mover);
            }
            if (walk) {
                bits[local >> 6] |= std::uint64_t{1} << (local & 63);
                any = true;
                ++t.walkableCells;
            }
        }
    }
    if (any) {
        const std::size_t slot = t.Slot(span.cx, span.cy);
        t.walkable[slot] = bits.get();
        t.owned[slot] = std::move(bits);
    }
}

// The units of one chunk that start an army's race.
void ReadStartUnits(Terrain& t, const ChunkSpan& span, const Grid::Cell* chunk, Mover mover) {
    for (int x = span.x0; x < span.x1; ++x) {
        for (int y = span.y0; y < span.y1; ++y) {
            const int army = StartArmyOfUnit(mover, chunk[BitLocal(x, y)]);
            if (army < 0) continue;
            t.takesPart[static_cast<std::size_t>(army)] = true;
            t.starts[static_cast<std::size_t>(army)].push_back(Pack(x, y));
        }
    }
}

Terrain ReadTerrain(const Map& map, Mover mover) {
    Terrain t;
    t.width = map.GetWidth();
    t.height = map.GetHeight();
    const Grid& background = map.GetBackground();
    const Grid& units = map.GetForeground();
    t.chunksX = background.ChunksX();
    t.chunksY = background.ChunksY();
    t.walkable.assign(static_cast<std::size_t>(t.chunksX) * static_cast<std::size_t>(t.chunksY), nullptr);
    t.owned.resize(t.walkable.size());
    for (int cx = 0; cx < t.chunksX; ++cx) {
        const int x0 = cx * StepField::kSide;
        const int x1 = std::min(t.width, x0 + StepField::kSide);
        for (int cy = 0; cy < t.chunksY; ++cy) {
            const int y0 = cy * StepField::kSide;
            const ChunkSpan span{cx, cy, x0, x1, y0, std::min(t.height, y0 + StepField::kSide)};
            Element same;
            if (background.ChunkIsUniform(cx, cy, same) && !same.IsBuilding()) {
                ReadUniformChunk(t, span, same, mover);
            } else {
                ReadMixedChunk(t, span, background.ChunkCells(cx, cy), mover);
            }
            if (units.ChunkIsUniform(cx, cy, same) && !same.IsUnitNonEmpty()) continue;
            ReadStartUnits(t, span, units.ChunkCells(cx, cy), mover);
        }
    }
    std::sort(t.properties.begin(), t.properties.end(),
              [](const Property& a, const Property& b) { return a.cell < b.cell; });
    return t;
}

// Asks the cancel callback every kCancelPeriod visits.
class CancelCheck {
public:
    explicit CancelCheck(const std::function<bool()>& cancelled) : m_cancelled(cancelled) {}
    bool Stop(std::size_t visits) {
        if (!m_cancelled) return false;
        m_count += visits;
        if (m_count < kCancelPeriod) return false;
        m_count = 0;
        return m_cancelled();
    }
    bool StopNow() { return m_cancelled && m_cancelled(); }

private:
    const std::function<bool()>& m_cancelled;
    std::size_t m_count = 0;
};

// Calls visit(packed neighbour, x, y) for each neighbour of (x, y) inside the map.
template <class Visit>
inline void ForNeighbours(const Terrain& t, std::uint32_t p, Visit&& visit) {
    const int x = static_cast<int>(p >> kPackShift);
    const int y = static_cast<int>(p & kPackMask);
    if (x > 0) visit(p - (1u << kPackShift), x - 1, y);
    if (x + 1 < t.width) visit(p + (1u << kPackShift), x + 1, y);
    if (y > 0) visit(p - 1u, x, y - 1);
    if (y + 1 < t.height) visit(p + 1u, x, y + 1);
}

// One breadth-first search's wave: the cells found at the current number of
// steps and the army's chunks of the field they are written into.
class ArmyWave {
public:
    ArmyWave(const Terrain& t, StepField& field, std::size_t index)
        : m_t(t), m_field(field), m_index(index), m_chunks(t.walkable.size(), nullptr) {}

    // The walkable starts, at no steps.
    void Seed(const std::vector<std::uint32_t>& starts) {
        for (const std::uint32_t p : starts) {
            const int x = static_cast<int>(p >> kPackShift);
            const int y = static_cast<int>(p & kPackMask);
            if (!m_t.Walkable(x, y)) continue;
            std::uint16_t& s = ChunkOf(x, y)[m_field.LocalOf(x, y)];
            if (s == kNoSteps) {
                s = 0;
                m_current.push_back(p);
            }
        }
    }

    const std::vector<std::uint32_t>& Current() const { return m_current; }

    // Writes `kept` steps into every unvisited walkable neighbour of the
    // current cells, which become the next wave.
    void Advance(std::uint16_t kept) {
        m_next.clear();
        for (const std::uint32_t p : m_current) Spread(p, kept);
        m_current.swap(m_next);
    }

private:
    static constexpr int kShift = StepField::kShift;
    static constexpr int kMask = StepField::kMask;

    std::uint16_t* ChunkOf(int x, int y) {
        std::uint16_t*& chunk = m_chunks[m_t.Slot(x >> kShift, y >> kShift)];
        if (chunk == nullptr) chunk = m_field.MutableChunk(m_index, x >> kShift, y >> kShift);
        return chunk;
    }

    // A neighbour in another chunk: found through the chunk tables.
    void Across(std::uint32_t q, int x, int y, std::uint16_t kept) {
        const std::uint64_t* bits = m_t.walkable[m_t.Slot(x >> kShift, y >> kShift)];
        if (bits == nullptr || !Bit(bits, BitLocal(x, y))) return;
        std::uint16_t& s = ChunkOf(x, y)[m_field.LocalOf(x, y)];
        if (s != kNoSteps) return;
        s = kept;
        m_next.push_back(q);
    }

    void Spread(std::uint32_t p, std::uint16_t kept) {
        const int x = static_cast<int>(p >> kPackShift);
        const int y = static_cast<int>(p & kPackMask);
        const int lx = x & kMask;
        const int ly = y & kMask;
        const std::size_t slot = m_t.Slot(x >> kShift, y >> kShift);
        const std::uint64_t* bits = m_t.walkable[slot];
        std::uint16_t* chunk = m_chunks[slot];
        const std::size_t rows = static_cast<std::size_t>(m_field.ChunkRows(y >> kShift));
        const std::size_t bit = BitLocal(x, y);
        const std::size_t at = static_cast<std::size_t>(lx) * rows + static_cast<std::size_t>(ly);
        // A neighbour in the same chunk: its bit and its steps beside this cell's.
        auto within = [&](std::uint32_t q, std::size_t qbit, std::size_t qat) {
            if (!Bit(bits, qbit) || chunk[qat] != kNoSteps) return;
            chunk[qat] = kept;
            m_next.push_back(q);
        };
        if (lx > 0) {
            within(p - (1u << kPackShift), bit - StepField::kSide, at - rows);
        } else if (x > 0) {
            Across(p - (1u << kPackShift), x - 1, y, kept);
        }
        if (x + 1 < m_t.width) {
            if (lx < kMask) {
                within(p + (1u << kPackShift), bit + StepField::kSide, at + rows);
            } else {
                Across(p + (1u << kPackShift), x + 1, y, kept);
            }
        }
        if (ly > 0) {
            within(p - 1u, bit - 1, at - 1);
        } else if (y > 0) {
            Across(p - 1u, x, y - 1, kept);
        }
        if (y + 1 < m_t.height) {
            if (ly < kMask) {
                within(p + 1u, bit + 1, at + 1);
            } else {
                Across(p + 1u, x, y + 1, kept);
            }
        }
    }

    const Terrain& m_t;
    StepField& m_field;
    std::size_t m_index;
    std::vector<std::uint16_t*> m_chunks;
    std::vector<std::uint32_t> m_current;
    std::vector<std::uint32_t> m_next;
};

// The breadth-first search of one army from its starts over the walkable
// cells, writing the steps into the army's chunks of the field. The exact
// steps of the properties reached at kFarSteps or farther go to `far`
// (property index -> steps). False when cancelled.
bool SearchArmy(const Terrain& t, StepField& field, std::size_t index, const std::vector<std::uint32_t>& starts,
                std::unordered_map<std::uint32_t, std::size_t>& propertyAt,
                std::unordered_map<std::size_t, std::int64_t>& far, CancelCheck& cancel) {
    ArmyWave wave(t, field, index);
    wave.Seed(starts);
    std::int64_t steps = 0;
    while (!wave.Current().empty()) {
        if (cancel.Stop(wave.Current().size())) return false;
        ++steps;
        const bool beyond = steps >= kFarSteps;
        wave.Advance(beyond ? kFarSteps : static_cast<std::uint16_t>(steps));
        if (beyond) {
            for (const std::uint32_t q : wave.Current()) {
                const auto it = propertyAt.find(q);
                if (it != propertyAt.end()) far[it->second] = steps;
            }
        }
    }
    return true;
}

// Steps from `from` to each of `targets` (none where not reached), with a
// search that stops once every target is found. False when cancelled.
bool SearchBetween(const Terrain& t, Cell from, const std::vector<Cell>& targets,
                   std::vector<std::optional<std::int64_t>>& found, CancelCheck& cancel) {
    found.assign(targets.size(), std::nullopt);
    if (targets.empty() || !t.Walkable(from.x, from.y)) return true;
    std::vector<std::unique_ptr<std::uint64_t[]>> seen(t.walkable.size());
    auto mark = [&](int x, int y) {
        std::unique_ptr<std::uint64_t[]>& bits = seen[t.Slot(x >> StepField::kShift, y >> StepField::kShift)];
        if (!bits) bits.reset(new std::uint64_t[kWords]());
        const std::size_t local = BitLocal(x, y);
        const std::uint64_t bit = std::uint64_t{1} << (local & 63);
        if ((bits[local >> 6] & bit) != 0) return false;
        bits[local >> 6] |= bit;
        return true;
    };
    std::size_t left = targets.size();
    auto arrive = [&](int x, int y, std::int64_t steps) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!found[i] && targets[i] == Cell(x, y)) {
                found[i] = steps;
                --left;
            }
        }
    };
    std::vector<std::uint32_t> current{Pack(from.x, from.y)};
    std::vector<std::uint32_t> next;
    mark(from.x, from.y);
    arrive(from.x, from.y, 0);
    std::int64_t steps = 0;
    while (!current.empty() && left > 0) {
        if (cancel.Stop(current.size())) return false;
        next.clear();
        ++steps;
        for (const std::uint32_t p : current) {
            ForNeighbours(t, p, [&](std::uint32_t q, int x, int y) {
                if (!t.Walkable(x, y) || !mark(x, y)) return;
                next.push_back(q);
                arrive(x, y, steps);
            });
        }
        current.swap(next);
    }
    return true;
}

}  // namespace

Phrase JoinPhrases(const std::vector<Phrase>& parts) {
    if (parts.empty()) return {};
    // "a, b and c" is "a, (b and c)": the last two joined, then each before them.
    Phrase list = parts.back();
    for (std::size_t i = parts.size() - 1; i-- > 0;)
        list = Phrase(i + 2 == parts.size() ? BDS_TEXT("%1$s and %2$s") : BDS_TEXT("%1$s, %2$s"), {parts[i], list});
    return list;
}

std::string JoinList(const std::vector<std::string>& parts) {
    std::vector<Phrase> texts;
    for (const std::string& part : parts) texts.push_back(Verbatim(part));
    return JoinPhrases(texts).English();
}

const char* PropertyKey(int kind) {
    return kind >= 0 && kind < kPropertyKindCount ? kKeys[static_cast<std::size_t>(kind)] : "";
}

Phrase CountPhrase(int count, int kind) {
    if (kind < 0 || kind >= kPropertyKindCount) return Number(count);
    return Phrase(kCounts[static_cast<std::size_t>(kind)][count == 1 ? 0 : 1], {Number(count)});
}

std::string CountOf(int count, int kind) { return CountPhrase(count, kind).English(); }

int NeutralPropertyKind(Element background) {
    const int code = background.GetValue();
    const int first = codes::Building(codes::kCity, codes::kNeutral);
    return code >= first && code < first + kPropertyKindCount ? code - first : -1;
}

const char* MoverKey(Mover mover) {
    switch (mover) {
        case Mover::Foot: return "foot";
        case Mover::Ground: return "ground";
        case Mover::Sea: return "sea";
        case Mover::Air: return "air";
    }
    return "";
}

bool CanStand(Mover mover, Element background) {
    const int code = background.GetValue();
    if (code >= 0 && code < 300) return TerrainTable(mover)[static_cast<std::size_t>(code)];
    return background.IsBuilding() && StandsOnBuilding(mover, background);
}

bool IsWalkable(Element background) { return CanStand(Mover::Foot, background); }

int StartArmyOfBackground(Mover mover, Element background) {
    if (!background.IsBuilding()) return -1;
    const int army = background.GetArmy();
    if (army < 0 || army >= kArmyCount) return -1;
    const int kind = background.Simplify().GetValue();
    switch (mover) {
        case Mover::Foot: return kind == codes::kHeadquarters || kind == codes::kBase ? army : -1;
        case Mover::Ground: return kind == codes::kBase ? army : -1;
        case Mover::Sea: return kind == codes::kPort ? army : -1;
        case Mover::Air: return kind == codes::kAirport ? army : -1;
    }
    return -1;
}

int StartArmyOfUnit(Mover mover, Element unit) {
    if (!unit.IsUnitNonEmpty()) return -1;
    const int army = unit.GetArmy();
    if (army < 0 || army >= kArmyCount) return -1;
    bool starts = false;
    switch (unit.Simplify().GetValue()) {
        case codes::kRifleman:
        case codes::kSniper:
        case codes::kRocketTrooper: starts = mover == Mover::Foot; break;
        case codes::kReconCar:
        case codes::kLightTank:
        case codes::kArtillery:
        case codes::kSupplyCarrier:
        case codes::kRocketTruck:
        case codes::kAntiAirTank:
        case codes::kMediumTank:
        case codes::kScoutBike:
        case codes::kMissileCarrier:
        case codes::kHeavyTank: starts = mover == Mover::Ground; break;
        case codes::kFighter:
        case codes::kBomber:
        case codes::kAttackHelicopter:
        case codes::kTransportHelicopter:
        case codes::kStealthBomber:
        case codes::kAirship: starts = mover == Mover::Air; break;
        case codes::kBattleship:
        case codes::kCarrier:
        case codes::kSubmarine:
        case codes::kCruiser:
        case codes::kLandingCraft:
        case codes::kGunboat: starts = mover == Mover::Sea; break;
        default: break;
    }
    return starts ? army : -1;
}

int StartArmyOfBackground(Element background) { return StartArmyOfBackground(Mover::Foot, background); }

int StartArmyOfUnit(Element unit) { return StartArmyOfUnit(Mover::Foot, unit); }

StepField::StepField(int width, int height, std::vector<int> armies)
    : m_width(std::max(0, width)),
      m_height(std::max(0, height)),
      m_chunksX((m_width + kMask) >> kShift),
      m_chunksY((m_height + kMask) >> kShift),
      m_armies(std::move(armies)) {
    m_chunks.resize(m_armies.size());
    for (auto& table : m_chunks)
        table.resize(static_cast<std::size_t>(m_chunksX) * static_cast<std::size_t>(m_chunksY));
}

std::uint16_t StepField::Steps(std::size_t index, int x, int y) const {
    if (index >= m_chunks.size() || x < 0 || y < 0 || x >= m_width || y >= m_height) return kNoSteps;
    const std::unique_ptr<std::uint16_t[]>& chunk = m_chunks[index][Slot(x >> kShift, y >> kShift)];
    return chunk ? chunk[LocalOf(x, y)] : kNoSteps;
}

CellOwner StepField::Owner(int x, int y) const {
    CellOwner owner;
    std::uint16_t best = kNoSteps;
    for (std::size_t i = 0; i < m_armies.size(); ++i) {
        const std::uint16_t s = Steps(i, x, y);
        if (s == kNoSteps) continue;
        const unsigned bit = 1u << m_armies[i];
        if (s < best) {
            best = s;
            owner.kind = CellOwner::First;
            owner.army = m_armies[i];
            owner.armies = bit;
        } else if (s == best) {
            owner.kind = CellOwner::Contested;
            owner.armies |= bit;
        }
    }
    return owner;
}

std::size_t StepField::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& table : m_chunks) {
        bytes += table.size() * sizeof(table[0]);
        for (int cx = 0; cx < m_chunksX; ++cx)
            for (int cy = 0; cy < m_chunksY; ++cy)
                if (table[Slot(cx, cy)])
                    bytes += static_cast<std::size_t>(ChunkColumns(cx)) * static_cast<std::size_t>(ChunkRows(cy)) *
                             sizeof(std::uint16_t);
    }
    return bytes;
}

std::uint16_t* StepField::MutableChunk(std::size_t index, int cx, int cy) {
    std::unique_ptr<std::uint16_t[]>& chunk = m_chunks[index][Slot(cx, cy)];
    if (!chunk) {
        const std::size_t cells = static_cast<std::size_t>(ChunkColumns(cx)) * static_cast<std::size_t>(ChunkRows(cy));
        chunk.reset(new std::uint16_t[cells]);
        std::fill(chunk.get(), chunk.get() + cells, kNoSteps);
    }
    return chunk.get();
}

namespace {

// The exact steps of every army to every property (-1 where not reached),
// searching each army over the field. False when cancelled.
bool StepsToProperties(const Terrain& t, StepField& field, const std::vector<int>& armies, CancelCheck& cancel,
                       std::vector<std::vector<std::int64_t>>& propertySteps) {
    const std::size_t count = t.properties.size();
    propertySteps.assign(armies.size(), std::vector<std::int64_t>(count, -1));
    std::unordered_map<std::uint32_t, std::size_t> propertyAt;
    for (std::size_t i = 0; i < count; ++i) propertyAt.emplace(Pack(t.properties[i].cell.x, t.properties[i].cell.y), i);
    for (std::size_t i = 0; i < armies.size(); ++i) {
        std::unordered_map<std::size_t, std::int64_t> far;
        if (!SearchArmy(t, field, i, t.starts[static_cast<std::size_t>(armies[i])], propertyAt, far, cancel))
            return false;
        for (std::size_t p = 0; p < count; ++p) {
            const std::uint16_t s = field.Steps(i, t.properties[p].cell.x, t.properties[p].cell.y);
            if (s == kNoSteps) continue;
            propertySteps[i][p] = s == kFarSteps ? far[p] : s;
        }
    }
    return true;
}

// Gives each property to the army that reaches it strictly first, or lists
// it as contested or unreachable; notes each army's nearest neutral city.
void AwardProperties(const Terrain& t, const std::vector<std::vector<std::int64_t>>& propertySteps, Balance& balance) {
    const std::size_t armyCount = balance.armies.size();
    for (std::size_t p = 0; p < t.properties.size(); ++p) {
        std::int64_t best = -1;
        std::size_t winner = 0;
        int ties = 0;
        for (std::size_t i = 0; i < armyCount; ++i) {
            const std::int64_t s = propertySteps[i][p];
            if (s < 0) continue;
            if (best < 0 || s < best) {
                best = s;
                winner = i;
                ties = 1;
            } else if (s == best) {
                ++ties;
            }
        }
        const Property& property = t.properties[p];
        if (best < 0) {
            balance.unreachable.push_back(property.cell);
            balance.unreachableKinds.push_back(property.kind);
        } else if (ties > 1) {
            balance.contested.push_back(property.cell);
            balance.contestedKinds.push_back(property.kind);
        } else {
            ++balance.armies[winner].first[static_cast<std::size_t>(property.kind)];
            ++balance.armies[winner].firstTotal;
        }
        if (property.kind == kCity) {
            for (std::size_t i = 0; i < armyCount; ++i) {
                const std::int64_t s = propertySteps[i][p];
                std::optional<std::int64_t>& nearest = balance.armies[i].nearestNeutralCity;
                if (s >= 0 && (!nearest || s < *nearest)) nearest = s;
            }
        }
    }
}

// Steps between the HQs: one search from each HQ to the HQs of the armies
// after it (the steps are the same both ways). False when cancelled.
bool StepsBetweenHqs(const Terrain& t, const std::vector<int>& armies, CancelCheck& cancel, Balance& balance) {
    std::vector<std::vector<std::optional<std::int64_t>>> between(
        armies.size(), std::vector<std::optional<std::int64_t>>(armies.size()));
    for (std::size_t i = 0; i < armies.size(); ++i) {
        const std::optional<Cell>& from = balance.armies[i].hq;
        if (!from) continue;
        std::vector<Cell> targets;
        std::vector<std::size_t> whose;
        for (std::size_t j = i + 1; j < armies.size(); ++j) {
            if (!balance.armies[j].hq) continue;
            targets.push_back(*balance.armies[j].hq);
            whose.push_back(j);
        }
        std::vector<std::optional<std::int64_t>> found;
        if (!SearchBetween(t, *from, targets, found, cancel)) return false;
        for (std::size_t k = 0; k < whose.size(); ++k) {
            between[i][whose[k]] = found[k];
            between[whose[k]][i] = found[k];
        }
    }
    for (std::size_t i = 0; i < armies.size(); ++i) {
        ArmyBalance& figures = balance.armies[i];
        if (!figures.hq) continue;
        for (std::size_t j = 0; j < armies.size(); ++j) {
            if (j == i) continue;
            figures.toHq.emplace_back(armies[j], between[i][j]);
            const std::optional<std::int64_t>& s = between[i][j];
            if (s && (!figures.nearestEnemyHq || *s < *figures.nearestEnemyHq)) figures.nearestEnemyHq = s;
        }
    }
    return true;
}

// The cells each army reaches strictly first, chunk by chunk. False when
// cancelled.
bool CountCellsFirst(const StepField& field, CancelCheck& cancel, Balance& balance) {
    const std::size_t armyCount = balance.armies.size();
    std::vector<const std::uint16_t*> chunks(armyCount);
    for (int cx = 0; cx < field.ChunksX(); ++cx) {
        for (int cy = 0; cy < field.ChunksY(); ++cy) {
            bool any = false;
            for (std::size_t i = 0; i < armyCount; ++i) {
                chunks[i] = field.Chunk(i, cx, cy);
                any = any || chunks[i] != nullptr;
            }
            if (!any) continue;
            if (cancel.Stop(kLocalCells)) return false;
            const std::size_t cells =
                static_cast<std::size_t>(field.ChunkColumns(cx)) * static_cast<std::size_t>(field.ChunkRows(cy));
            for (std::size_t k = 0; k < cells; ++k) {
                std::uint16_t best = kNoSteps;
                std::size_t winner = armyCount;
                for (std::size_t i = 0; i < armyCount; ++i) {
                    if (chunks[i] == nullptr) continue;
                    const std::uint16_t s = chunks[i][k];
                    if (s < best) {
                        best = s;
                        winner = i;
                    } else if (s == best) {
                        winner = armyCount;
                    }
                }
                if (winner < armyCount) ++balance.armies[winner].cellsFirst;
            }
        }
    }
    return true;
}

// With two or more armies, the map is fair when every army reaches as many
// properties of each kind first and is as far from the nearest enemy HQ.
void JudgeFairness(Balance& balance) {
    if (balance.armies.size() < 2) return;
    bool fair = true;
    for (const ArmyBalance& figures : balance.armies) {
        if (figures.first != balance.armies[0].first || figures.nearestEnemyHq != balance.armies[0].nearestEnemyHq)
            fair = false;
    }
    balance.fair = fair;
}

}  // namespace

std::optional<Balance> ComputeBalance(const Map& map, const BalanceOptions& options) {
    CancelCheck cancel(options.cancelled);
    Terrain t = ReadTerrain(map, options.mover);
    if (cancel.StopNow()) return std::nullopt;

    Balance balance;
    balance.width = t.width;
    balance.height = t.height;
    balance.mover = options.mover;
    balance.properties = static_cast<std::int64_t>(t.properties.size());
    balance.walkableCells = t.walkableCells;
    std::vector<int> armies;
    for (int a = 0; a < kArmyCount; ++a)
        if (t.takesPart[static_cast<std::size_t>(a)]) armies.push_back(a);
    auto field = std::make_shared<StepField>(t.width, t.height, armies);

    std::vector<std::vector<std::int64_t>> propertySteps;
    if (!StepsToProperties(t, *field, armies, cancel, propertySteps)) return std::nullopt;

    balance.armies.resize(armies.size());
    for (std::size_t i = 0; i < armies.size(); ++i) {
        balance.armies[i].army = armies[i];
        balance.armies[i].hq = t.hq[static_cast<std::size_t>(armies[i])];
    }
    AwardProperties(t, propertySteps, balance);
    if (!StepsBetweenHqs(t, armies, cancel, balance)) return std::nullopt;
    if (!CountCellsFirst(*field, cancel, balance)) return std::nullopt;
    JudgeFairness(balance);
    if (options.keepField) balance.field = std::move(field);
    return balance;
}

Phrase DifferencePhrase(const Balance& balance) {
    if (!balance.fair || *balance.fair || balance.armies.size() < 2) return {};
    const auto& armies = balance.armies;
    for (int kind = 0; kind < kPropertyKindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        std::size_t most = 0;
        std::size_t least = 0;
        for (std::size_t i = 1; i < armies.size(); ++i) {
            if (armies[i].first[k] > armies[most].first[k]) most = i;
            if (armies[i].first[k] < armies[least].first[k]) least = i;
        }
        const int more = armies[most].first[k] - armies[least].first[k];
        if (more == 0) continue;
        return Phrase(kMoreFirst[k][more == 1 ? 0 : 1],
                      {ArmyPhrase(armies[most].army), Number(more), ArmyPhrase(armies[least].army)});
    }
    // The same properties: the HQs differ. The nearest first, the farthest
    // (or one that reaches no enemy HQ) second.
    std::size_t nearest = 0;
    std::size_t farthest = 0;
    auto closer = [](const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
        return a && (!b || *a < *b);
    };
    for (std::size_t i = 1; i < armies.size(); ++i) {
        if (closer(armies[i].nearestEnemyHq, armies[nearest].nearestEnemyHq)) nearest = i;
        if (closer(armies[farthest].nearestEnemyHq, armies[i].nearestEnemyHq)) farthest = i;
    }
    const std::optional<std::int64_t>& near = armies[nearest].nearestEnemyHq;
    const std::optional<std::int64_t>& away = armies[farthest].nearestEnemyHq;
    if (!near) return {};
    std::vector<Phrase> values{ArmyPhrase(armies[nearest].army), Number(*near), ArmyPhrase(armies[farthest].army)};
    if (!away) return Phrase(BDS_TEXT("%1$s is %2$d steps from the nearest enemy HQ, %3$s reaches none"), values);
    values.push_back(Number(*away));
    return Phrase(BDS_TEXT("%1$s is %2$d steps from the nearest enemy HQ, %3$s %4$d"), values);
}

std::string DifferenceSentence(const Balance& balance) { return DifferencePhrase(balance).English(); }

Phrase LandSharePhrase(const Balance& balance, const ArmyBalance& army) {
    if (balance.walkableCells <= 0) return Verbatim("-");
    const std::int64_t percent = (army.cellsFirst * 200 + balance.walkableCells) / (2 * balance.walkableCells);
    return Phrase(BDS_TEXT("%d %%"), {Number(percent)});
}

std::string LandShare(const Balance& balance, const ArmyBalance& army) {
    return LandSharePhrase(balance, army).English();
}

Phrase VerdictPhrase(const Balance& balance) {
    if (balance.armies.empty()) {
        static const char* const kNoStarts[] = {
            BDS_TEXT("No army has an HQ, a base or a foot unit: there is no race to judge"),
            BDS_TEXT("No army has a base or a ground vehicle: there is no race to judge"),
            BDS_TEXT("No army has a port or a vessel: there is no race to judge"),
            BDS_TEXT("No army has an airport or an aircraft: there is no race to judge")};
        return Phrase(kNoStarts[static_cast<std::size_t>(balance.mover)]);
    }
    if (!balance.fair)
        return Phrase(BDS_TEXT("Only %s takes part: there is no race to judge"), {ArmyPhrase(balance.armies[0].army)});
    if (!*balance.fair) return DifferencePhrase(balance);
    std::vector<Phrase> parts;
    for (int kind = 0; kind < kPropertyKindCount; ++kind) {
        const int n = balance.armies[0].first[static_cast<std::size_t>(kind)];
        if (n > 0) parts.push_back(CountPhrase(n, kind));
    }
    if (parts.empty()) return Phrase(BDS_TEXT("Fair: no army reaches a property first"));
    return Phrase(BDS_TEXT("Fair: every army reaches %s first"), {JoinPhrases(parts)});
}

std::string VerdictSentence(const Balance& balance) { return VerdictPhrase(balance).English(); }

Phrase PropertyPhrase(const Balance& balance, Cell cell, int kind) {
    const std::size_t k = kind >= 0 && kind < kPropertyKindCount ? static_cast<std::size_t>(kind) : 0;
    Phrase what;
    const StepField* field = balance.field.get();
    const CellOwner owner = field ? field->Owner(cell.x, cell.y) : CellOwner{};
    if (owner.kind == CellOwner::Contested) {
        std::vector<Phrase> names;
        for (int army = 0; army < kArmyCount; ++army)
            if ((owner.armies >> army) & 1u) names.push_back(ArmyPhrase(army));
        // The steps of the tied armies, unless they are too far to count.
        std::uint16_t steps = kNoSteps;
        const std::vector<int>& armies = field->Armies();
        for (std::size_t i = 0; i < armies.size(); ++i)
            if (armies[i] == owner.army) steps = field->Steps(i, cell.x, cell.y);
        if (steps < kFarSteps)
            what = Phrase(BDS_TEXT("%1$s tie at %2$d steps"), {JoinPhrases(names), Number(steps)});
        else
            what = Phrase(BDS_TEXT("%s tie"), {JoinPhrases(names)});
    } else if (owner.kind == CellOwner::Unreachable) {
        what = Phrase(BDS_TEXT("no army reaches it"));
    } else {
        what = Phrase(BDS_TEXT("contested"));
    }
    return Phrase(BDS_TEXT("%1$s at (%2$d, %3$d): %4$s"),
                  {Phrase(kNeutralNames[k]), Number(cell.x), Number(cell.y), std::move(what)});
}

Phrase StepsPhrase(const StepField& field, int x, int y) {
    if (x < 0 || y < 0 || x >= field.GetWidth() || y >= field.GetHeight()) return {};
    std::string parts;
    for (std::size_t i = 0; i < field.Armies().size(); ++i) {
        const std::uint16_t s = field.Steps(i, x, y);
        if (s == kNoSteps) continue;
        parts += (parts.empty() ? "" : ", ") + tile::ArmyName(field.Armies()[i]) + " " +
                 (s == kFarSteps ? std::to_string(kFarSteps) + "+" : std::to_string(s));
    }
    if (parts.empty()) return Phrase(BDS_TEXT("No army reaches this cell"));
    return Phrase(BDS_TEXT("%s steps"), {Verbatim(parts)});
}

std::string StepsSentence(const StepField& field, int x, int y) { return StepsPhrase(field, x, y).English(); }

}  // namespace analysis
