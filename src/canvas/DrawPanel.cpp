#include "canvas/DrawPanel.h"

#include <map>
#include <vector>
#include <utility>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>

#include "app/FrameMain.h"
#include "model/Preferences.h"
#include "render/Art.h"
#include "render/Xpm.h"

// clang-format off
wxBEGIN_EVENT_TABLE(DrawPanel, wxScrolledWindow)
    EVT_PAINT(DrawPanel::EvPaint)
    EVT_MOUSE_EVENTS(DrawPanel::EvMouse)
    EVT_KILL_FOCUS(DrawPanel::EvFocus_Kill)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The sea-edge overlays: which neighbours must be land (+) or not land (-)
// for each overlay code, tested in this order, later ones drawn over earlier.
struct SeaEdge {
    int code;
    int need;    // bits of neighbours that must be land
    int forbid;  // bits of neighbours that must not be land
};
enum { N = 1, S = 2, W = 4, E = 8, NW = 16, NE = 32, SE = 64, SW = 128 };
const SeaEdge kSeaEdges[] = {
    {96, NW, N | W}, {95, NE, N | E}, {65, SE, S | W}, {66, SW, S | E},
    {125, W, 0},     {155, N, 0},     {126, E, 0},     {156, S, 0},
    {5, N | W, 0},   {6, N | E, 0},   {35, S | W, 0},  {36, S | E, 0},
};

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

// Decodes embedded XPM data into an RGB image. The core's decoder is many
// times faster than the toolkit's for sheets of this size, which matters for
// the time to the first painted window.
wxImage DecodeSheet(const char* const* xpm) {
    render::RgbaImage decoded;
    if (!xpm || !render::DecodeXpm(xpm, decoded) || decoded.width <= 0 || decoded.height <= 0) return wxImage();
    wxImage image(decoded.width, decoded.height, false);
    unsigned char* rgb = image.GetData();
    for (std::uint32_t p : decoded.px) {
        *rgb++ = static_cast<unsigned char>(p >> 16);
        *rgb++ = static_cast<unsigned char>(p >> 8);
        *rgb++ = static_cast<unsigned char>(p);
    }
    return image;
}

// For every 16 x 16 cell of a sheet (row by row), whether its mask leaves
// every pixel opaque. Such a cell is copied without the mask: the picture is
// the same and the copy is much cheaper.
std::vector<bool> OpaqueCells(const wxImage& mask) {
    const int columns = mask.GetWidth() / 16;
    const int rows = mask.GetHeight() / 16;
    std::vector<bool> opaque(static_cast<std::size_t>(columns) * rows, true);
    const unsigned char* rgb = mask.GetData();
    for (int y = 0; y < rows * 16; ++y) {
        for (int x = 0; x < columns * 16; ++x) {
            const unsigned char* p = rgb + 3 * (static_cast<std::size_t>(y) * mask.GetWidth() + x);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) opaque[static_cast<std::size_t>(y / 16) * columns + x / 16] = false;
        }
    }
    return opaque;
}

}  // namespace

