#include "edit/Selection.h"

#include <utility>

#include "edit/SetElement.h"
#include "model/Preferences.h"

namespace edit {

namespace {

constexpr int kSea = 60;
constexpr int kPipe = 16;
constexpr int kRiver = 3;
constexpr int kPipeSeamBase = 226;
constexpr int kBridgeBase = 2;

// A piece of a large extra with its offset in the footprint and the side of
// the footprint. An icon code left on the map has no offset and counts as a
// tile of its own, like every size-1 tile.
struct Piece {
    bool large = false;
    int ox = 0;
    int oy = 0;
    int size = 1;
};

Piece PieceOf(Element code) {
    Piece piece;
    if (code.GetSize() <= 1) return piece;
    if (!code.GetLargeOffset(piece.ox, piece.oy)) return piece;
    piece.large = true;
    piece.size = code.GetSize();
    return piece;
}

}  // namespace

FloatingSelection::FloatingSelection(Map& map, SelectionHooks hooks)
    : m_map(map), m_hooks(std::move(hooks)), m_floating(1, 1) {}

SelectionState FloatingSelection::State() const {
    if (!m_exists) return SelectionState::None;
    return m_inPlace ? SelectionState::Lifted : SelectionState::Floating;
}

bool FloatingSelection::Contains(int x, int y) const {
    return static_cast<long long>(x) >= m_x && static_cast<long long>(x) < static_cast<long long>(m_x) + m_width &&
           static_cast<long long>(y) >= m_y && static_cast<long long>(y) < static_cast<long long>(m_y) + m_height;
}

void FloatingSelection::Report(const CellRect& cells) {
    if (cells.width > 0 && cells.height > 0) m_changed.push_back(cells);
}

void FloatingSelection::RefreshSelection(int border) {
    Report({m_x - border, m_y - border, m_width + 2 * border, m_height + 2 * border});
}

std::vector<CellRect> FloatingSelection::TakeChanged() {
    std::vector<CellRect> changed;
    changed.swap(m_changed);
    return changed;
}

bool FloatingSelection::KeepOtherHqsAndLabs() const {
    return m_hooks.keepOtherHqsAndLabs && m_hooks.keepOtherHqsAndLabs();
}

void FloatingSelection::PutBackground(int i, int j, Element code) { m_floating.SetBackground(i, j, code, false); }

bool FloatingSelection::Select(int x, int y, int width, int height) {
    m_x = m_lastX = m_dragStartX = x;
    m_y = m_lastY = m_dragStartY = y;
    m_width = width;
    m_height = height;
    m_floating.SetSize(width, height);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            const Element b = m_map.GetBackground(x + i, y + j);
            const Piece piece = PieceOf(b);
            if (!piece.large) {
                PutBackground(i, j, b);
            } else {
                // A large extra is lifted only whole; a cut one leaves its
                // ground in the selection.
                const bool whole = i - piece.ox >= 0 && i - piece.ox + piece.size <= width && j - piece.oy >= 0 &&
                                   j - piece.oy + piece.size <= height;
                PutBackground(i, j, whole ? b : b.GetBase());
            }
            // A unit the floating ground refuses is not lifted; the cell is
            // cleared first so nothing of an earlier selection stays behind.
            m_floating.SetForeground(i, j, Element(Element::kNoUnit));
            m_floating.SetForeground(i, j, m_map.GetForeground(x + i, y + j));
        }
    }
    // The lifted tiles keep their look at the rectangle's edges.
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            if (!PieceOf(m_map.GetBackground(x + i, y + j)).large) {
                m_floating.SetBackgroundDraw(i, j, m_map.GetBackgroundDraw(x + i, y + j));
            }
        }
    }
    m_exists = true;
    RefreshSelection(1);
    m_inPlace = true;
    return true;
}

bool FloatingSelection::SetSelection() {
    if (m_hooks.addUndoPoint) m_hooks.addUndoPoint();
    const bool keep = KeepOtherHqsAndLabs();
    // The stamp may touch many cells: keep only the bounds of the changes.
    TileSetter setter(m_map, TileSetter::Collect::BoundsOnly);
    // First pass: the ground each tile needs (sea under what counts as sea,
    // pipe under a seam, river under a bridge), then the tile and its unit.
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) {
            const int tx = m_x + i;
            const int ty = m_y + j;
            const Element b = m_floating.GetBackground(i, j);
            const Element f = m_floating.GetForeground(i, j);
            if (b.IsSea()) setter.SetElement(tx, ty, Element(kSea), false, false);
            const int base = b.Simplify().GetValue();
            if (base == kPipeSeamBase) setter.SetElement(tx, ty, Element(kPipe), false, false);
            if (base == kBridgeBase) setter.SetElement(tx, ty, Element(kRiver), false, false);
            setter.SetElement(tx, ty, b, false, keep);
            setter.SetElement(tx, ty, f, false, false);
        }
    }
    // Second pass: what the first refused because its neighbours were not
    // there yet.
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) {
            const int tx = m_x + i;
            const int ty = m_y + j;
            setter.SetElement(tx, ty, m_floating.GetBackground(i, j), false, keep);
            setter.SetElement(tx, ty, m_floating.GetForeground(i, j), false, false);
        }
    }
    m_map.UpdateDraw(m_x - 2, m_y - 2, m_width + 4, m_height + 4);
    Report(setter.InvalidatedBounds());
    RefreshSelection(2);
    return true;
}

