// The map value: its texts, size and the three grids, and the edits that
// store cells; placement, drawing and the legacy checks have files of their
// own (MapPlacement.cpp, MapDrawn.cpp, MapUpdateDraw.cpp, MapCompat.cpp).

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/Map.h"

using namespace codes;  // tile codes by name; tile:: holds the classification flags

namespace {

// Both bounds are included: 1 and 10000 pass, while 0, -1 and 10001 fail. The constructor replaces
// a failing size, whereas SetWidth and SetHeight refuse it.
bool ValidSize(int v) { return v >= Map::kMinSize && v <= Map::kMaxSize; }

}  // namespace

// Width and height are judged separately, so Map(50, 0) keeps the width of 50 and takes only its
// height from the defaults.
Map::Map(int width, int height, const MapDefaults& defaults) {
    if (!ValidSize(width)) width = ValidSize(defaults.width) ? defaults.width : MapDefaults().width;
    if (!ValidSize(height)) height = ValidSize(defaults.height) ? defaults.height : MapDefaults().height;
    m_name = kNewMapName;
    m_author = defaults.author;
    m_tileset = defaults.tileset;
    m_width = width;
    m_height = height;
    m_background = Grid(width, height, Element(defaults.terrain));
    m_backgroundDraw = Grid(width, height, Element(defaults.terrain));
    m_foreground = Grid(width, height, Element(kNoUnit));
    // Derivation reads m_background and clips to m_width and m_height, so these must be set before
    // this call.
    UpdateDraw();
    m_modified = false;
}

Map::Map(int width, int height) : Map(width, height, MapDefaults()) {}

// Accepts any value and marks the map modified even when the value is the one already held; the
// three text setters below do the same.
bool Map::SetTileset(int tileset) {
    m_tileset = tileset;
    m_modified = true;
    return true;
}

bool Map::SetName(const std::string& name) {
    m_name = name;
    m_modified = true;
    return true;
}

bool Map::SetAuthor(const std::string& author) {
    m_author = author;
    m_modified = true;
    return true;
}

bool Map::SetDescription(const std::string& description) {
    m_description = description;
    m_modified = true;
    return true;
}

bool Map::SetBackground(int x, int y, Element code, bool enforce) {
    if (!Contains(x, y)) return false;
    if (enforce && !AllowPlacement(x, y, code, false)) return false;
    StoreBackground(x, y, code);
    if (m_bulk.depth > 0) {
        if (!m_bulk.any) {
            m_bulk.any = true;
            m_bulk.x0 = m_bulk.x1 = x;
            m_bulk.y0 = m_bulk.y1 = y;
        } else {
            m_bulk.x0 = std::min(m_bulk.x0, x);
            m_bulk.x1 = std::max(m_bulk.x1, x);
            m_bulk.y0 = std::min(m_bulk.y0, y);
            m_bulk.y1 = std::max(m_bulk.y1, y);
        }
    } else if (!DrawnWaits()) {
        // Drawn shapes depend on cells up to two steps away.
        UpdateDraw(x - 2, y - 2, 5, 5);
    }
    m_modified = true;
    return true;
}

void Map::GetBackgroundBlock(int x, int y, Element (&block)[9]) const {
    const int x0 = x - 1, y0 = y - 1;
    // Inside one chunk the three columns are read straight from it.
    if (x0 >= 0 && y0 >= 0 && x + 1 < m_width && y + 1 < m_height &&
        (x0 >> Grid::kChunkShift) == ((x + 1) >> Grid::kChunkShift) &&
        (y0 >> Grid::kChunkShift) == ((y + 1) >> Grid::kChunkShift)) {
        const Grid::Cell* cells = m_background.ChunkCells(x0 >> Grid::kChunkShift, y0 >> Grid::kChunkShift) +
                                  ((x0 & Grid::kChunkMask) << Grid::kChunkShift) + (y0 & Grid::kChunkMask);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) block[i * 3 + j] = cells[(i << Grid::kChunkShift) + j];
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) block[i * 3 + j] = GetBackground(x0 + i, y0 + j);
    }
}

// Leaves the recorded span alone, so a nested edit goes on widening the one its outer edit began.
void Map::BeginBulkEdit() { ++m_bulk.depth; }

void Map::EndBulkEdit() {
    if (m_bulk.depth == 0 || --m_bulk.depth > 0) return;
    if (!m_bulk.any) return;
    m_bulk.any = false;
    if (DrawnWaits()) return;  // derived whole when first read
    UpdateDraw(m_bulk.x0 - 2, m_bulk.y0 - 2, m_bulk.x1 - m_bulk.x0 + 5, m_bulk.y1 - m_bulk.y0 + 5);
}

namespace {

// Headquarters and labs of every army (and the missile silo, which shares
// their column of the building sheet) are kept in the map's code index.
bool IsIndexedCode(int code) {
    // The remainder gives a building's place within its army's group, provided kFirstBuilding is a
    // multiple of kBuildingsPerArmy. The range test below rejects other codes that happen to have
    // the same remainder.
    const int kind = code % kBuildingsPerArmy;
    return code >= kFirstBuilding && code < kBuildingsEnd &&
           (kind == kHeadquarters - kFirstBuilding || kind == kLab - kFirstBuilding);
}

}  // namespace

