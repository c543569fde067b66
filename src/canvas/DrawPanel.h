#pragma once
// The map canvas: a scrolled window that shows the document's map at the
// zoom of its view (layout/View.h), composed from the sprite sheets of the
// map's tileset into a backing store, and turns mouse input into the tool
// session's pointer values (tool/ToolSession.h), showing what the session
// answers. It reaches the rest of the program only through its CanvasHost.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "analysis/Balance.h"
#include "canvas/BackingStore.h"
#include "edit/Flood.h"
#include "edit/Point.h"
#include "edit/Shapes.h"
#include "layout/View.h"
#include "model/Element.h"
#include "model/Map.h"
#include "render/Compositor.h"
#include "render/ViewPicture.h"
#include "tool/ToolSession.h"
#include "ui/ThemeLook.h"

class CanvasHost;
namespace edit {
class FloatingSelection;
}
class Sprites;
class StyledCursor;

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
    // Draws one tile with its top-left corner at (x, y) of `dc` (a preview
    // cell, a palette cell); the map's sea edges are the view painter's.
    bool DrawElement(wxDC& dc, int x, int y, int tileset, Element tile, bool seaEdges, bool inSelection);
    // Draws the map and the floating selection (without its outline) inside
    // the clipping box of `dc`, or everywhere without one, cell (x, y) at
    // (16x, 16y): the picture the canvas paints at 100 %, every unit shown
    // and no grid, drawn in one blit per piece.
    bool DrawMap(wxDC& dc);
    // Marks the selection's area widened by `border` cells as changed.
    bool RefreshSelection(int border);
    // Repaints the window area of changed cells (as the document reports them).
    void RefreshCells(const std::vector<Rect>& cells);
    void EvPaint(wxPaintEvent& event);
    // The theme's font and colours, held (ui/ThemeLook.h).
    wxVisualAttributes GetDefaultAttributes() const override {
        return m_look.Get([this] { return wxScrolledWindow::GetDefaultAttributes(); });
    }
    // Every scroll of the view passes here; the host hears of it.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    void EvFocus_Kill(wxFocusEvent& event);

    // The view (DrawPanel.cpp): the zoom, the grid and the unit layer, all
    // of the canvas alone (screenshots and the overview show the map as it
    // is). A change tells the host.
    int GetZoom() const { return m_zoom; }
    // Whether Space is held over the canvas (a left drag moves the view).
    bool IsSpaceHeld() const { return m_spaceHeld; }
    // Zooms to `zoom` (one of layout::kZooms) keeping the cell under window
    // position `anchor` where it is; without one about the middle of the view.
    void SetZoom(int zoom);
    void SetZoom(int zoom, const wxPoint& anchor);
    // The largest zoom at which the whole map shows (the smallest where
    // none does), the map's middle in the view's middle.
    void ZoomToFit();
    bool GetShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool show);
    bool GetShowUnits() const { return m_showUnits; }
    void SetShowUnits(bool show);
    // The armies' territory laid over the canvas's picture (never over
    // screenshots or the overview); null shows none. A new race repaints.
    const std::shared_ptr<const analysis::Balance>& GetTerritory() const { return m_territory; }
    void SetTerritory(std::shared_ptr<const analysis::Balance> territory);
    // The zoom and the scroll position, for turning window pixels into cells.
    layout::View GetView() const;
    // Sets the scroll range to the map at the present zoom and scrolls to
    // `origin` (view pixels), kept within the range.
    void FitScrolling(const wxPoint& origin);

    // Tools (DrawPanelTools.cpp): the tool session runs them.
    edit::Tool GetMode() const { return m_session.GetTool(); }
    bool SetMode(edit::Tool mode);
    void EvMouse(wxMouseEvent& event);
    // One placement on the document; ctrl steps through the variants of the
    // kind already there, shift keeps the army's other HQs and labs.
    bool SetElement(int x, int y, Element tile, bool ctrl, bool shift);
    // One step of the paint bucket's fill on the document's map
    // (edit/Flood.h).
    bool FillPoint(int x, int y, Element key, edit::Direction direction, edit::Region& region);

    // Selection, clipboard and transforms (DrawPanelSelection.cpp).
    // The floating selection is the document's; the canvas draws it and
    // turns mouse events and commands into calls on it.
    bool HasSelection() const;
    // Where the selection lies, in cells.
    Rect GetSelectionArea() const;
    // The cells of the selection being dragged out, or of the floating
    // selection; false while there is neither.
    bool SelectionExtent(Rect& cells) const;
    bool Select(int x, int y, int width, int height);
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

    // Marks (DrawPanelMarks.cpp): cells outlined on the screen for a
    // moment, as where a problem lies; a new mark replaces the last.
    void MarkCells(const std::vector<Rect>& cells);
    void ClearMarks();
    const std::vector<Rect>& GetMarks() const { return m_marks; }

