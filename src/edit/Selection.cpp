#include "edit/Selection.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "edit/LargePiece.h"
#include "edit/SetElement.h"
#include "model/Progress.h"
#include "model/TileCodes.h"

namespace edit {

FloatingSelection::FloatingSelection(Map& map, SelectionHooks hooks)
    : m_map(map), m_hooks(std::move(hooks)), m_floating(1, 1) {}

SelectionState FloatingSelection::State() const {
    if (!m_exists) return SelectionState::None;
    return m_inPlace ? SelectionState::Lifted : SelectionState::Floating;
}

bool FloatingSelection::Contains(int x, int y) const { return GetArea().Contains(x, y); }

void FloatingSelection::Report(const Rect& cells) {
    if (cells.width > 0 && cells.height > 0) m_changed.push_back(cells);
}

void FloatingSelection::RefreshSelection(int border) {
    Report({m_x - border, m_y - border, m_width + 2 * border, m_height + 2 * border});
}

void FloatingSelection::ReportHeld(const Region& mask, int x, int y, int border) {
    if (mask.GetWidth() == 0) {
        Report({x - border, y - border, m_width + 2 * border, m_height + 2 * border});
        return;
    }
    for (const Rect& rect : CoverCells(mask, x, y, border)) Report(rect);
    // The edges of the rectangle, which stands for the shape's outline when
    // the cells are too small to show it.
    const int across = 2 * border + 1;
    Report({x - border, y - border, m_width + 2 * border, across});
    Report({x - border, y + m_height - 1 - border, m_width + 2 * border, across});
    Report({x - border, y - border, across, m_height + 2 * border});
    Report({x + m_width - 1 - border, y - border, across, m_height + 2 * border});
}

std::vector<Rect> CoverCells(const Region& cells, int x, int y, int border) {
    constexpr int kBand = 4;             // columns merged into one band
    constexpr std::size_t kMost = 4096;  // beyond that, the bounding rectangle
    std::vector<Rect> rects;
    if (cells.Empty()) return rects;
    const int height = cells.GetHeight();
    const int reach = 2 * border + 1;  // a gap of fewer rows is joined
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(height), 0);
    int band = -1, left = 0, right = 0;
    int minX = cells.GetWidth(), maxX = -1, minY = height, maxY = -1;
    auto flush = [&] {
        if (band < 0) return;
        int y0 = -1, last = -1;
        auto emit = [&] {
            rects.push_back(
                {x + left - border, y + y0 - border, right - left + 1 + 2 * border, last - y0 + 1 + 2 * border});
        };
        for (int j = 0; j < height; ++j) {
            if (!rows[static_cast<std::size_t>(j)]) continue;
            rows[static_cast<std::size_t>(j)] = 0;
            if (y0 >= 0 && j - last > reach) {
                emit();
                y0 = -1;
            }
            if (y0 < 0) y0 = j;
            last = j;
        }
        if (y0 >= 0) emit();
    };
    cells.ForEach([&](int i, int j) {
        if (i / kBand != band) {
            flush();
            band = i / kBand;
            left = i;
        }
        right = i;
        rows[static_cast<std::size_t>(j)] = 1;
        minX = std::min(minX, i);
        maxX = std::max(maxX, i);
        minY = std::min(minY, j);
        maxY = std::max(maxY, j);
    });
    flush();
    if (rects.size() > kMost) {
        rects.assign(
            1, {x + minX - border, y + minY - border, maxX - minX + 1 + 2 * border, maxY - minY + 1 + 2 * border});
    }
    return rects;
}

std::vector<Rect> FloatingSelection::TakeChanged() {
    std::vector<Rect> changed;
    changed.swap(m_changed);
    return changed;
}

void FloatingSelection::Install(const Grid& background, Grid units, Map::Derive derive) {
    const int width = background.GetWidth();
    const int height = background.GetHeight();
    if (m_floating.GetWidth() != width || m_floating.GetHeight() != height) m_floating.SetSize(width, height);
    // The background as it is, without rules; the drawn layer derived from it
    // once.
    m_floating.SetBackground(background, derive);
    // A unit its ground refuses is not kept (no unit there instead).
    const Element noUnit(codes::kNoUnit);
    const Grid& given = units;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            const Element unit = given.At(i, j);
            if (unit != noUnit && !m_floating.AllowPlacement(i, j, unit, false)) units.At(i, j) = noUnit;
        }
    }
    m_floating.SetForeground(units);
}

