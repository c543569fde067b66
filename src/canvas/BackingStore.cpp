#include "canvas/BackingStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef __WXGTK3__
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

#if defined(BDS_CANVAS_CAIRO) && defined(__WXGTK__)
#include <cairo.h>
#include <wx/graphics.h>
#define BDS_STORE_CAIRO 1
#endif

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>
#include <wx/window.h>

namespace {

#ifdef BDS_STORE_CAIRO
cairo_t* CairoOf(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}
#endif

}  // namespace

void BackingStore::SurfaceRelease::operator()(_cairo_surface* surface) const {
#ifdef BDS_STORE_CAIRO
    cairo_surface_destroy(surface);
#else
    (void)surface;  // never made without cairo
#endif
}

void BackingStore::PrepareWindow(wxWindow* window) {
#ifdef __WXGTK3__
    using SetOverlay = void (*)(void*, int);
    // Looked up by name at run time, so a toolkit library that lacks the function only loses this
    // setting.
    static const auto setOverlay =
        reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    if (setOverlay && window->GetHandle()) setOverlay(window->GetHandle(), 0);
#else
    (void)window;
#endif
}

bool BackingStore::ScrollOnScreen(wxWindow* window, int dx, int dy) {
#ifdef __WXGTK3__
    GdkWindow* gdkWindow = window->GTKGetDrawingWindow();
    if (dx == 0 && dy == 0) return true;
    if (window->GetLayoutDirection() == wxLayout_RightToLeft || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow) ||
        !gdk_window_is_viewable(gdkWindow))
        return false;
    const wxSize client = window->GetClientSize();
    if (dx <= -client.x || dx >= client.x || dy <= -client.y || dy >= client.y) return false;
    // The window's place in the nearest window of the display's own.
    int x = 0, y = 0;
    GdkWindow* native = gdkWindow;
    while (!gdk_window_has_native(native)) {
        int px = 0, py = 0;
        gdk_window_get_position(native, &px, &py);
        x += px;
        y += py;
        native = gdk_window_get_parent(native);
        if (!native) return false;
    }
    const int scale = gdk_window_get_scale_factor(gdkWindow);
    Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(native));
    const Window xid = gdk_x11_window_get_xid(native);
    // What the window was still to repaint lies elsewhere after the copy:
    // it is repainted at both places.
    cairo_region_t* pending = gdk_window_get_update_area(gdkWindow);
    const int w = client.x - std::abs(dx), h = client.y - std::abs(dy);
    const int fromX = std::max(0, -dx), fromY = std::max(0, -dy);
    const int toX = std::max(0, dx), toY = std::max(0, dy);
    // Parts of the source the display cannot see come back as exposures,
    // which the toolkit turns into repaints.
    GC gc = XCreateGC(display, xid, 0, nullptr);
    XSetGraphicsExposures(display, gc, True);
    XCopyArea(display, xid, xid, gc, (x + fromX) * scale, (y + fromY) * scale, static_cast<unsigned>(w * scale),
              static_cast<unsigned>(h * scale), (x + toX) * scale, (y + toY) * scale);
    XFreeGC(display, gc);
    const cairo_rectangle_int_t all = {0, 0, client.x, client.y};
    cairo_region_t* stale = cairo_region_create_rectangle(&all);
    const cairo_rectangle_int_t moved = {toX, toY, w, h};
    cairo_region_subtract_rectangle(stale, &moved);
    if (pending) {
        cairo_region_union(stale, pending);
        cairo_region_translate(pending, dx, dy);
        cairo_region_union(stale, pending);
        cairo_region_destroy(pending);
    }
    gdk_window_invalidate_region(gdkWindow, stale, FALSE);
    cairo_region_destroy(stale);
    return true;
#else
    (void)window;
    (void)dx;
    (void)dy;
    return false;
#endif
}

BackingStore::~BackingStore() { Release(); }

