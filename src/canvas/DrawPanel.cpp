#include "canvas/DrawPanel.h"

#include <algorithm>
#include <map>
#include <vector>
#include <utility>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/utils.h>

#include "app/FrameMain.h"
#include "model/Preferences.h"
#include "render/Compositor.h"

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

// A decoded sheet as a toolkit image with its mask: the sheet's transparent
// pixels (pure white in its mask image) become the mask.
wxImage ToMaskedImage(const render::Sheet& sheet) {
    if (sheet.width <= 0 || sheet.height <= 0) return wxImage();
    wxImage image(sheet.width, sheet.height, false);
    wxImage mask(sheet.width, sheet.height, false);
    unsigned char* rgb = image.GetData();
    unsigned char* m = mask.GetData();
    for (std::uint32_t p : sheet.px) {
        *rgb++ = static_cast<unsigned char>(p >> 16);
        *rgb++ = static_cast<unsigned char>(p >> 8);
        *rgb++ = static_cast<unsigned char>(p);
        const unsigned char level = (p >> 24) == 0 ? 255 : 0;
        *m++ = level;
        *m++ = level;
        *m++ = level;
    }
    image.SetMaskFromImage(mask, 255, 255, 255);
    return image;
}

// For every 16 x 16 cell of a sheet (row by row), whether every pixel is
// opaque. Such a cell is copied without the mask: the picture is the same
// and the copy is much cheaper.
std::vector<bool> OpaqueCells(const render::Sheet& sheet) {
    const int columns = sheet.width / 16;
    const int rows = sheet.height / 16;
    std::vector<bool> opaque(static_cast<std::size_t>(columns) * rows, true);
    for (int y = 0; y < rows * 16; ++y)
        for (int x = 0; x < columns * 16; ++x)
            if (!sheet.Opaque(x, y)) opaque[static_cast<std::size_t>(y / 16) * columns + x / 16] = false;
    return opaque;
}

}  // namespace

DrawPanel::DrawPanel(wxWindow* parent, wxWindow* frame, int id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name),
      m_selection(static_cast<FrameMain*>(frame)->m_map,
                  {[this] { m_frame->AddUndoPoint(); },
                   // Stamping a copy keeps the map's other HQs and labs while
                   // Shift is down.
                   [] { return wxGetMouseState().ShiftDown(); }}),
      m_frame(static_cast<FrameMain*>(frame)) {
    // Sheets shared by several tilesets share one bitmap.
    struct Converted {
        wxBitmap bitmap;
        std::vector<bool> opaque;
    };
    std::map<const render::Sheet*, Converted> converted;
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        for (int tileset = 0; tileset < kTilesets; ++tileset) {
            const render::Sheet& source = render::GetSheet(sheet, tileset);
            auto found = converted.find(&source);
            if (found == converted.end()) {
                const wxImage image = ToMaskedImage(source);
                Converted entry;
                entry.opaque = OpaqueCells(source);
                entry.bitmap = image.IsOk() ? wxBitmap(image, -1) : wxBitmap(1, 1);
                found = converted.emplace(&source, entry).first;
            }
            m_sprites[sheet][tileset].SelectObject(found->second.bitmap);
            m_spriteSize[sheet][tileset] = found->second.bitmap.GetSize();
            m_opaqueCells[sheet][tileset] = found->second.opaque;
        }
    }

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

DrawPanel::~DrawPanel() {
    for (auto& sheet : m_sprites)
        for (auto& source : sheet) source.SelectObject(wxNullBitmap);
}

bool DrawPanel::BlitSprite(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h) {
    if (sheet < 0 || sheet >= kSheets) return false;
    tileset = render::DrawTileset(tileset);
    const wxSize& size = m_spriteSize[sheet][tileset];
    // A sprite position outside its sheet has no picture.
    if (srcX < 0 || srcY < 0 || srcX + w > size.x || srcY + h > size.y) return false;
    return dc.Blit(x, y, w, h, &m_sprites[sheet][tileset], srcX, srcY, wxCOPY,
                   !IsOpaque(sheet, tileset, srcX, srcY, w, h));
}

bool DrawPanel::IsOpaque(int sheet, int tileset, int srcX, int srcY, int w, int h) const {
    const std::vector<bool>& opaque = m_opaqueCells[sheet][tileset];
    if (opaque.empty() || srcX % 16 || srcY % 16 || w % 16 || h % 16) return false;
    const int columns = m_spriteSize[sheet][tileset].x / 16;
    for (int cy = srcY / 16; cy < (srcY + h) / 16; ++cy)
        for (int cx = srcX / 16; cx < (srcX + w) / 16; ++cx)
            if (!opaque[static_cast<std::size_t>(cy) * columns + cx]) return false;
    return true;
}