Region FloatingSelection::HeldCells() const {
    Region cells(m_map.GetWidth(), m_map.GetHeight());
    if (!m_exists) return cells;
    const int i0 = std::max(0, -m_x), i1 = std::min(m_width, m_map.GetWidth() - m_x);
    const int j0 = std::max(0, -m_y), j1 = std::min(m_height, m_map.GetHeight() - m_y);
    for (int i = i0; i < i1; ++i) {
        if (!IsShaped()) {
            if (j0 < j1) cells.InsertRun(m_x + i, m_y + j0, m_y + j1 - 1);
            continue;
        }
        for (int j = j0; j < j1; ++j) {
            if (m_mask.Contains(Point<int>(i, j))) cells.Insert(Point<int>(m_x + i, m_y + j));
        }
    }
    return cells;
}

std::size_t FloatingSelection::HeldCount() const {
    if (!m_exists) return 0;
    return IsShaped() ? m_mask.Size() : static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
}

void FloatingSelection::ClearOutsideMask() {
    if (!IsShaped()) return;
    const Element noTerrain(codes::kNoTerrain);
    const Element noUnit(codes::kNoUnit);
    bool marked = true;
    for (int i = 0; marked && i < m_width; ++i) {
        for (int j = 0; marked && j < m_height; ++j) {
            marked = m_mask.Contains(Point<int>(i, j)) ||
                     (m_floating.GetBackground(i, j) == noTerrain && m_floating.GetBackgroundDraw(i, j) == noTerrain &&
                      m_floating.GetForeground(i, j) == noUnit);
        }
    }
    if (marked) return;
    Grid background = m_floating.GetBackground();
    Grid drawn = m_floating.GetBackgroundDraw();
    Grid units = m_floating.GetForeground();
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) {
            if (m_mask.Contains(Point<int>(i, j))) continue;
            background.Set(i, j, noTerrain);
            drawn.Set(i, j, noTerrain);
            units.Set(i, j, noUnit);
        }
    }
    // Stored as they are: the held cells keep the drawn codes they had.
    m_floating.SetBackground(background);
    m_floating.SetBackgroundDraw(drawn);
    m_floating.SetForeground(units);
}

Region FloatingSelection::MirroredMask(Mirror mirror) const {
    if (!IsShaped() || mirror == Mirror::Identity) return m_mask;
    Region mirrored(m_width, m_height);
    m_mask.ForEach([&](int i, int j) { mirrored.Insert(MirrorCell(mirror, m_width, m_height, Point<int>(i, j))); });
    return mirrored;
}

bool FloatingSelection::SelectCells(const Region& cells) {
    if (cells.Empty()) return false;
    int x0 = cells.GetWidth(), y0 = cells.GetHeight(), x1 = -1, y1 = -1;
    cells.ForEach([&](int x, int y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    });
    CancelSelection(true, false);
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    Region mask(width, height);
    cells.ForEach([&](int x, int y) { mask.Insert(Point<int>(x - x0, y - y0)); });
    // A mask that holds its whole rectangle is a plain rectangle.
    if (mask.Size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) mask = Region();
    return Lift(x0, y0, width, height, std::move(mask));
}

bool FloatingSelection::Select(int x, int y, int width, int height) { return Lift(x, y, width, height, Region()); }