// Stores one cell and keeps an existing index in step. Bounds, placement, the drawn cells and the
// modified flag are left to the caller.
void Map::StoreBackground(int x, int y, Element code) {
    const Element old = m_background.Get(x, y);
    if (old == code) return;
    // Without an index there is nothing to update, since FindBackground builds it from the grid as
    // it stands when first needed.
    if (m_index && (IsIndexedCode(old.GetValue()) || IsIndexedCode(code.GetValue()))) {
        // Copies of a map share the index, so it is duplicated before the change; otherwise the
        // other map would find cells by this map's edits.
        if (m_index.use_count() > 1) m_index = std::make_shared<CodeIndex>(*m_index);
        // The key must match the cell index FindBackground returns: with a height of 20, cell (3,
        // 5) is 65.
        const std::int64_t k = static_cast<std::int64_t>(x) * m_height + y;
        if (IsIndexedCode(old.GetValue())) {
            auto it = m_index->cells.find(old.GetValue());
            if (it != m_index->cells.end()) {
                it->second.erase(k);
                if (it->second.empty()) m_index->cells.erase(it);
            }
        }
        if (IsIndexedCode(code.GetValue())) m_index->cells[code.GetValue()].insert(k);
    }
    m_background.At(x, y) = code;  // a change: the chunk becomes this map's own
}

std::int64_t Map::FindBackground(std::int64_t from, int a, int b) const {
    from = std::max<std::int64_t>(from, 0);
    const std::int64_t count = static_cast<std::int64_t>(m_width) * m_height;
    if (from >= count) return -1;
    if (IsIndexedCode(a) && IsIndexedCode(b)) {
        if (!m_index) {
            auto index = std::make_shared<CodeIndex>();
            for (int cx = 0; cx < m_background.ChunksX(); ++cx) {
                for (int cy = 0; cy < m_background.ChunksY(); ++cy) {
                    Element v;
                    const bool uniform = m_background.ChunkIsUniform(cx, cy, v);
                    if (uniform && !IsIndexedCode(v.GetValue())) continue;
                    const Grid::Cell* cells = m_background.ChunkCells(cx, cy);
                    const int x0 = cx * Grid::kChunkSide, y0 = cy * Grid::kChunkSide;
                    const int w = std::min(Grid::kChunkSide, m_width - x0);
                    const int h = std::min(Grid::kChunkSide, m_height - y0);
                    for (int i = 0; i < w; ++i) {
                        for (int j = 0; j < h; ++j) {
                            const int code = cells[i * Grid::kChunkSide + j].GetValue();
                            if (IsIndexedCode(code)) {
                                index->cells[code].insert(static_cast<std::int64_t>(x0 + i) * m_height + y0 + j);
                            }
                        }
                    }
                }
            }
            m_index = std::move(index);
        }
        std::int64_t best = -1;
        for (int code : {a, b}) {
            const auto it = m_index->cells.find(code);
            if (it == m_index->cells.end()) continue;
            const auto k = it->second.lower_bound(from);
            if (k != it->second.end() && (best < 0 || *k < best)) best = *k;
        }
        return best;
    }
    for (std::int64_t k = from; k < count; ++k) {
        const int code = m_background.Get(static_cast<int>(k / m_height), static_cast<int>(k % m_height)).GetValue();
        if (code == a || code == b) return k;
    }
    return -1;
}

// Unlike SetBackground, this has no way round the placement rules.
bool Map::SetForeground(int x, int y, Element code) {
    if (!Contains(x, y)) return false;
    if (!AllowPlacement(x, y, code, false)) return false;
    m_foreground.Set(x, y, code);
    m_modified = true;
    return true;
}

bool Map::SetBackgroundDraw(int x, int y, Element code) {
    if (!Contains(x, y)) return false;
    DeriveIfWaiting();  // the other cells keep their variants
    m_backgroundDraw.Set(x, y, code);
    return true;
}

bool Map::SetBackground(const Grid& grid, Derive derive) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_background = grid;
    ForgetIndex();
    if (derive == Derive::kAtOnce) {
        UpdateDraw();
    } else {
        m_drawnWait.waits.store(true, std::memory_order_release);
    }
    m_modified = true;
    return true;
}

void Map::DeriveWaitingDrawnGrid() const {
    const std::lock_guard<std::mutex> lock(m_drawnWait.mutex);
    if (!m_drawnWait.waits.load(std::memory_order_acquire)) return;  // another thread derived it
    // The derivation writes the drawn grid alone, which is mutable, and
    // ends the wait once every cell holds its variant.
    const_cast<Map*>(this)->UpdateDraw();
}

bool Map::SetBackgroundDraw(const Grid& grid) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_backgroundDraw = grid;
    m_drawnWait.waits.store(false, std::memory_order_release);
    return true;
}

bool Map::SetForeground(const Grid& grid) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_foreground = grid;
    m_modified = true;
    return true;
}

