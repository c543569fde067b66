#pragma once
// The map canvas: a scrolled window that shows the document's map at 16 x 16
// pixels per cell from the sprite sheets of the map's tileset, and turns
// mouse input into commands on the document. It reaches the rest of the
// program only through its CanvasHost.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <wx/bitmap.h>
#include <wx/region.h>
#include <wx/scrolwin.h>

#include "edit/Point.h"
#include "edit/Shapes.h"
#include "model/Element.h"
#include "model/Map.h"
#include "render/Compositor.h"

class CanvasHost;
class Sprites;

// Cells of the previews and the flood fill, and how the fill reached a cell
// (the editing core's types).
template <typename T>
using Point = edit::Point<T>;
using Direction = edit::Direction;

class DrawPanel : public wxScrolledWindow {
public:
    DrawPanel(wxWindow* parent, wxWindow* frame, int id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
    ~DrawPanel() override;

    // Connects the canvas to the window that owns it. Until then the canvas
    // paints nothing and ignores the mouse.
    void Attach(CanvasHost* host);

    // Rendering (DrawPanel.cpp).
    // Marks the area (the whole view without one) as changed: the canvas
    // composes it afresh from the document at the next paint.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    bool DrawElement(wxDC& dc, int x, int y, int tileset, Element tile, bool seaEdges, bool inSelection);
    // Draws the map and the floating selection (without its outline) inside
    // the clipping box of `dc`, or everywhere without one: composed with the
    // core compositor, then drawn in one blit per piece.
    bool DrawMap(wxDC& dc);
    bool RefreshSelection(int border);
    // Repaints the window area of changed cells (as the document reports them).
    void RefreshCells(const std::vector<Rect>& cells);
    void EvPaint(wxPaintEvent& event);
    // Every scroll of the view passes here; the host hears of it.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    void EvFocus_Kill(wxFocusEvent& event);
    // The pointer is no longer over the canvas, however it left: the cell
    // coordinates are cleared.
    void PointerGone();

    // Tools (DrawPanelTools.cpp).
    edit::Tool GetMode() const { return m_mode; }
    bool SetMode(edit::Tool mode);
    void EvMouse(wxMouseEvent& event);
    // One placement on the document; ctrl steps through the variants of the
    // kind already there, shift keeps the army's other HQs and labs.
    bool SetElement(int x, int y, Element tile, bool ctrl, bool shift);
    bool FillPoint(int x, int y, Element key, Direction direction, std::set<Point<int>>& region);
    // Whether a drag of the left button is under way.
    bool IsDragging() const { return m_dragActive; }
    // Whether a shape or selection preview is shown.
    bool HasPreview() const { return !m_preview.empty(); }

    // Selection, clipboard and transforms (DrawPanelSelection.cpp).
    // The floating selection is the document's; the canvas draws it and
    // turns mouse events and commands into calls on it.
    bool HasSelection() const;
    // Where the selection lies, in cells.
    Rect GetSelectionArea() const;
    bool Select(int x, int y, int width, int height);
    // Shows the selection lifted by Select floating with its top-left at
    // cell (x, y); it no longer lies where it was lifted.
    bool FloatSelectionAt(int x, int y);
    bool SetSelection();
    bool EraseSelection();
    bool EraseSelectionOnChange();
    bool DeleteUnits(int id);
    bool CancelSelection(bool apply, bool erase);
    bool CutCopy(int id);
    bool Paste(int id);
    bool SelectAll(int id);
    bool Flip(int id);
    bool Rotate(int id);

    // The styled cursor: the erase step that starts every mouse event and
    // the draw step that ends it. Both do nothing unless styled cursors are
    // on.
    bool EraseCursor(const wxMouseEvent& event);
    // Invalidates the window strip of a preview cell: the cell and the one
    // above it.
    void InvalidateStrip(const Point<int>& cell);
    bool DrawCursor(const wxMouseEvent& event, Element current);

private:
    // One mouse event as the tools see it.
    struct Pointer {
        const wxMouseEvent& event;
        wxEventType type;
        Point<int> pixel;  // unscrolled
        Point<int> cell;
        Element current;  // the palette's tile
        bool leftHeld;
        bool leftUp;
    };

    // The steps of EvMouse (DrawPanelTools.cpp), in the order it runs them.
    void TrackPointer(const Pointer& p);
    void PressLeft(const Pointer& p);
    void EndLostDrag(const Pointer& p);
    void DragAndRelease(const Pointer& p);
    // One handler per tool.
    void MousePencil(const Pointer& p);
    void MouseBucket(const Pointer& p);
    void MouseShape(const Pointer& p);
    void MouseSelection(const Pointer& p);
    // The shape and selection tools' preview while the pointer moves.
    void UpdatePreview(const Pointer& p);
    // The other buttons and the wheel.
    void MouseMiddle(const Pointer& p);
    void MousePick(const Pointer& p);
    void MouseWheel(const Pointer& p);

    // The window rectangle of a rectangle of cells, cut to the visible part;
    // false when nothing of it is visible.
    bool VisibleArea(const Rect& cells, wxRect& area) const;
    // Composes the cells under the unscrolled pixel rectangle `area` into
    // m_composed and returns the unscrolled rectangle it covers (empty when
    // the area shows no cell).
    wxRect ComposeArea(const wxRect& area);
    // Composes and draws the unscrolled pixel rectangle `area` (DrawMap).
    void PaintArea(wxDC& dc, const wxRect& area);
    // Draws the w x h pixels of `image` at (srcX, srcY) to (dstX, dstY) of
    // `dc`, in one operation.
    void DrawImage(wxDC& dc, const render::Image& image, int srcX, int srcY, int w, int h, int dstX, int dstY);
    // Repaints a window rectangle whose picture has not changed (the styled
    // cursor and the previews lie over it): shown from the backing store.
    void Repaint(const wxRect& area);
    // Brings the backing store to the view's size and scroll position,
    // then composes the stale part of `box` (window coordinates) into it.
    void UpdateStore(wxDC& dc, const wxRect& box);
    // Sets the pixels of an area of the store (store pixels) to `colour`.
    void FillStore(const wxRect& area, std::uint32_t colour);
    // Composes the cells under an area of the store that lies on the map's
    // picture (store pixels; the view's corner at unscrolled (vx, vy)) straight
    // into it.
    void ComposeIntoStore(const wxRect& area, int vx, int vy);
    // Makes a backing store of w x h pixels, all stale, suited to `dc`.
    void CreateStore(wxDC& dc, int w, int h);
    void ReleaseStore();
    // Around every change of the store's pixels.
    void BeginStoreWrite();
    void EndStoreWrite();
    // Draws the `box` of the store (window coordinates) to `dc`.
    void ShowStore(wxDC& dc, const wxRect& box);
    // The dotted outline of a selection or of the selection tool's drag,
    // around the cell area at pixel (x, y) of `dc`.
    static void DrawOutline(wxDC& dc, int x, int y, const Rect& cells);

    // Clears the cell coordinates while a modal dialog covers the canvas.
    class DialogHook;
    std::unique_ptr<DialogHook> m_dialogHook;

    CanvasHost* m_host = nullptr;
    std::shared_ptr<Sprites> m_sprites;
    // The picture of the area being composed and, for toolkits without a
    // cairo context, its bitmap; kept between paints so that a paint
    // allocates nothing.
    render::Image m_composed;
    wxBitmap m_bitmap;
    // The backing store: the view's picture, its top-left at unscrolled
    // pixel (m_storeX, m_storeY), and the part of it (in store pixels) that
    // no longer matches the document. A paint recomposes only that part
    // where it is shown, and a scroll only the strip that comes into view.
    // Its pixels lie in a cairo image the display server can read directly
    // where the toolkit offers one (m_storeSurface), else in m_store.
    render::Image m_store;
    void* m_storeSurface = nullptr;
    std::uint32_t* m_storePixels = nullptr;
    int m_storeStride = 0;  // pixels from one row to the next
    int m_storeWidth = 0;
    int m_storeHeight = 0;
    bool m_storeWriting = false;
    long long m_storeX = 0;
    long long m_storeY = 0;
    wxRegion m_stale;

    // Pointer and cursor.
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_lastCursorSize = 1;

    // Tool state.
    edit::Tool m_mode = edit::Tool::Pencil;
    bool m_dragActive = false;
    Point<int> m_dragStart{0, 0};  // where the left press was (unscrolled pixels)
    std::set<Point<int>> m_preview;
    // Where the pencil stroke under way last placed (unscrolled pixels).
    bool m_strokeStarted = false;
    Point<int> m_strokeLast{0, 0};

    wxDECLARE_EVENT_TABLE();
};