bool FloatingSelection::Lift(int x, int y, int width, int height, Region mask) {
    if (width < Map::kMinSize || height < Map::kMinSize || width > Map::kMaxSize || height > Map::kMaxSize)
        return false;
    m_mask = std::move(mask);
    m_x = m_lastX = m_dragStartX = x;
    m_y = m_lastY = m_dragStartY = y;
    m_width = width;
    m_height = height;
    // Lifting the whole map starts from the map's own grids, so that the
    // cells lifted as they are share the map's chunks instead of a copy.
    const bool wholeMap = x == 0 && y == 0 && width == m_map.GetWidth() && height == m_map.GetHeight();
    Grid background = wholeMap ? m_map.GetBackground() : Grid(width, height, Element(codes::kSea));
    Grid units = wholeMap ? m_map.GetForeground() : Grid(width, height, Element(codes::kNoUnit));
    const Element noUnit(codes::kNoUnit);
    // The held cells as one byte each, column by column: read twice below.
    std::vector<std::uint8_t> held;
    if (IsShaped()) {
        held.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        m_mask.ForEach([&](int i, int j) { held[static_cast<std::size_t>(i) * height + j] = 1; });
    }
    const auto holds = [&](int i, int j) { return held.empty() || held[static_cast<std::size_t>(i) * height + j]; };
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            if (!holds(i, j)) {
                background.Set(i, j, Element(codes::kNoTerrain));
                units.Set(i, j, noUnit);
                continue;
            }
            const Element b = m_map.GetBackground(x + i, y + j);
            const Piece piece = PieceOf(b);
            // A large extra is lifted only whole; a cut one leaves its ground
            // in the selection.
            bool whole = !piece.large || (i - piece.ox >= 0 && i - piece.ox + piece.size <= width &&
                                          j - piece.oy >= 0 && j - piece.oy + piece.size <= height);
            for (int a = 0; whole && IsShaped() && piece.large && a < piece.size; ++a) {
                for (int c = 0; whole && c < piece.size; ++c) whole = HoldsFloating(i - piece.ox + a, j - piece.oy + c);
            }
            background.Set(i, j, whole ? b : b.GetBase());
            units.Set(i, j, m_map.GetForeground(x + i, y + j));
        }
    }
    // The floating map's own drawn layer is derived only if a large extra
    // needs it.
    Install(background, units, Map::Derive::kWhenRead);
    // The lifted tiles keep their look at the rectangle's edges; the pieces
    // of large extras look as the floating map draws them.
    Grid drawn = wholeMap ? m_map.GetBackgroundDraw() : Grid(width, height, Element(codes::kSea));
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            if (!holds(i, j))
                drawn.Set(i, j, Element(codes::kNoTerrain));
            else if (!PieceOf(m_map.GetBackground(x + i, y + j)).large)
                drawn.Set(i, j, m_map.GetBackgroundDraw(x + i, y + j));
            else
                drawn.Set(i, j, m_floating.GetBackgroundDraw(i, j));
        }
    }
    m_floating.SetBackgroundDraw(drawn);
    m_exists = true;
    RefreshSelection(1);
    m_inPlace = true;
    return true;
}

SmallList<FloatingSelection::Area> FloatingSelection::Areas() const {
    SmallList<Area> areas;
    const Rect own = GetArea();
    areas.push_back({own, Mirror::Identity});
    for (const Mirror mirror : MirrorsOf(m_symmetry)) {
        const Rect image = MirrorRect(mirror, m_map.GetWidth(), m_map.GetHeight(), own);
        bool known = false;
        for (const Area& area : areas) known = known || area.rect == image;
        if (!known) areas.push_back({image, mirror});
    }
    return areas;
}

namespace {

// Whether map cell (x, y) lies in one of the first `count` areas.
template <class Areas>
bool Covered(const Areas& areas, std::size_t count, int x, int y) {
    for (std::size_t k = 0; k < count; ++k) {
        if (areas[k].rect.Contains(x, y)) return true;
    }
    return false;
}

}  // namespace

