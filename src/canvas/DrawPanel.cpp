#include "canvas/DrawPanel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
#include <cairo.h>
#include <wx/graphics.h>
#endif

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/rawbmp.h>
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

// The tool keys of the canvas: single letters without modifiers.
bool ToolOfKey(const wxKeyEvent& event, edit::Tool& tool) {
    if (event.HasAnyModifiers()) return false;
    switch (event.GetKeyCode()) {
        case 'P': tool = edit::Tool::Pencil; return true;
        case 'L': tool = edit::Tool::Line; return true;
        case 'R': tool = edit::Tool::Square; return true;
        case 'F': tool = edit::Tool::FilledSquare; return true;
        case 'B': tool = edit::Tool::PaintBucket; return true;
        case 'S': tool = edit::Tool::Selection; return true;
        default: return false;
    }
}

}  // namespace

// A modal dialog (a message, a file chooser, a menu command's dialog) lies
// over the canvas while it is shown, and the pointer may be anywhere after
// it closes.
class DrawPanel::DialogHook : public wxModalDialogHook {
public:
    explicit DialogHook(DrawPanel& canvas) : m_canvas(canvas) { Register(); }

protected:
    int Enter(wxDialog*) override {
        m_canvas.PointerGone();
        return wxID_NONE;  // the dialog is shown as usual
    }
    void Exit(wxDialog*) override { m_canvas.PointerGone(); }

private:
    DrawPanel& m_canvas;
};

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
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (m_host) m_host->ViewChanged();
    });
    m_dialogHook = std::make_unique<DialogHook>(*this);
    // While the canvas has the focus, single keys choose the tools.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        edit::Tool tool = edit::Tool::Pencil;
        if (m_host && !m_dragActive && ToolOfKey(event, tool)) {
            SetMode(tool);
        } else {
            event.Skip();
        }
    });
}

DrawPanel::~DrawPanel() { ReleaseStore(); }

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
    wxRect area(cx, cy, cw, ch);
    if (cw <= 0 || ch <= 0) area = wxRect(0, 0, 16 * map.GetWidth(), 16 * map.GetHeight());
    // Pieces of at most 128 x 64 cells keep the buffer small however large
    // the area.
    constexpr int kPieceWidth = 16 * 128;
    constexpr int kPieceHeight = 16 * 64;
    const int left = std::max(0, area.x - area.x % 16);
    const int top = std::max(0, area.y - area.y % 16);
    for (int y = top; y < area.GetBottom() + 1; y += kPieceHeight) {
        for (int x = left; x < area.GetRight() + 1; x += kPieceWidth) {
            const wxRect piece = wxRect(x, y, kPieceWidth, kPieceHeight).Intersect(area);
            if (!piece.IsEmpty()) PaintArea(dc, piece);
        }
    }
    return true;
}

wxRect DrawPanel::ComposeArea(const wxRect& area) {
    const Map& map = m_host->GetDocument().GetMap();
    const int firstX = std::max(0, area.x / 16);
    const int endX = std::min(map.GetWidth(), area.GetRight() / 16 + 1);
    const int firstY = std::max(0, area.y / 16);
    // One row more: the tall pictures of the row below reach into the area.
    const int endY = std::min(map.GetHeight(), area.GetBottom() / 16 + 2);
    if (firstX >= endX || firstY >= endY) return wxRect();

    // Cell (x, y) lies at pixel (16 (x - firstX), 16 (y - firstY)) of the buffer.
    const int width = 16 * (endX - firstX);
    const int height = 16 * (endY - firstY);
    m_composed.width = width;
    m_composed.height = height;
    m_composed.px.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    const int tileset = map.GetTileset();
    render::DrawCells(m_composed, map, tileset, firstX, firstY, endX, endY, -firstX, -firstY);

    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    if (selection.Exists()) {
        // Only the cells in the area are visited: a selection may cover a
        // whole large map.
        const Map& floating = selection.GetFloating();
        const int sx = selection.GetX();
        const int sy = selection.GetY();
        const int firstI = std::max(0, firstX - sx);
        const int endI = std::min(selection.GetWidth(), endX - sx);
        const int firstJ = std::max(0, firstY - sy);
        const int endJ = std::min(selection.GetHeight(), endY - sy);
        render::DrawCells(m_composed, floating, tileset, firstI, firstJ, endI, endJ, sx - firstX, sy - firstY);
    }
    return wxRect(16 * firstX, 16 * firstY, width, height);
}