// Returns true and marks the map modified even if no cell accepted the code.
bool Map::Fill(Element code) {
    // Placement depends only on the background, never on drawn codes, and the
    // drawn grid is a pure function of the background; so storing every
    // accepted cell first and deriving once gives the same map as setting the
    // cells one by one, at a fraction of the cost.
    const int b = tile::Base(code.GetValue());
    // These two flags restate answers AllowPlacement would give, so a change to the placement
    // rules of a code listed here must be made in both places. A code that sets neither flag is
    // tested cell by cell.
    bool everywhere = false;  // allowed on every cell whatever is there
    bool reef = false;        // allowed where the cell itself is sea side
    if (code.IsBuilding()) {
        everywhere = true;
    } else if (code.IsTerrain() && code != codes::kNoTerrain) {
        everywhere =
            b == kPlains || b == kRoad || b == kPipe || b == kSea || b == kWoods || b == kMountain || b == kBrokenSeam;
        reef = b == kReef;
    } else if (code.IsExtra()) {
        // Pieces of large extras other than the sea-bound one fit anywhere.
        everywhere = b == kBoulders || b == kCrater || b == kWreckedTank || b == kRuinedWall || b == kCamp ||
                     b == kWindmill ||
                     (code != b && (b == kAncientRuins || b == kFuelDepot || b == kLaunchSite || b == kRadarStation ||
                                    b == kVolcano || b == kStepPyramid || b == kCastle || b == kMonument));
    }
    if (everywhere) {
        m_background.Fill(code);
        ForgetIndex();
    } else if (reef) {
        // The answer depends on the cell alone, so the order of filling does not matter and one
        // test can settle a uniform chunk.
        auto allowed = [code](Element here) { return here == code || (tile::Flags(here.GetValue()) & tile::kSea); };
        for (int cx = 0; cx < m_background.ChunksX(); ++cx) {
            for (int cy = 0; cy < m_background.ChunksY(); ++cy) {
                Element v;
                if (m_background.ChunkIsUniform(cx, cy, v)) {
                    if (allowed(v)) m_background.SetChunkUniform(cx, cy, code);
                    continue;
                }
                const int x0 = cx * Grid::kChunkSide, y0 = cy * Grid::kChunkSide;
                const int x1 = std::min(m_width, x0 + Grid::kChunkSide);
                const int y1 = std::min(m_height, y0 + Grid::kChunkSide);
                for (int x = x0; x < x1; ++x) {
                    for (int y = y0; y < y1; ++y) {
                        if (allowed(m_background.Get(x, y))) m_background.Set(x, y, code);
                    }
                }
            }
        }
        // The writes above bypass StoreBackground, so the index was not kept in step.
        ForgetIndex();
    } else {
        // Rules that look at the neighbours see the cells already filled.
        for (int x = 0; x < m_width; ++x) {
            for (int y = 0; y < m_height; ++y) {
                // StoreBackground maintains the index here, so this branch need not drop it.
                if (AllowPlacement(x, y, code, false)) StoreBackground(x, y, code);
            }
        }
    }
    UpdateDraw();
    m_modified = true;
    return true;
}

void Map::ClearUnits() {
    m_foreground.Fill(Element(codes::kNoUnit));
    m_modified = true;
}

bool Map::SetWidth(int width) { return SetWidth(width, Element(MapDefaults().terrain)); }
bool Map::SetHeight(int height) { return SetHeight(height, Element(MapDefaults().terrain)); }
bool Map::SetSize(int width, int height) { return SetSize(width, height, Element(MapDefaults().terrain)); }

bool Map::SetWidth(int width, Element terrain) {
    // A refused size leaves the map untouched.
    if (!ValidSize(width)) return false;
    m_background.Resize(width, m_height, terrain);
    // The terrain only fills the new drawn cells for now; UpdateDraw below puts the derived codes
    // in place.
    m_backgroundDraw.Resize(width, m_height, terrain);
    m_foreground.Resize(width, m_height, Element(codes::kNoUnit));
    // Must precede UpdateDraw, which clips to m_width and would otherwise miss the added columns.
    m_width = width;
    // Keys survive a change of width, but removed columns may have held indexed buildings and
    // `terrain` may itself be one.
    ForgetIndex();
    UpdateDraw();
    m_modified = true;
    return true;
}

bool Map::SetHeight(int height, Element terrain) {
    if (!ValidSize(height)) return false;
    m_background.Resize(m_width, height, terrain);
    m_backgroundDraw.Resize(m_width, height, terrain);
    m_foreground.Resize(m_width, height, Element(codes::kNoUnit));
    m_height = height;
    // The keys depend on the height: cell (3, 5) is 65 at height 20 but 95 at height 30.
    ForgetIndex();
    UpdateDraw();
    m_modified = true;
    return true;
}

// The two dimensions are applied independently, so SetSize(50, 0) sets the width to 50, leaves the
// height as it was and returns false.
bool Map::SetSize(int width, int height, Element terrain) {
    const bool w = SetWidth(width, terrain);
    const bool h = SetHeight(height, terrain);
    return w && h;
}
