#include "canvas/StyledCursor.h"

#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "layout/Cursor.h"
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

void StyledCursor::Erase(wxWindow& window, edit::Point<int> cell, int cellSize) {
    const ::Rect area =
        layout::StyledCursorRects(cell, cellSize, cell, layout::kCursorIconWidth, m_lastSize, m_lastSize).erase;
    // The picture under the cursor has not changed: a repaint shows it again.
    const wxRect rect(area.x, area.y, area.width, area.height);
    window.wxWindow::Refresh(true, &rect);
    window.Update();
}

void StyledCursor::Draw(wxWindow& window, edit::Point<int> cell, int cellSize, edit::Point<int> pointer,
                        const Look& look) {
    window.Update();
    const int size = look.tile.GetSize();
    m_lastSize = size;

    const bool eraser = look.tile == codes::kEraser || look.tile == codes::kNoUnit;
    const SheetRect icon = eraser ? kPointerEraser : look.refused ? kPointerRefused : kPointer;
    const int frameCells = look.pencil && (size == 3 || size == 4) ? size : 1;
    const SheetRect frame = frameCells == 3 ? kFrame3 : frameCells == 4 ? kFrame4 : kFrame1;
    const layout::CursorRects rects = layout::StyledCursorRects(cell, cellSize, pointer, icon.width, frameCells, size);

    wxClientDC dc(&window);
    const int misc = Sprites::kMiscSheet;
    if (cellSize >= kCell) {
        // The frame grows with the cells, its pixels repeated.
        m_sprites->Blit(dc, rects.frame.x, rects.frame.y, misc, look.tileset, frame.x, frame.y, frame.width,
                        frame.height, cellSize);
    } else {
        // Cells smaller than the frame's art: its two lines, dark outside
        // and bright inside, around the cells.
        const wxRect outer(rects.frame.x, rects.frame.y, rects.frame.width, rects.frame.height);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(0x10, 0x10, 0x14)));
        dc.DrawRectangle(outer);
        dc.SetPen(wxPen(wxColour(0xFF, 0xE0, 0x40)));
        dc.DrawRectangle(wxRect(outer).Deflate(1));
    }
    // The icon is a pointer: it keeps its size.
    m_sprites->Blit(dc, rects.pointer.x, rects.pointer.y, misc, look.tileset, icon.x, icon.y, icon.width, icon.height);
}