void DrawPanel::FillStore(const wxRect& area, std::uint32_t colour) {
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        std::uint32_t* row = m_storePixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_storeStride);
        std::fill(row + area.x, row + area.x + area.width, colour);
    }
}

void DrawPanel::ComposeIntoStore(const wxRect& area, int vx, int vy) {
    // Drawn straight into the store, clipped to the area: the same pixels as
    // composing the cells under it apart and copying them.
    FillStore(area, 0xFF000000u);
    const Map& map = m_host->GetDocument().GetMap();
    const int left = area.x + vx;  // unscrolled pixel of the area's corner
    const int top = area.y + vy;
    const int firstX = std::max(0, left / 16);
    const int endX = std::min(map.GetWidth(), (left + area.width - 1) / 16 + 1);
    const int firstY = std::max(0, top / 16);
    // One row more: the tall pictures of the row below reach into the area.
    const int endY = std::min(map.GetHeight(), (top + area.height - 1) / 16 + 2);
    if (firstX >= endX || firstY >= endY) return;
    const render::PixelView view{
        m_storePixels + static_cast<std::size_t>(area.y) * static_cast<std::size_t>(m_storeStride) + area.x, area.width,
        area.height, static_cast<std::size_t>(m_storeStride)};
    const int tileset = map.GetTileset();
    render::DrawCellsAt(view, map, tileset, firstX, firstY, endX, endY, -left, -top);

    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    if (selection.Exists()) {
        // Only the cells in the area are visited: a selection may cover a
        // whole large map.
        const Map& floating = selection.GetFloating();
        const int sx = selection.GetX();
        const int sy = selection.GetY();
        const int firstI = std::max(0, firstX - sx);
        const int endI = std::min(selection.GetWidth(), endX - sx);
        const int firstJ = std::max(0, firstY - sy);
        const int endJ = std::min(selection.GetHeight(), endY - sy);
        render::DrawCellsAt(view, floating, tileset, firstI, firstJ, endI, endJ, 16 * sx - left, 16 * sy - top);
    }
}

void DrawPanel::PaintArea(wxDC& dc, const wxRect& area) {
    // One blit of the part of the area that the map covers.
    const wxRect composed = ComposeArea(area);
    const wxRect shown = composed.Intersect(area);
    if (composed.IsEmpty() || shown.IsEmpty()) return;
    DrawImage(dc, m_composed, shown.x - composed.x, shown.y - composed.y, shown.width, shown.height, shown.x, shown.y);
}

void DrawPanel::DrawImage(wxDC& dc, const render::Image& image, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    if (w <= 0 || h <= 0) return;
#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
    // The compositor's pixels (0xFFRRGGBB in native order) are cairo's RGB24
    // layout: the picture goes to the context as it is, without a bitmap.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr) {
        // Band by band, each band a picture of its own: cairo sends each
        // to the display server through a shared memory pool eight times
        // the size of the picture, which stays with the program.
        constexpr int kBand = 32;
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (int y = 0; y < h; y += kBand) {
            const int rows = std::min(kBand, h - y);
            auto* first = const_cast<std::uint32_t*>(
                &image.px[static_cast<std::size_t>(srcY + y) * static_cast<std::size_t>(image.width) + srcX]);
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(first), CAIRO_FORMAT_RGB24, w, rows, 4 * image.width);
            cairo_set_source_surface(cr, surface, dstX, dstY + y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, dstX, dstY + y, w, rows);
            cairo_fill(cr);
            cairo_surface_destroy(surface);
        }
        cairo_restore(cr);
        return;
    }