private:
    // The tool session's view of a mouse event.
    tool::Pointer PointerOf(const wxMouseEvent& event, wxEventType type) const;
    // Shows what the tool session answered.
    void Show(const tool::Feedback& show);
    // Moves the view for a left drag with Space held.
    void FollowPan(const tool::Feedback& show, const wxPoint& window);
    // The other buttons and the wheel.
    void MouseMiddle(wxEventType type);
    void MousePick(wxEventType type, edit::Point<int> cell, Element current);
    void MouseWheel(const wxMouseEvent& event, Element current);

    // The styled cursor's erase step, which starts every mouse event, and
    // its draw step, which ends it (StyledCursor.h): each marks the cursor's
    // area for the next paint, which draws the cursor. After a preview drawn
    // straight on the window (`onWindow`) the cursor is drawn there at once.
    void EraseCursor(const wxMouseEvent& event);
    void DrawCursor(const wxMouseEvent& event, Element current, bool onWindow);
    // The pointer is no longer over the canvas, however it left: the cell
    // coordinates are cleared.
    void PointerGone();
    // Invalidates the window strip of a preview cell: the cell and the one
    // above it.
    void InvalidateStrip(const edit::Point<int>& cell);
    // Applies `change` to the document's floating selection (the document
    // reports what to repaint); false without a document.
    template <class Change>
    bool ChangeSelection(Change change);

    // The window rectangle of a rectangle of cells, cut to the visible part;
    // false when nothing of it is visible.
    bool VisibleArea(const Rect& cells, wxRect& area) const;
    // The window position of the top-left corner of the cell under window
    // position `window`.
    edit::Point<int> CellCorner(edit::Point<int> window) const;
    // Screen pixels per window pixel (2 on a screen with a scale factor of 2).
    int DeviceScale() const;
    // The document's floating selection, for the compositor.
    render::Floating FloatingPiece() const;
    // Repaints a window rectangle whose picture has not changed (the styled
    // cursor and the previews lie over it): shown from the backing store.
    void Repaint(const wxRect& area);
    // Brings the backing store to the view's size and scroll position,
    // then composes the stale part of `box` (window coordinates) into it.
    void UpdateStore(wxDC& dc, const wxRect& box);
    // The dotted outline of a selection or of the selection tool's drag,
    // around the cells on the window.
    static void DrawOutline(wxDC& dc, const layout::View& view, const Rect& cells);
    // The outline of the cells a shaped selection holds: dashes along every
    // side of a held cell whose neighbour there is not held.
    static void DrawShapeOutline(wxDC& dc, const layout::View& view, const edit::FloatingSelection& selection);
    void DrawMarks(wxDC& dc, const layout::View& view) const;
    // Space pressed or released over the canvas: the pointer shows a grab.
    void HoldSpace(bool held);
    // A drag near the edge scrolls the view, sixty steps a second, while
    // the pointer stays there (layout::EdgeScroll); each step moves the
    // drag's end along as if the pointer had moved.
    void FollowEdge(const wxMouseEvent& event);
    void EdgeStep();
    // The view changed: everything is composed afresh and the host hears.
    void ViewChanged();
    // Notes the view's origin and size, from which a resize keeps the view
    // pixel in the middle where it is (KeepMiddle).
    void RememberView();
    void KeepMiddle();

    // Clears the cell coordinates while a modal dialog covers the canvas.
    class DialogHook;
    std::unique_ptr<DialogHook> m_dialogHook;

    std::vector<Rect> m_marks;
    std::unique_ptr<wxTimer> m_markTimer;
    CanvasHost* m_host = nullptr;
    std::shared_ptr<Sprites> m_sprites;
    // The picture of the area being composed; kept between paints so that a
    // paint allocates nothing.
    render::Image m_composed;
    // The view's picture; a paint recomposes only the part that no longer
    // matches the document where it is shown, and a scroll only the strip
    // that comes into view.
    BackingStore m_store;
    render::ViewPainter m_painter;
    std::unique_ptr<StyledCursor> m_cursor;
    ThemeLook m_look;

    // The view.
    int m_zoom = layout::kActualSize;
    bool m_showGrid = false;
    bool m_showUnits = true;
    std::shared_ptr<const analysis::Balance> m_territory;
    // Set while a zoom moves the scroll position: the old picture is not
    // moved along, the whole view is composed afresh.
    bool m_zooming = false;
    // Panning: Space held (as the canvas saw it), and where the drag began.
    bool m_spaceHeld = false;
    // Scrolling at the edge during a drag: the timer, and where the pointer is.
    wxTimer m_edgeTimer;
    wxPoint m_edgePointer;
    bool m_edgeCtrl = false;
    bool m_edgeShift = false;
    wxPoint m_panStart;   // window position of the press
    wxPoint m_panOrigin;  // the view's origin then

    // The pointer at the previous mouse event (window coordinates).
    // The view's origin and client size as last noted (RememberView).
    wxPoint m_lastOrigin;
    wxSize m_lastClient;

    int m_lastMouseX = 0;
    int m_lastMouseY = 0;

    // The drawing tools: the tool, the drag under way and its preview.
    tool::ToolSession m_session;

    wxDECLARE_EVENT_TABLE();
};