DrawPanel::DrawPanel(wxWindow* parent, wxWindow* frame, int id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name),
      m_selection(-1, -1),
      m_frame(static_cast<FrameMain*>(frame)) {
    // Images shared by several tilesets are decoded once and share a bitmap.
    struct Decoded {
        wxBitmap bitmap;
        std::vector<bool> opaque;
    };
    std::map<std::pair<const char* const*, const char* const*>, Decoded> decoded;
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        for (int tileset = 0; tileset < kTilesets; ++tileset) {
            const char* const* imageXpm = art::SheetImageXpm(sheet, tileset);
            const char* const* maskXpm = art::SheetMaskXpm(sheet, tileset);
            auto key = std::make_pair(imageXpm, maskXpm);
            auto found = decoded.find(key);
            if (found == decoded.end()) {
                wxImage image = DecodeSheet(imageXpm);
                const wxImage mask = DecodeSheet(maskXpm);
                Decoded entry;
                if (image.IsOk() && mask.IsOk() && mask.GetSize() == image.GetSize()) {
                    entry.opaque = OpaqueCells(mask);
                    // Pure white in the mask is transparent, everything else opaque.
                    image.SetMaskFromImage(mask, 255, 255, 255);
                }
                entry.bitmap = image.IsOk() ? wxBitmap(image, -1) : wxBitmap(1, 1);
                found = decoded.emplace(key, entry).first;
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

int DrawPanel::SourceTileset(int tileset) { return tileset >= 0 && tileset < kTilesets ? tileset : 0; }

bool DrawPanel::BlitSprite(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h) {
    if (sheet < 0 || sheet >= kSheets) return false;
    tileset = SourceTileset(tileset);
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
    if (!tile.Drawable()) return true;
    const int sheet = tile.GetSpritesheet();
    const int srcX = 16 * tile.GetDrawX();
    const int srcY = 16 * tile.GetDrawY();
    if (tile.DoubleHeight()) {
        BlitSprite(dc, x, y - 16, sheet, tileset, srcX, srcY, 16, 32);
    } else {
        BlitSprite(dc, x, y, sheet, tileset, srcX, srcY, 16, 16);
    }

    if (seaEdges && tile == 60) {
        const Map& map = inSelection ? m_selection : m_frame->m_map;
        const int cx = inSelection ? x / 16 - m_selectionX : x / 16;
        const int cy = inSelection ? y / 16 - m_selectionY : y / 16;
        auto land = [&map](int nx, int ny) { return map.GetBackground(nx, ny).IsLand(); };
        int around = 0;
        if (land(cx, cy - 1)) around |= N;
        if (land(cx, cy + 1)) around |= S;
        if (land(cx - 1, cy)) around |= W;
        if (land(cx + 1, cy)) around |= E;
        if (land(cx - 1, cy - 1)) around |= NW;
        if (land(cx + 1, cy - 1)) around |= NE;
        if (land(cx + 1, cy + 1)) around |= SE;
        if (land(cx - 1, cy + 1)) around |= SW;
        if (around != 0) {
            for (const SeaEdge& edge : kSeaEdges) {
                if ((around & edge.need) == edge.need && (around & edge.forbid) == 0) {
                    const Element overlay(edge.code);
                    BlitSprite(dc, x, y, 0, tileset, 16 * overlay.GetDrawX(), 16 * overlay.GetDrawY(), 16, 16);
                }
            }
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

        if (m_selectionExists) {
            const wxRect near(ux - 16, uy - 16, rect.width + 32, rect.height + 32);
            for (int i = 0; i < m_selectionWidth; ++i) {
                for (int j = 0; j < m_selectionHeight; ++j) {
                    const wxPoint at(16 * (m_selectionX + i), 16 * (m_selectionY + j));
                    if (!near.Contains(at)) continue;
                    DrawElement(dc, at.x, at.y, tileset, m_selection.GetBackgroundDraw(i, j), true, true);
                    DrawElement(dc, at.x, at.y, tileset, m_selection.GetForeground(i, j), false, false);
                }
            }
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(wxColour("BLACK"), 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(16 * m_selectionX, 16 * m_selectionY, 16 * m_selectionWidth, 16 * m_selectionHeight);
        }
    }
}

bool DrawPanel::RefreshSelection(int border) {
    int wx = 0, wy = 0;
    CalcScrolledPosition(16 * (m_selectionX - border), 16 * (m_selectionY - border), &wx, &wy);
    const wxRect area(wx, wy, 16 * (m_selectionWidth + 2 * border), 16 * (m_selectionHeight + 2 * border));
    Refresh(true, &area);
    return true;
}

void DrawPanel::EvFocus_Kill(wxFocusEvent&) {
    if (!m_dragActive) return;
    m_dragActive = false;
    for (const Point<int>& cell : m_preview) {
        int wx = 0, wy = 0;
        CalcScrolledPosition(16 * cell.x, 16 * cell.y - 16, &wx, &wy);
        const wxRect strip(wx, wy, 16, 32);
        Refresh(true, &strip);
    }
    Update();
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