bool DrawPanel::DrawElement(wxDC& dc, int x, int y, int tileset, Element tile, bool seaEdges, bool inSelection) {
    render::SpriteRect sprite;
    if (!render::FindSprite(tile, sprite)) return true;
    BlitSprite(dc, x, y + sprite.offsetY, sprite.sheet, tileset, sprite.x, sprite.y, sprite.width, sprite.height);

    if (seaEdges && tile == 60) {
        const Map& map = inSelection ? m_selection.GetFloating() : m_frame->m_map;
        const int cx = inSelection ? x / 16 - m_selection.GetX() : x / 16;
        const int cy = inSelection ? y / 16 - m_selection.GetY() : y / 16;
        int overlays[12];
        const int count = render::SeaEdgeOverlays(map, cx, cy, overlays);
        for (int i = 0; i < count; ++i) {
            const Element overlay(overlays[i]);
            BlitSprite(dc, x, y, 0, tileset, 16 * overlay.GetDrawX(), 16 * overlay.GetDrawY(), 16, 16);
        }
    }
    return true;
}

bool DrawPanel::DrawMap(wxDC& dc) {
    const Map& map = m_frame->m_map;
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
    DoPrepareDC(dc);
    const int tileset = m_frame->m_map.GetTileset();
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
        const wxRect rect = it.GetRect();
        int ux = 0, uy = 0;
        CalcUnscrolledPosition(rect.x, rect.y, &ux, &uy);
        dc.DestroyClippingRegion();
        dc.SetClippingRegion(ux, uy, rect.width, rect.height);
        DrawMap(dc);

        if (m_selection.Exists()) {
            const Map& floating = m_selection.GetFloating();
            const int sx = m_selection.GetX();
            const int sy = m_selection.GetY();
            const int width = m_selection.GetWidth();
            const int height = m_selection.GetHeight();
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
    int wx = 0, wy = 0;
    CalcScrolledPosition(16 * (m_selection.GetX() - border), 16 * (m_selection.GetY() - border), &wx, &wy);
    const wxRect area(wx, wy, 16 * (m_selection.GetWidth() + 2 * border), 16 * (m_selection.GetHeight() + 2 * border));
    Refresh(true, &area);
    return true;
}

void DrawPanel::RefreshSelectionChanges() {
    // Rectangles are clipped to the visible area first, so that the
    // rectangle of a whole large map does not overflow window coordinates.
    int vx = 0, vy = 0;
    CalcUnscrolledPosition(0, 0, &vx, &vy);
    const wxSize client = GetClientSize();
    for (const edit::CellRect& cells : m_selection.TakeChanged()) {
        const long long left = std::max<long long>(16LL * cells.x, vx);
        const long long top = std::max<long long>(16LL * cells.y, vy);
        const long long right = std::min<long long>(16LL * (static_cast<long long>(cells.x) + cells.width), vx + client.x);
        const long long bottom =
            std::min<long long>(16LL * (static_cast<long long>(cells.y) + cells.height), vy + client.y);
        if (left >= right || top >= bottom) continue;
        int wx = 0, wy = 0;
        CalcScrolledPosition(static_cast<int>(left), static_cast<int>(top), &wx, &wy);
        const wxRect area(wx, wy, static_cast<int>(right - left), static_cast<int>(bottom - top));
        Refresh(true, &area);
    }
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
    const int tileset = m_frame->m_map.GetTileset();
    if (size == 3 && m_mode == 21) {
        BlitSprite(dc, cx - 16, cy - 16, kMiscSheet, tileset, 18, 16, 48, 48);
    } else if (size == 4 && m_mode == 21) {
        BlitSprite(dc, cx - 16, cy - 16, kMiscSheet, tileset, 0, 64, 64, 64);
    } else {
        BlitSprite(dc, cx - 1, cy - 1, kMiscSheet, tileset, 0, 16, 18, 18);
    }

    if (current == Element::kEraser || current == Element::kNoUnit) {
        BlitSprite(dc, pos.x, pos.y, kMiscSheet, tileset, 48, 0, 32, 16);
    } else if ((!m_frame->m_map.AllowPlacement(cellX, cellY, current, false) && m_mode == 21) ||
               (size > 1 && m_mode >= 22 && m_mode <= 25)) {
        BlitSprite(dc, pos.x, pos.y, kMiscSheet, tileset, 16, 0, 32, 16);
    } else {
        BlitSprite(dc, pos.x, pos.y, kMiscSheet, tileset, 0, 0, 16, 16);
    }
    return true;
}
