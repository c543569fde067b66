#include "canvas/StyledCursor.h"

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "model/CellSize.h"
#include "model/TileCodes.h"
#include "sprites/Sprites.h"
#include "ui/PreferenceStore.h"

namespace {

// Regions of the misc sheet (source x, y, width, height).
struct SheetRect {
    int x, y, width, height;
};
constexpr SheetRect kPointer{0, 0, kCell, kCell};
constexpr SheetRect kPointerRefused{kCell, 0, 2 * kCell, kCell};
constexpr SheetRect kPointerEraser{3 * kCell, 0, 2 * kCell, kCell};
constexpr SheetRect kFrame1{0, kCell, kCell + 2, kCell + 2};
constexpr SheetRect kFrame3{kCell + 2, kCell, 3 * kCell, 3 * kCell};
constexpr SheetRect kFrame4{0, 4 * kCell, 4 * kCell, 4 * kCell};

wxRect ToWx(const ::Rect& r) { return wxRect(r.x, r.y, r.width, r.height); }

}  // namespace

StyledCursor::StyledCursor(std::shared_ptr<Sprites> sprites) : m_sprites(std::move(sprites)) {}

bool StyledCursor::IsOn() { return g_infoDrawCursor; }

void StyledCursor::HideSystemPointer(wxWindow& window) {
    // An invisible pointer: one black pixel, black being the mask colour.
    wxImage blank(1, 1);
    blank.SetRGB(0, 0, 0, 0, 0);
    blank.SetMaskColour(0, 0, 0);
    window.SetCursor(wxCursor(blank));
}

wxRect StyledCursor::Place(edit::Point<int> cell, int cellSize, edit::Point<int> pointer, const Look& look) {
    const int size = look.tile.GetSize();
    m_look = look;
    m_cellSize = cellSize;
    m_eraser = look.tile == codes::kEraser || look.tile == codes::kNoUnit;
    const SheetRect icon = m_eraser ? kPointerEraser : look.refused ? kPointerRefused : kPointer;
    m_frameCells = look.pencil && (size == 3 || size == 4) ? size : 1;
    m_rects = layout::StyledCursorRects(cell, cellSize, pointer, icon.width, m_frameCells, size);
    // What this cursor draws, and all that a cursor of this cell and tile
    // size may cover.
    m_area = ToWx(m_rects.erase).Union(ToWx(m_rects.frame)).Union(ToWx(m_rects.pointer));
    m_placed = true;
    return m_area;
}

wxRect StyledCursor::Remove() {
    const wxRect area = Area();
    m_placed = false;
    return area;
}

void StyledCursor::Paint(wxDC& dc) const {
    if (!m_placed) return;
    const SheetRect icon = m_eraser ? kPointerEraser : m_look.refused ? kPointerRefused : kPointer;
    const SheetRect frame = m_frameCells == 3 ? kFrame3 : m_frameCells == 4 ? kFrame4 : kFrame1;
    const int misc = Sprites::kMiscSheet;
    const ::Rect& at = m_rects.frame;
    if (m_cellSize >= kCell) {
        // The frame grows with the cells, its pixels repeated.
        m_sprites->Blit(dc, at.x, at.y, misc, m_look.tileset, frame.x, frame.y, frame.width, frame.height, m_cellSize);
    } else {
        // Cells smaller than the frame's art: its two lines, dark outside
        // and bright inside, around the cells.
        const wxRect outer = ToWx(at);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(0x10, 0x10, 0x14)));
        dc.DrawRectangle(outer);
        dc.SetPen(wxPen(wxColour(0xFF, 0xE0, 0x40)));
        dc.DrawRectangle(wxRect(outer).Deflate(1));
    }
    // The icon is a pointer: it keeps its size.
    m_sprites->Blit(dc, m_rects.pointer.x, m_rects.pointer.y, misc, m_look.tileset, icon.x, icon.y, icon.width,
                    icon.height);
}