bool FloatingSelection::SetSelection(bool keepOtherHeadquarters) {
    if (m_hooks.addUndoPoint) m_hooks.addUndoPoint();
    Placement stamp;
    stamp.keepOtherHeadquarters = keepOtherHeadquarters;
    // The floating tiles, then in a symmetric mode their images, each with
    // the area it is stamped on.
    const SmallList<Area> areas = Areas();
    struct Tiles {
        Grid background;
        Grid units;
    };
    std::array<Tiles, 4> tiles;
    std::array<Region, 4> masks;
    for (std::size_t k = 0; k < areas.size(); ++k) {
        tiles[k] = {m_floating.GetBackground(), m_floating.GetForeground()};
        MirrorTiles(tiles[k].background, tiles[k].units, areas[k].mirror, m_symmetry);
        masks[k] = MirroredMask(areas[k].mirror);
    }
    // The stamp may touch many cells: keep only the bounds of the changes.
    TileSetter setter(m_map, TileSetter::Collect::BoundsOnly);
    // Two passes over every image, a column at a time, for the progress in
    // scope (a stamp is never stopped half-way).
    const ProgressScope progress(2 * areas.size() * static_cast<std::uint64_t>(m_width) * m_height, 0.0, 1.0);
    // Each image's cells once: where images overlap, the first one counts.
    auto eachCell = [&](auto&& visit) {
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const Rect& area = areas[k].rect;
            for (int i = 0; i < m_width; ++i)
                for (int j = 0; j < m_height; ++j) {
                    if (j == 0) ProgressSteps(static_cast<std::uint64_t>(m_height));
                    const int tx = area.x + i;
                    const int ty = area.y + j;
                    if (k > 0 && Covered(areas, k, tx, ty)) continue;
                    if (!HoldsImage(masks[k], i, j)) continue;
                    visit(tx, ty, tiles[k].background.Get(i, j), tiles[k].units.Get(i, j));
                }
        }
    };
    // First pass: the ground each tile needs (sea under what counts as sea,
    // pipe under a seam, river under a bridge), then the tile and its unit.
    eachCell([&](int tx, int ty, Element b, Element f) {
        if (b.IsSea()) setter.Place(tx, ty, Element(codes::kSea));
        const int base = b.Simplify().GetValue();
        if (base == codes::kPipeSeam) setter.Place(tx, ty, Element(codes::kPipe));
        if (base == codes::kBridge) setter.Place(tx, ty, Element(codes::kRiver));
        setter.Place(tx, ty, b, stamp);
        setter.Place(tx, ty, f);
    });
    // Second pass: what the first refused because its neighbours were not
    // there yet.
    eachCell([&](int tx, int ty, Element b, Element f) {
        setter.Place(tx, ty, b, stamp);
        setter.Place(tx, ty, f);
    });
    for (const Area& area : areas) m_map.UpdateDraw(area.rect.x - 2, area.rect.y - 2, m_width + 4, m_height + 4);
    Report(setter.InvalidatedBounds());
    RefreshSelection(2);
    return true;
}

bool FloatingSelection::EraseSelection() {
    if (m_hooks.addUndoPoint) m_hooks.addUndoPoint();
    const Element terrain = m_eraseTerrain;
    const Element noUnit(codes::kNoUnit);
    TileSetter setter(m_map, TileSetter::Collect::BoundsOnly);
    const SmallList<Area> areas = Areas();
    const ProgressScope progress(areas.size() * static_cast<std::uint64_t>(m_width) * m_height, 0.0, 1.0);
    for (std::size_t k = 0; k < areas.size(); ++k) {
        const Rect& area = areas[k].rect;
        const Region mask = MirroredMask(areas[k].mirror);
        for (int i = 0; i < m_width; ++i) {
            ProgressSteps(static_cast<std::uint64_t>(m_height));
            for (int j = 0; j < m_height; ++j) {
                if (k > 0 && Covered(areas, k, area.x + i, area.y + j)) continue;
                if (!HoldsImage(mask, i, j)) continue;
                setter.Place(area.x + i, area.y + j, terrain);
                setter.Place(area.x + i, area.y + j, noUnit);
            }
        }
    }
    ReportErased(setter.InvalidatedBounds(), areas);
    m_inPlace = false;
    return true;
}

void FloatingSelection::ReportErased(const Rect& bounds, const SmallList<Area>& areas) {
    if (!IsShaped() || bounds.width <= 0 || bounds.height <= 0) {
        Report(bounds);
        return;
    }
    // A changed cell changes the drawn shapes two cells around it.
    for (const Area& area : areas) ReportHeld(MirroredMask(area.mirror), area.rect.x, area.rect.y, 2);
}

bool FloatingSelection::EraseSelectionOnChange() {
    if (m_inPlace) EraseSelection();
    return true;
}

bool FloatingSelection::DeleteUnits() {
    if (!m_exists) return false;
    EraseSelectionOnChange();
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) m_floating.SetForeground(i, j, Element(codes::kNoUnit));
    }
    RefreshSelection(1);
    return true;
}