#endif
    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() < w || m_bitmap.GetHeight() < h)
        m_bitmap.Create(std::max(w, m_bitmap.IsOk() ? m_bitmap.GetWidth() : 0),
                        std::max(h, m_bitmap.IsOk() ? m_bitmap.GetHeight() : 0), 24);
    {
        wxNativePixelData data(m_bitmap);
        if (!data) return;
        wxNativePixelData::Iterator row(data);
        for (int y = 0; y < h; ++y) {
            wxNativePixelData::Iterator p = row;
            const std::uint32_t* src =
                &image.px[static_cast<std::size_t>(srcY + y) * static_cast<std::size_t>(image.width) + srcX];
            for (int x = 0; x < w; ++x, ++p) {
                const std::uint32_t c = src[x];
                p.Red() = static_cast<unsigned char>(c >> 16);
                p.Green() = static_cast<unsigned char>(c >> 8);
                p.Blue() = static_cast<unsigned char>(c);
            }
            row.OffsetY(data, 1);
        }
    }
    wxMemoryDC source(m_bitmap);
    dc.Blit(dstX, dstY, w, h, &source, 0, 0);
}

void DrawPanel::Refresh(bool eraseBackground, const wxRect* rect) {
    if (m_storeWidth > 0 && m_storeHeight > 0) {
        const wxRect all(0, 0, m_storeWidth, m_storeHeight);
        if (!rect) {
            m_stale = wxRegion(all);
        } else {
            // The store may lie elsewhere than the view until the next paint.
            int vx = 0, vy = 0;
            CalcUnscrolledPosition(0, 0, &vx, &vy);
            const long long x = rect->x + (vx - m_storeX);
            const long long y = rect->y + (vy - m_storeY);
            const long long left = std::max<long long>(x, 0);
            const long long top = std::max<long long>(y, 0);
            const long long right = std::min<long long>(x + rect->width, all.width);
            const long long bottom = std::min<long long>(y + rect->height, all.height);
            if (left < right && top < bottom)
                m_stale.Union(wxRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                     static_cast<int>(bottom - top)));
        }
    }
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void DrawPanel::Repaint(const wxRect& area) { wxScrolledWindow::Refresh(true, &area); }

#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
namespace {
cairo_t* CairoOf(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}
}  // namespace
#endif

void DrawPanel::CreateStore(wxDC& dc, int w, int h) {
    ReleaseStore();
    m_storeWidth = w;
    m_storeHeight = h;
#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
    // An image made for the paint's target: on X11 cairo puts it in memory
    // shared with the display server, which then copies from it without a
    // transfer.
    if (cairo_t* cr = CairoOf(dc)) {
        cairo_surface_t* surface = cairo_surface_create_similar_image(cairo_get_target(cr), CAIRO_FORMAT_RGB24, w, h);
        unsigned char* data =
            cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_data(surface) : nullptr;
        if (data && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
            cairo_image_surface_get_stride(surface) % 4 == 0) {
            m_storeSurface = surface;
            m_storePixels = reinterpret_cast<std::uint32_t*>(data);
            m_storeStride = cairo_image_surface_get_stride(surface) / 4;
            return;
        }
        cairo_surface_destroy(surface);
    }
#else
    (void)dc;
#endif
    m_store = render::Image(w, h);
    m_storePixels = m_store.px.data();
    m_storeStride = w;
}

void DrawPanel::ReleaseStore() {
#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
    if (m_storeSurface) cairo_surface_destroy(static_cast<cairo_surface_t*>(m_storeSurface));
#endif
    m_storeSurface = nullptr;
    m_store = render::Image();
    m_storePixels = nullptr;
    m_storeStride = m_storeWidth = m_storeHeight = 0;
}