bool FloatingSelection::EraseSelection() {
    if (m_hooks.addUndoPoint) m_hooks.addUndoPoint();
    const Element terrain(g_infoDefaultTerrain);
    const Element noUnit(Element::kNoUnit);
    TileSetter setter(m_map, TileSetter::Collect::BoundsOnly);
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) {
            setter.SetElement(m_x + i, m_y + j, terrain, false, false);
            setter.SetElement(m_x + i, m_y + j, noUnit, false, false);
        }
    }
    Report(setter.InvalidatedBounds());
    m_inPlace = false;
    return true;
}

bool FloatingSelection::EraseSelectionOnChange() {
    if (m_inPlace) EraseSelection();
    return true;
}

bool FloatingSelection::DeleteUnits() {
    if (!m_exists) return false;
    EraseSelectionOnChange();
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) m_floating.SetForeground(i, j, Element(Element::kNoUnit));
    }
    RefreshSelection(1);
    return true;
}

bool FloatingSelection::CancelSelection(bool apply, bool erase) {
    if (!m_exists) return false;
    if (apply) {
        // A lifted selection still lies on the map: nothing to stamp.
        if (!m_inPlace) SetSelection();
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

bool FloatingSelection::Flip(int id) {
    if (!m_exists) return false;
    EraseSelectionOnChange();
    const Map copy = m_floating;
    const bool horizontal = id == kFlipHorizontal;
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) {
            const int ti = horizontal ? m_width - 1 - i : i;
            const int tj = horizontal ? j : m_height - 1 - j;
            const Element b = copy.GetBackground(i, j);
            const Piece piece = PieceOf(b);
            if (!piece.large) {
                PutBackground(ti, tj, b);
            } else if (horizontal) {
                // The object moves whole to its mirrored place and keeps its
                // own picture: its pieces are not mirrored.
                PutBackground(ti + 2 * piece.ox - piece.size + 1, tj, b);
            } else {
                PutBackground(ti, tj + 2 * piece.oy - piece.size + 1, b);
            }
            m_floating.SetForeground(ti, tj, Element(Element::kNoUnit));
            m_floating.SetForeground(ti, tj, copy.GetForeground(i, j));
        }
    }
    RefreshSelection(1);
    return true;
}

bool FloatingSelection::Rotate(int id) {
    if (!m_exists) return false;
    EraseSelectionOnChange();
    RefreshSelection(2);  // the old area
    std::swap(m_width, m_height);
    const Map copy = m_floating;
    m_floating.SetSize(m_width, m_height);
    // Transpose: new cell (a, c) is the old cell (c, a).
    for (int a = 0; a < m_width; ++a) {
        for (int c = 0; c < m_height; ++c) {
            const Element b = copy.GetBackground(c, a);
            const Piece piece = PieceOf(b);
            // A piece becomes the piece at the swapped offset of its object,
            // so the object stands upright at its transposed place.
            PutBackground(a, c, piece.large ? b.MakeFromLargeOffset(piece.oy, piece.ox) : b);
            m_floating.SetForeground(a, c, Element(Element::kNoUnit));
            m_floating.SetForeground(a, c, copy.GetForeground(c, a));
        }
    }
    return Flip(id == kRotateClockwise ? kFlipHorizontal : kFlipVertical);
}

std::vector<std::uint8_t> FloatingSelection::EncodePayload() const { return io::EncodeClipboardPayload(m_floating); }

bool FloatingSelection::Paste(const io::ClipboardPayload& payload, int id, int x, int y) {
    CancelSelection(true, false);
    m_width = payload.width;
    m_height = payload.height;
    m_exists = true;
    m_inPlace = false;
    m_x = m_lastX = m_dragStartX = x;
    m_y = m_lastY = m_dragStartY = y;
    m_floating.SetSize(m_width, m_height);
    for (int i = 0; i < m_width; ++i) {
        for (int j = 0; j < m_height; ++j) {
            const io::ClipboardCell& cell = payload.At(i, j);
            PutBackground(i, j, Element(cell.background));
            m_floating.SetBackgroundDraw(i, j, Element(cell.drawn));
            m_floating.SetForeground(i, j, Element(Element::kNoUnit));
            m_floating.SetForeground(i, j, Element(cell.unit));
            if (id == kPasteTerrain) m_floating.SetForeground(i, j, Element(Element::kNoUnit));
            if (id == kPasteUnits) PutBackground(i, j, Element(Element::kNoTerrain));
        }
    }
    RefreshSelection(1);
    return true;
}

bool FloatingSelection::BeginMove(bool leaveCopy) {
    if (!m_exists) return false;
    m_dragStartX = m_lastX = m_x;
    m_dragStartY = m_lastY = m_y;
    if (leaveCopy) {
        SetSelection();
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
    Report({m_lastX - 2, m_lastY - 2, m_width + 4, m_height + 4});
    m_lastX = m_x;
    m_lastY = m_y;
    RefreshSelection(1);
    return true;
}

}  // namespace edit
