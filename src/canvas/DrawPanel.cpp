#include "canvas/DrawPanel.h"

#include <algorithm>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/utils.h>

#include "canvas/CanvasHost.h"
#include "model/Preferences.h"
#include "sprites/Sprites.h"

// clang-format off
wxBEGIN_EVENT_TABLE(DrawPanel, wxScrolledWindow)
    EVT_PAINT(DrawPanel::EvPaint)
    EVT_MOUSE_EVENTS(DrawPanel::EvMouse)
    EVT_KILL_FOCUS(DrawPanel::EvFocus_Kill)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// GTK may lay scroll bars over the content instead of beside it. The
// window fitting reserves room beside the view for them, so the canvas asks
// for scroll bars that take their own room; otherwise the view would grow
// over the reserved strip and show pixels no paint covers.
void UseClassicScrollBars(wxWindow* window) {
#ifdef __WXGTK3__
    using SetOverlay = void (*)(void*, int);
    static const auto setOverlay =
        reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    if (setOverlay && window->GetHandle()) setOverlay(window->GetHandle(), 0);
#else
    (void)window;
#endif
}

}  // namespace

DrawPanel::DrawPanel(wxWindow* parent, wxWindow* frame, int id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name), m_sprites(Sprites::Shared()) {
    (void)frame;  // the owner reaches the canvas through Attach
    if (g_infoDrawCursor) {
        // The system pointer is hidden over the canvas; the canvas draws its own.
        wxImage blank(1, 1);
        blank.SetRGB(0, 0, 0, 0, 0);
        blank.SetMaskColour(0, 0, 0);
        SetCursor(wxCursor(blank));
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    UseClassicScrollBars(this);
}

DrawPanel::~DrawPanel() = default;

void DrawPanel::Attach(CanvasHost* host) {
    m_host = host;
    // A stamped selection keeps the army's other HQs and labs while Shift is
    // down at the moment of the stamp.
    if (m_host) m_host->GetDocument().SetKeepOtherHeadquarters([] { return wxGetMouseState().ShiftDown(); });
}

bool DrawPanel::DrawElement(wxDC& dc, int x, int y, int tileset, Element tile, bool seaEdges, bool inSelection) {
    m_sprites->DrawTile(dc, x, y, tileset, tile);
    if (seaEdges && tile == codes::kSea && m_host) {
        const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
        const Map& map = inSelection ? selection.GetFloating() : m_host->GetDocument().GetMap();
        const int cx = inSelection ? x / 16 - selection.GetX() : x / 16;
        const int cy = inSelection ? y / 16 - selection.GetY() : y / 16;
        m_sprites->DrawSeaEdges(dc, x, y, tileset, map, cx, cy);
    }
    return true;
}

bool DrawPanel::DrawMap(wxDC& dc) {
    if (!m_host) return false;
    const Map& map = m_host->GetDocument().GetMap();
    wxCoord cx = 0, cy = 0, cw = 0, ch = 0;
    dc.GetClippingBox(&cx, &cy, &cw, &ch);

    const int width = map.GetWidth();
    const int height = map.GetHeight();
    const int firstX = std::max(cx / 16 - 1, 0);
    int endX = (cx + cw) / 16 + 3;
    if (endX > width || cw == 0) endX = width;
    const int firstY = std::max(cy / 16 - 1, 0);
    int endY = (cy + ch) / 16 + 3;
    if (endY > height || ch == 0) endY = height;

    const int tileset = map.GetTileset();
    for (int x = firstX; x < endX; ++x) {
        for (int y = firstY; y < endY; ++y) {
            DrawElement(dc, 16 * x, 16 * y, tileset, map.GetBackgroundDraw(x, y), true, false);
            DrawElement(dc, 16 * x, 16 * y, tileset, map.GetForeground(x, y), false, false);
        }
    }
    return true;
}

void DrawPanel::EvPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!m_host) return;
    DoPrepareDC(dc);
    const int tileset = m_host->GetDocument().GetMap().GetTileset();
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
        const wxRect rect = it.GetRect();
        int ux = 0, uy = 0;
        CalcUnscrolledPosition(rect.x, rect.y, &ux, &uy);
        dc.DestroyClippingRegion();
        dc.SetClippingRegion(ux, uy, rect.width, rect.height);
        DrawMap(dc);

        const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
        if (selection.Exists()) {
            const Map& floating = selection.GetFloating();
            const int sx = selection.GetX();
            const int sy = selection.GetY();
            const int width = selection.GetWidth();
            const int height = selection.GetHeight();
            const wxRect near(ux - 16, uy - 16, rect.width + 32, rect.height + 32);
            // Only the cells near the region are visited: a selection may
            // cover a whole large map.
            const int firstI = std::max(0, (ux - 32) / 16 - sx);
            const int endI = std::min(width, (ux + rect.width + 32) / 16 - sx + 1);
            const int firstJ = std::max(0, (uy - 32) / 16 - sy);
            const int endJ = std::min(height, (uy + rect.height + 32) / 16 - sy + 1);
            for (int i = firstI; i < endI; ++i) {
                for (int j = firstJ; j < endJ; ++j) {
                    const wxPoint at(16 * (sx + i), 16 * (sy + j));
                    if (!near.Contains(at)) continue;
                    DrawElement(dc, at.x, at.y, tileset, floating.GetBackgroundDraw(i, j), true, true);
                    DrawElement(dc, at.x, at.y, tileset, floating.GetForeground(i, j), false, false);
                }
            }
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(wxColour("BLACK"), 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(16 * sx, 16 * sy, 16 * width, 16 * height);
        }
    }
}

