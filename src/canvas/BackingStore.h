#pragma once
// The canvas's picture of its view, kept between paints, and the upload of
// composed pictures to a drawing context. Where the toolkit draws through
// cairo the store's pixels lie in a cairo image that the display server
// reads directly; elsewhere in a plain picture shown through a bitmap. Every
// toolkit-dependent branch of the canvas's drawing lives in this unit.

#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/region.h>

#include "render/Compositor.h"

class wxWindow;
struct _cairo_surface;  // cairo's picture, owned through a handle below

class BackingStore {
public:
    BackingStore() = default;
    ~BackingStore();
    BackingStore(const BackingStore&) = delete;
    BackingStore& operator=(const BackingStore&) = delete;

    // Makes the window's scroll bars take room of their own beside the view
    // instead of lying over it: the window fitting reserves that room, and
    // pixels under an overlaid bar would be covered by no paint.
    static void PrepareWindow(wxWindow* window);
    // Moves the pixels the window shows by (dx, dy) on the display itself,
    // as a scroll does, and has the window repaint the strips that came
    // into view, any part the display could not copy and any repaint still
    // pending, at both places. False, with nothing done, where the display
    // cannot copy a window's pixels: the caller then repaints it all.
    static bool ScrollOnScreen(wxWindow* window, int dx, int dy);

    // Brings the store to a view of w x h pixels whose top-left lies at
    // (originX, originY) of the whole picture: a store of another size is
    // all stale (its pixels kept when they hold it); a moved origin moves the pixels still in view
    // and makes the strips that came into view stale. `dc` is the paint's
    // context, whose target the store is made for; `scale` store pixels make
    // one of its pixels (a screen with a scale factor).
    void Follow(wxDC& dc, int w, int h, long long originX, long long originY, int scale = 1);
    bool Exists() const { return m_pixels != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Marks everything stale, or the rectangle `area` of the view whose
    // top-left lies at (originX, originY) (the store may still lie elsewhere
    // until the next Follow).
    void Invalidate();
    void Invalidate(const wxRect& area, long long originX, long long originY);
    // The stale part of `box` (store pixels), and marking a part fresh.
    wxRegion StaleIn(const wxRect& box) const;
    void MarkFresh(const wxRegion& part) {
        m_stale.Subtract(part);
        m_allStale = false;
    }

    // A row of pixels of the view, 0xFFRRGGBB; written only while a Writer
    // lives. The rows lie in a ring: a vertical scroll turns it instead of
    // moving the pixels. Rows from y up to WrapRow() (exclusive), or from
    // WrapRow() on, lie Stride() pixels apart.
    std::uint32_t* Row(int y) {
        const int at = y < m_height - m_top ? y + m_top : y - (m_height - m_top);
        return m_pixels + static_cast<std::size_t>(at) * static_cast<std::size_t>(m_stride);
    }
    int Stride() const { return m_stride; }
    int WrapRow() const { return m_height - m_top; }
    // Around every change of the store's pixels: the display server may still
    // be reading those of the last paint.
    class Writer {
    public:
        explicit Writer(BackingStore& store);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

    private:
        BackingStore& m_store;
    };

    // Draws the `box` of the store (in the context's pixels) to the same
    // place of `dc`.
    void Show(wxDC& dc, const wxRect& box);
    // Draws the w x h pixels of `image` at (srcX, srcY) to (dstX, dstY) of
    // `dc`, in one operation.
    void Upload(wxDC& dc, const render::Image& image, int srcX, int srcY, int w, int h, int dstX, int dstY);

private:
    struct SurfaceRelease {
        void operator()(_cairo_surface* surface) const;
    };

    void Create(wxDC& dc, int w, int h, int scale);
    void Release();
    void BeginWrite();
    void EndWrite();
    // Moves the pixels by (dx, dy), both less than the size in magnitude.
    void Shift(int dx, int dy);

    std::unique_ptr<_cairo_surface, SurfaceRelease> m_surface;
    render::Image m_plain;  // the pixels where there is no cairo image
    std::uint32_t* m_pixels = nullptr;
    int m_stride = 0;  // pixels from one row to the next
    int m_width = 0;
    int m_height = 0;
    int m_scale = 1;
    int m_top = 0;  // the row of the pixels that holds the view's first row
    // The size the pixels were made for, at least the view's.
    int m_capacityWidth = 0;
    int m_capacityHeight = 0;
    bool m_writing = false;
    bool m_allStale = false;
    long long m_originX = 0;
    long long m_originY = 0;
    wxRegion m_stale;
    // The upload's bitmap where there is no cairo context, kept so that a
    // paint allocates nothing.
    wxBitmap m_bitmap;
};