void DrawPanel::ShowStore(wxDC& dc, const wxRect& box) {
#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
    cairo_t* cr = CairoOf(dc);
    if (m_storeSurface && cr) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(m_storeSurface), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    if (m_storeSurface) return;
#endif
    DrawImage(dc, m_store, box.x, box.y, box.width, box.height, box.x, box.y);
}

void DrawPanel::BeginStoreWrite() {
#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
    // The display server may still be reading the pixels of the last paint.
    if (m_storeSurface && !m_storeWriting) cairo_surface_flush(static_cast<cairo_surface_t*>(m_storeSurface));
#endif
    m_storeWriting = true;
}

void DrawPanel::EndStoreWrite() {
#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
    if (m_storeSurface && m_storeWriting) cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_storeSurface));
#endif
    m_storeWriting = false;
}

void DrawPanel::UpdateStore(wxDC& dc, const wxRect& box) {
    const wxSize client = GetClientSize();
    int vx = 0, vy = 0;
    CalcUnscrolledPosition(0, 0, &vx, &vy);
    const int w = client.x;
    const int h = client.y;
    const wxRect all(0, 0, w, h);
    if (w <= 0 || h <= 0) return;
    if (!m_storePixels || m_storeWidth != w || m_storeHeight != h) {
        CreateStore(dc, w, h);
        m_stale = wxRegion(all);
    } else if (vx != m_storeX || vy != m_storeY) {
        // The view scrolled: the pixels still in view move with it, the
        // strips that come into view are composed.
        const long long dx = vx - m_storeX;
        const long long dy = vy - m_storeY;
        if (dx <= -w || dx >= w || dy <= -h || dy >= h) {
            m_stale = wxRegion(all);
        } else {
            BeginStoreWrite();
            const int sx = static_cast<int>(dx);
            const int sy = static_cast<int>(dy);
            const int count = w - std::abs(sx);
            const int dstCol = std::max(0, -sx);
            const int srcCol = std::max(0, sx);
            const auto row = [&](int y) {
                const int from = y + sy;
                if (from < 0 || from >= h) return;
                std::uint32_t* base = m_storePixels;
                const std::size_t stride = static_cast<std::size_t>(m_storeStride);
                std::memmove(base + static_cast<std::size_t>(y) * stride + dstCol,
                             base + static_cast<std::size_t>(from) * stride + srcCol, sizeof(std::uint32_t) * count);
            };
            if (sy > 0) {
                for (int y = 0; y < h; ++y) row(y);
            } else {
                for (int y = h - 1; y >= 0; --y) row(y);
            }
            m_stale.Offset(-sx, -sy);
            m_stale.Intersect(all);
            if (sx > 0) m_stale.Union(wxRect(w - sx, 0, sx, h));
            if (sx < 0) m_stale.Union(wxRect(0, 0, -sx, h));
            if (sy > 0) m_stale.Union(wxRect(0, h - sy, w, sy));
            if (sy < 0) m_stale.Union(wxRect(0, 0, w, -sy));
        }
    }
    m_storeX = vx;
    m_storeY = vy;

    wxRegion todo(m_stale);
    todo.Intersect(box);
    if (todo.IsEmpty()) {
        EndStoreWrite();
        return;
    }
    BeginStoreWrite();
    const wxColour background = GetBackgroundColour();
    const std::uint32_t fill = 0xFF000000u | (static_cast<std::uint32_t>(background.Red()) << 16) |
                               (static_cast<std::uint32_t>(background.Green()) << 8) | background.Blue();
    // The map's picture in store pixels; around it the background shows.
    const Map& map = m_host->GetDocument().GetMap();
    const wxRect picture(static_cast<int>(-vx), static_cast<int>(-vy), 16 * map.GetWidth(), 16 * map.GetHeight());
    for (wxRegionIterator it(todo); it; ++it) {
        const wxRect part = it.GetRect();
        FillStore(part, fill);
        const wxRect inside = part.Intersect(picture);
        if (!inside.IsEmpty()) ComposeIntoStore(inside, vx, vy);
    }
    m_stale.Subtract(todo);
    EndStoreWrite();
}