bool FloatingSelection::CancelSelection(bool apply, bool erase, bool keepOtherHeadquarters) {
    if (!m_exists) return false;
    if (apply) {
        // A lifted selection still lies on the map: nothing to stamp.
        if (!m_inPlace) SetSelection(keepOtherHeadquarters);
    } else if (erase) {
        EraseSelectionOnChange();
    }
    m_exists = false;
    m_inPlace = false;
    RefreshSelection(2);
    return true;
}

bool FloatingSelection::SelectAll() {
    CancelSelection(true, false);
    return Select(0, 0, m_map.GetWidth(), m_map.GetHeight());
}

bool FloatingSelection::Flip(FlipAxis axis) {
    if (!m_exists) return false;
    EraseSelectionOnChange();
    Grid background = m_floating.GetBackground();
    Grid units = m_floating.GetForeground();
    const Mirror mirror = axis == FlipAxis::Horizontal ? Mirror::LeftRight : Mirror::TopBottom;
    MirrorTiles(background, units, mirror);
    m_mask = MirroredMask(mirror);
    Install(background, units);
    ClearOutsideMask();
    RefreshSelection(1);
    return true;
}

bool FloatingSelection::Rotate(Turn turn) {
    if (!m_exists) return false;
    EraseSelectionOnChange();
    RefreshSelection(2);  // the old area
    std::swap(m_width, m_height);
    const Map copy = m_floating;
    // Transpose: new cell (a, c) is the old cell (c, a).
    Grid background(m_width, m_height, Element(codes::kSea));
    Grid units(m_width, m_height, Element(codes::kNoUnit));
    for (int a = 0; a < m_width; ++a) {
        for (int c = 0; c < m_height; ++c) {
            const Element b = copy.GetBackground(c, a);
            const Piece piece = PieceOf(b);
            // A piece becomes the piece at the swapped offset of its object,
            // so the object stands upright at its transposed place.
            background.At(a, c) = piece.large ? b.MakeFromLargeOffset(piece.oy, piece.ox) : b;
            units.At(a, c) = copy.GetForeground(c, a);
        }
    }
    if (IsShaped()) {
        Region turned(m_width, m_height);
        m_mask.ForEach([&](int i, int j) { turned.Insert(Point<int>(j, i)); });
        m_mask = std::move(turned);
    }
    Install(background, units);
    return Flip(turn == Turn::Clockwise ? FlipAxis::Horizontal : FlipAxis::Vertical);
}

std::vector<std::uint8_t> FloatingSelection::EncodePayload() const { return Snapshot().EncodePayload(); }

std::vector<std::uint8_t> SelectionArea::EncodePayload() const {
    std::vector<std::uint8_t> bytes(io::ClipboardPayloadSize(floating.GetWidth(), floating.GetHeight()));
    EncodePayload(bytes.data());
    return bytes;
}

void SelectionArea::EncodePayload(std::uint8_t* out) const {
    if (mask.GetWidth() == 0) {
        io::EncodeClipboardPayload(floating, {}, out);
        return;
    }
    io::EncodeClipboardPayload(
        floating, [this](int i, int j) { return mask.Contains(Point<int>(i, j)); }, out);
}

bool FloatingSelection::Paste(const io::ClipboardPayload& payload, PasteLayers layers, int x, int y) {
    return PasteCells(
        payload.width, payload.height, payload.IsShaped(), [&payload](int i, int j) { return payload.At(i, j); }, false,
        Grid(payload.width, payload.height, Element(codes::kSea)),
        Grid(payload.width, payload.height, Element(codes::kSea)),
        Grid(payload.width, payload.height, Element(codes::kNoUnit)), layers, x, y);
}