void BackingStore::Create(wxDC& dc, int w, int h, int scale) {
    // Pixels that hold the new size and are not much larger are kept: a
    // scroll bar that comes or goes with a zoom step, or a resize back and
    // forth, allocates nothing.
    if (m_pixels && scale == m_scale && w <= m_capacityWidth && h <= m_capacityHeight &&
        static_cast<long long>(m_capacityWidth) * m_capacityHeight <= 2LL * w * h) {
        m_width = w;
        m_height = h;
        m_top = 0;
        return;
    }
    Release();
    m_top = 0;
    m_width = m_capacityWidth = w;
    m_height = m_capacityHeight = h;
    m_scale = scale;
#ifdef BDS_STORE_CAIRO
    // An image made for the paint's target: on X11 cairo puts it in memory
    // shared with the display server, which then copies from it without a
    // transfer.
    if (cairo_t* cr = CairoOf(dc)) {
        cairo_surface_t* surface = cairo_surface_create_similar_image(cairo_get_target(cr), CAIRO_FORMAT_RGB24, w, h);
        std::unique_ptr<_cairo_surface, SurfaceRelease> owned(surface);
        unsigned char* data =
            cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_data(surface) : nullptr;
        if (data && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
            cairo_image_surface_get_stride(surface) % 4 == 0) {
            m_pixels = reinterpret_cast<std::uint32_t*>(data);
            m_stride = cairo_image_surface_get_stride(surface) / 4;
            // One pixel of the context is `scale` pixels of the store.
            cairo_surface_set_device_scale(surface, scale, scale);
            m_surface = std::move(owned);
            return;
        }
    }
#else
    (void)dc;
#endif
    m_plain = render::Image(w, h);
    m_pixels = m_plain.px.data();
    m_stride = w;
}

void BackingStore::Release() {
    m_surface.reset();
    m_plain = render::Image();
    m_pixels = nullptr;
    m_stride = m_width = m_height = m_top = m_capacityWidth = m_capacityHeight = 0;
    m_writing = false;
    m_allStale = false;
}

// Flushing lets cairo finish with the surface before its memory is changed directly. Writers are
// not counted: the first one to end clears m_writing, so only one may live at a time. Shift opens
// its own, hence Follow must run outside any Writer.
void BackingStore::BeginWrite() {
#ifdef BDS_STORE_CAIRO
    if (m_surface && !m_writing) cairo_surface_flush(m_surface.get());
#endif
    m_writing = true;
}

void BackingStore::EndWrite() {
#ifdef BDS_STORE_CAIRO
    // Tells cairo that the memory changed behind its back, so that it does not draw from an older
    // cached copy.
    if (m_surface && m_writing) cairo_surface_mark_dirty(m_surface.get());
#endif
    m_writing = false;
}

BackingStore::Writer::Writer(BackingStore& store) : m_store(store) { m_store.BeginWrite(); }

BackingStore::Writer::~Writer() { m_store.EndWrite(); }

void BackingStore::Follow(wxDC& dc, int w, int h, long long originX, long long originY, int scale) {
    const wxRect all(0, 0, w, h);
    if (!m_pixels || m_width != w || m_height != h || m_scale != scale) {
        Create(dc, w, h, scale);
        Invalidate();
    } else if (m_allStale) {
        // Nothing to keep.
    } else if (originX != m_originX || originY != m_originY) {
        // The view scrolled: the pixels still in view move with it, the
        // strips that come into view are stale.
        const long long dx = originX - m_originX;
        const long long dy = originY - m_originY;
        // A move of a whole view or more leaves nothing to keep. The test also ensures that the
        // casts to int fit and that Shift gets offsets smaller than the size.
        if (dx <= -w || dx >= w || dy <= -h || dy >= h) {
            Invalidate();
        } else {
            const int sx = static_cast<int>(dx);
            const int sy = static_cast<int>(dy);
            // With w = 100 and the origin moving from 0 to 30, sx is 30: column 30 goes to column
            // 0, and columns 70 to 99 become stale.
            Shift(sx, sy);
            // Old stale areas travel with their pixels. This must precede the unions below, whose
            // strips are already in the new position.
            m_stale.Offset(-sx, -sy);
            m_stale.Intersect(all);
            if (sx > 0) m_stale.Union(wxRect(w - sx, 0, sx, h));
            if (sx < 0) m_stale.Union(wxRect(0, 0, -sx, h));
            if (sy > 0) m_stale.Union(wxRect(0, h - sy, w, sy));
            if (sy < 0) m_stale.Union(wxRect(0, 0, w, -sy));
        }
    }
    m_originX = originX;
    m_originY = originY;
}

void BackingStore::Shift(int dx, int dy) {
    // View row y now shows what row y + dy showed: the ring turns.
    m_top = ((m_top + dy) % m_height + m_height) % m_height;
    if (dx == 0) return;
    const Writer writer(*this);
    const int count = m_width - std::abs(dx);
    const int dstCol = std::max(0, -dx);
    const int srcCol = std::max(0, dx);
    for (int y = 0; y < m_height; ++y)
        std::memmove(Row(y) + dstCol, Row(y) + srcCol, sizeof(std::uint32_t) * static_cast<std::size_t>(count));
}