namespace {

// The mirror axes of a mode of symmetric drawing, over the map on the
// screen only (screenshots are drawn from the map): two pixels wide, astride
// the line between the halves, which on an odd side runs through the middle
// of the middle column or row.
void DrawAxes(wxDC& dc, const doc::Document& document) {
    const edit::Symmetry mode = document.GetSymmetry();
    if (mode == edit::Symmetry::None) return;
    const Map& map = document.GetMap();
    const int width = 16 * map.GetWidth();
    const int height = 16 * map.GetHeight();
    const bool vertical = mode == edit::Symmetry::LeftRight || mode == edit::Symmetry::FourWays;
    const bool horizontal = mode == edit::Symmetry::TopBottom || mode == edit::Symmetry::FourWays;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 255)));
    if (vertical) dc.DrawRectangle(width / 2 - 1, 0, 2, height);
    if (horizontal) dc.DrawRectangle(0, height / 2 - 1, width, 2);
    if (mode == edit::Symmetry::Point) {
        // The centre of the half turn: a small cross.
        dc.DrawRectangle(width / 2 - 1, height / 2 - 24, 2, 48);
        dc.DrawRectangle(width / 2 - 24, height / 2 - 1, 48, 2);
    }
}

}  // namespace

void DrawPanel::EvPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!m_host) return;
    // The box around everything to repaint, brought up to date in the
    // backing store and drawn from it in one blit; the paint's own clipping
    // keeps the pixels outside the region.
    const wxSize client = GetClientSize();
    const wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(client));
    if (box.IsEmpty()) return;
    UpdateStore(dc, box);
    ShowStore(dc, box);

    DoPrepareDC(dc);
    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    if (selection.Exists()) DrawOutline(dc, 16 * selection.GetX(), 16 * selection.GetY(), GetSelectionArea());
    DrawAxes(dc, m_host->GetDocument());
}

void DrawPanel::DrawOutline(wxDC& dc, int x, int y, const Rect& cells) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour("BLACK"), 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(x, y, 16 * cells.width, 16 * cells.height);
}

bool DrawPanel::RefreshSelection(int border) {
    if (!m_host) return false;
    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    RefreshCells({{selection.GetX() - border, selection.GetY() - border, selection.GetWidth() + 2 * border,
                   selection.GetHeight() + 2 * border}});
    return true;
}

void DrawPanel::RefreshCells(const std::vector<Rect>& cells) {
    for (const Rect& rect : cells) {
        wxRect area;
        if (VisibleArea(rect, area)) Refresh(true, &area);
    }
}

bool DrawPanel::VisibleArea(const Rect& cells, wxRect& area) const {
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

void DrawPanel::PointerGone() {
    if (m_host) m_host->ClearPointerCell();
}

void DrawPanel::EvFocus_Kill(wxFocusEvent& event) {
    PointerGone();
    event.Skip();
    if (!m_dragActive) return;
    m_dragActive = false;
    for (const Point<int>& cell : m_preview) InvalidateStrip(cell);
    Update();
}

void DrawPanel::InvalidateStrip(const Point<int>& cell) {
    // The cell and the cell above it, which a double-height sprite reaches.
    int wx = 0, wy = 0;
    CalcScrolledPosition(16 * cell.x, 16 * cell.y - 16, &wx, &wy);
    Repaint(wxRect(wx, wy, 16, 32));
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
    Repaint(area);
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

void DrawPanel::ScrollWindow(int dx, int dy, const wxRect* rect) {
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
    // The scroll position is stored after this call returns; the host hears
    // of the new view once it is.
    CallAfter([this] {
        if (m_host) m_host->ViewChanged();
    });
}