bool DrawPanel::RefreshSelection(int border) {
    if (!m_host) return false;
    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    RefreshCells({{selection.GetX() - border, selection.GetY() - border, selection.GetWidth() + 2 * border,
                   selection.GetHeight() + 2 * border}});
    return true;
}

void DrawPanel::RefreshCells(const std::vector<edit::CellRect>& cells) {
    for (const edit::CellRect& rect : cells) {
        wxRect area;
        if (VisibleArea(rect, area)) Refresh(true, &area);
    }
}

bool DrawPanel::VisibleArea(const edit::CellRect& cells, wxRect& area) const {
    if (cells.width <= 0 || cells.height <= 0) return false;
    // In 64 bits: the cells of a big map lie beyond int's pixels.
    const wxSize client = GetClientSize();
    int vx = 0, vy = 0;
    CalcUnscrolledPosition(0, 0, &vx, &vy);
    const long long left = std::max<long long>(16LL * cells.x, vx);
    const long long top = std::max<long long>(16LL * cells.y, vy);
    const long long right = std::min<long long>(16LL * (static_cast<long long>(cells.x) + cells.width), vx + client.x);
    const long long bottom =
        std::min<long long>(16LL * (static_cast<long long>(cells.y) + cells.height), vy + client.y);
    if (left >= right || top >= bottom) return false;
    int wx = 0, wy = 0;
    CalcScrolledPosition(static_cast<int>(left), static_cast<int>(top), &wx, &wy);
    area = wxRect(wx, wy, static_cast<int>(right - left), static_cast<int>(bottom - top));
    return true;
}

void DrawPanel::EvFocus_Kill(wxFocusEvent&) {
    if (!m_dragActive) return;
    m_dragActive = false;
    for (const Point<int>& cell : m_preview) InvalidateStrip(cell);
    Update();
}

void DrawPanel::InvalidateStrip(const Point<int>& cell) {
    // The cell and the cell above it, which a double-height sprite reaches.
    int wx = 0, wy = 0;
    CalcScrolledPosition(16 * cell.x, 16 * cell.y - 16, &wx, &wy);
    const wxRect strip(wx, wy, 16, 32);
    Refresh(true, &strip);
}

bool DrawPanel::EraseCursor(const wxMouseEvent& event) {
    if (!g_infoDrawCursor) return false;
    const wxSize client = GetClientSize();
    const wxPoint pos = event.GetPosition();
    const bool inside = pos.x >= 0 && pos.y >= 0 && pos.x < client.x && pos.y < client.y;
    if (!inside && event.GetEventType() != wxEVT_LEAVE_WINDOW) return false;

    int ux = 0, uy = 0;
    CalcUnscrolledPosition(m_lastMouseX, m_lastMouseY, &ux, &uy);
    int cx = 0, cy = 0;
    CalcScrolledPosition(16 * (ux / 16), 16 * (uy / 16), &cx, &cy);
    wxRect area(cx - 1, cy - 1, 49, 33);
    if (m_lastCursorSize == 3) area = wxRect(cx - 16, cy - 16, 64, 48);
    if (m_lastCursorSize == 4) area = wxRect(cx - 16, cy - 16, 64, 64);
    Refresh(true, &area);
    Update();
    return true;
}

bool DrawPanel::DrawCursor(const wxMouseEvent& event, Element current) {
    if (!g_infoDrawCursor) return false;
    const wxSize client = GetClientSize();
    const wxPoint pos = event.GetPosition();
    const bool inside = pos.x >= 0 && pos.y >= 0 && pos.x < client.x && pos.y < client.y;
    if (!inside || event.GetEventType() == wxEVT_LEAVE_WINDOW) return false;

    Update();
    const int size = current.GetSize();
    m_lastCursorSize = size;

    int ux = 0, uy = 0;
    CalcUnscrolledPosition(pos.x, pos.y, &ux, &uy);
    const int cellX = ux / 16;
    const int cellY = uy / 16;
    int cx = 0, cy = 0;
    CalcScrolledPosition(16 * cellX, 16 * cellY, &cx, &cy);

    wxClientDC dc(this);
    const Map& map = m_host->GetDocument().GetMap();
    const int tileset = map.GetTileset();
    const bool pencil = m_mode == edit::Tool::Pencil;
    const int misc = Sprites::kMiscSheet;
    if (size == 3 && pencil) {
        m_sprites->Blit(dc, cx - 16, cy - 16, misc, tileset, 18, 16, 48, 48);
    } else if (size == 4 && pencil) {
        m_sprites->Blit(dc, cx - 16, cy - 16, misc, tileset, 0, 64, 64, 64);
    } else {
        m_sprites->Blit(dc, cx - 1, cy - 1, misc, tileset, 0, 16, 18, 18);
    }

    if (current == codes::kEraser || current == codes::kNoUnit) {
        m_sprites->Blit(dc, pos.x, pos.y, misc, tileset, 48, 0, 32, 16);
    } else if ((!map.AllowPlacement(cellX, cellY, current, false) && pencil) ||
               (size > 1 && edit::RefusesTile(m_mode, current))) {
        m_sprites->Blit(dc, pos.x, pos.y, misc, tileset, 16, 0, 32, 16);
    } else {
        m_sprites->Blit(dc, pos.x, pos.y, misc, tileset, 0, 0, 16, 16);
    }
    return true;
}