void BackingStore::Invalidate() {
    if (m_width <= 0 || m_height <= 0) return;
    m_stale = wxRegion(wxRect(0, 0, m_width, m_height));
    // Lets the next Follow skip the shift; MarkFresh clears it even when only a part became fresh.
    m_allStale = true;
}

void BackingStore::Invalidate(const wxRect& area, long long originX, long long originY) {
    if (m_width <= 0 || m_height <= 0) return;
    // Converts from the given view to the store's current position. With the store at 100 and the
    // view at 130, an area at x = 10 lands at 40, and the next Follow moves it back to 10. The
    // sums stay in long long until clipped, so distant origins cannot overflow an int.
    const long long x = area.x + (originX - m_originX);
    const long long y = area.y + (originY - m_originY);
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(x + area.width, m_width);
    const long long bottom = std::min<long long>(y + area.height, m_height);
    if (left < right && top < bottom)
        m_stale.Union(wxRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                             static_cast<int>(bottom - top)));
}

wxRegion BackingStore::StaleIn(const wxRect& box) const {
    // Intersect changes a region in place, so it works on a copy and m_stale stays whole.
    wxRegion part(m_stale);
    part.Intersect(box);
    return part;
}

void BackingStore::Show(wxDC& dc, const wxRect& box) {
    // The rows of the box above the ring's wrap and those below it, each
    // drawn from where they lie in the pixels (in the context's pixels).
    const int scale = std::max(1, m_scale);
    const int wrap = WrapRow() / scale;
    const int top = m_top / scale;
    const struct {
        int first, end, storeFirst;
    } bands[] = {{box.y, std::min(box.y + box.height, wrap), box.y + top},
                 {std::max(box.y, wrap), box.y + box.height, std::max(box.y, wrap) - wrap}};
#ifdef BDS_STORE_CAIRO
    cairo_t* cr = CairoOf(dc);
    if (m_surface && cr) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (const auto& band : bands) {
            if (band.first >= band.end) continue;
            cairo_set_source_surface(cr, m_surface.get(), 0, band.first - band.storeFirst);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, box.x, band.first, box.width, band.end - band.first);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        return;
    }
    if (m_surface) return;
#endif
    for (const auto& band : bands)
        if (band.first < band.end)
            Upload(dc, m_plain, box.x, band.storeFirst, box.width, band.end - band.first, box.x, band.first);
}

// Nothing is clipped here: the source rectangle must lie within the image.
void BackingStore::Upload(wxDC& dc, const render::Image& image, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    if (w <= 0 || h <= 0) return;
#ifdef BDS_STORE_CAIRO
    // The compositor's pixels (0xFFRRGGBB in native order) are cairo's RGB24
    // layout: the picture goes to the context as it is, without a bitmap.
    if (cairo_t* cr = CairoOf(dc)) {
        // Band by band, each band a picture of its own: cairo sends each
        // to the display server through a shared memory pool eight times
        // the size of the picture, which stays with the program.
        constexpr int kBand = 32;
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (int y = 0; y < h; y += kBand) {
            // The last band may be shorter: h = 70 gives bands of 32, 32 and 6 rows.
            const int rows = std::min(kBand, h - y);
            auto* first = const_cast<std::uint32_t*>(
                &image.px[static_cast<std::size_t>(srcY + y) * static_cast<std::size_t>(image.width) + srcX]);
            // The surface borrows the image's memory without copying it. The stride is that of the
            // full image, so a part narrower than the image still steps correctly from row to row.
            const std::unique_ptr<_cairo_surface, SurfaceRelease> surface(cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(first), CAIRO_FORMAT_RGB24, w, rows, 4 * image.width));
            cairo_set_source_surface(cr, surface.get(), dstX, dstY + y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, dstX, dstY + y, w, rows);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        return;
    }
#endif
    // The bitmap only grows, each side by itself: 200 x 50 asked for 100 x 80 becomes 200 x 80.
    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() < w || m_bitmap.GetHeight() < h)
        m_bitmap.Create(std::max(w, m_bitmap.IsOk() ? m_bitmap.GetWidth() : 0),
                        std::max(h, m_bitmap.IsOk() ? m_bitmap.GetHeight() : 0), 24);
    {
        // The pixel access has to end with this block, before the bitmap is selected into the
        // memory context below.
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