bool FloatingSelection::Paste(const SelectionArea& area, PasteLayers layers, int x, int y) {
    const Grid& background = area.floating.GetBackground();
    const Grid& drawn = area.floating.GetBackgroundDraw();
    const Grid& units = area.floating.GetForeground();
    const bool masked = area.mask.GetWidth() > 0;
    // Each cell as its record in the area's payload.
    const auto cellAt = [&](int i, int j) {
        if (masked && !area.mask.Contains(Point<int>(i, j)))
            return io::ClipboardCell{codes::kNoTerrain, io::kOutsideAreaDrawn, codes::kNoUnit};
        return io::ClipboardCell{background.Get(i, j).GetValue(), drawn.Get(i, j).GetValue(),
                                 units.Get(i, j).GetValue()};
    };
    const int width = area.floating.GetWidth();
    const int height = area.floating.GetHeight();
    bool shaped = masked && area.mask.Size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (int i = 0; !shaped && i < width; ++i) {
        for (int j = 0; !shaped && j < height; ++j) {
            shaped = drawn.Get(i, j) == io::kOutsideAreaDrawn && io::IsOutsideArea(cellAt(i, j));
        }
    }
    // The grids start as the area's: the cells the paste takes over as they
    // are stay shared with it.
    return PasteCells(width, height, shaped, cellAt, true, background, drawn, units, layers, x, y);
}

template <class CellAt>
bool FloatingSelection::PasteCells(int width, int height, bool shaped, const CellAt& cellAt, bool holdCells,
                                   Grid background, Grid drawn, Grid units, PasteLayers layers, int x, int y) {
    CancelSelection(true, false);
    m_width = width;
    m_height = height;
    m_exists = true;
    m_inPlace = false;
    m_x = m_lastX = m_dragStartX = x;
    m_y = m_lastY = m_dragStartY = y;
    m_mask = Region();
    if (shaped) m_mask.Reset(m_width, m_height);
    const Element noTerrain(codes::kNoTerrain);
    const Element noUnit(codes::kNoUnit);
    // A column at a time for the progress in scope (a paste of the largest
    // area takes a while).
    const ProgressScope progress(static_cast<std::uint64_t>(m_width) * m_height, 0.0, 1.0);
    for (int i = 0; i < m_width && (shaped || !holdCells); ++i) {
        ProgressSteps(static_cast<std::uint64_t>(m_height));
        for (int j = 0; j < m_height; ++j) {
            const io::ClipboardCell cell = cellAt(i, j);
            if (shaped) {
                if (io::IsOutsideArea(cell)) {
                    background.Set(i, j, noTerrain);
                    drawn.Set(i, j, noTerrain);
                    units.Set(i, j, noUnit);
                    continue;
                }
                m_mask.Insert(Point<int>(i, j));
            }
            if (holdCells) continue;
            background.Set(i, j, Element(cell.background));
            drawn.Set(i, j, Element(cell.drawn));
            units.Set(i, j, Element(cell.unit));
        }
    }
    // The pasted tiles look as they did where they were copied: the drawn
    // layer comes with them and is not derived.
    Install(background, units, Map::Derive::kWhenRead);
    m_floating.SetBackgroundDraw(drawn);
    if (layers == PasteLayers::Terrain) m_floating.SetForeground(Grid(m_width, m_height, Element(codes::kNoUnit)));
    // Units only: the no-terrain marker, which a stamp never places, so the
    // map keeps its terrain under the pasted units.
    if (layers == PasteLayers::Units) m_floating.SetBackground(Grid(m_width, m_height, Element(codes::kNoTerrain)));
    RefreshSelection(1);
    return true;
}

bool FloatingSelection::BeginMove(bool leaveCopy, bool keepOtherHeadquarters) {
    if (!m_exists) return false;
    m_dragStartX = m_lastX = m_x;
    m_dragStartY = m_lastY = m_y;
    if (leaveCopy) {
        SetSelection(keepOtherHeadquarters);
        m_inPlace = false;
    }
    return true;
}

bool FloatingSelection::MoveTo(int dx, int dy, bool newCell) {
    if (!m_exists) return false;
    if (dx != 0 || dy != 0) EraseSelectionOnChange();
    m_x = m_dragStartX + dx;
    m_y = m_dragStartY + dy;
    if (!newCell) return false;
    // Where it was last painted, with the border its edge look may reach.
    ReportHeld(m_mask, m_lastX, m_lastY, 2);
    m_lastX = m_x;
    m_lastY = m_y;
    ReportHeld(m_mask, m_x, m_y, 1);
    return true;
}

}  // namespace edit
