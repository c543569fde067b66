#include "canvas/DrawPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/modalhook.h>
#include <wx/region.h>
#include <wx/utils.h>

#include "analysis/Territory.h"
#include "canvas/CanvasHost.h"
#include "canvas/StyledCursor.h"
#include "edit/Selection.h"
#include "edit/Shapes.h"
#include "layout/Drag.h"
#include "model/CellSize.h"
#include "sprites/Sprites.h"
#include "tool/ToolTable.h"

// clang-format off
wxBEGIN_EVENT_TABLE(DrawPanel, wxScrolledWindow)
    EVT_PAINT(DrawPanel::EvPaint)
    EVT_MOUSE_EVENTS(DrawPanel::EvMouse)
    EVT_KILL_FOCUS(DrawPanel::EvFocus_Kill)
wxEND_EVENT_TABLE()
// clang-format on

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
    : wxScrolledWindow(parent, id, pos, size, style, name),
      m_sprites(Sprites::Shared()),
      m_cursor(std::make_unique<StyledCursor>(m_sprites)) {
    (void)frame;  // the owner reaches the canvas through Attach
    m_look.Follow(*this);
    // The canvas draws its own pointer, the system's is hidden over it.
    if (StyledCursor::IsOn()) StyledCursor::HideSystemPointer(*this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BackingStore::PrepareWindow(this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        KeepMiddle();
        if (m_host) m_host->ViewChanged();
    });
    m_dialogHook = std::make_unique<DialogHook>(*this);
    // While the canvas has the focus, single keys choose the tools, and
    // Space held lets a left drag move the view.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const std::optional<edit::Tool> tool =
            event.HasAnyModifiers() || !m_host ? std::nullopt : m_host->ToolOfKey(event.GetKeyCode());
        if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
            HoldSpace(true);
        } else if (m_host && !m_session.Dragging() && tool) {
            SetMode(*tool);
        } else {
            event.Skip();
        }
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_SPACE) HoldSpace(false);
        event.Skip();
    });
    m_edgeTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EdgeStep(); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_session.PanLost(); });
}

DrawPanel::~DrawPanel() { m_edgeTimer.Stop(); }

void DrawPanel::FollowEdge(const wxMouseEvent& event) {
    const wxPoint window = event.GetPosition();
    m_edgePointer = window;
    m_edgeCtrl = event.ControlDown();
    m_edgeShift = event.ShiftDown();
    const wxSize client = GetClientSize();
    const bool near = m_session.ScrollsAtEdge() && layout::EdgeScroll({window.x, window.y}, client.x, client.y,
                                                                      GetView().CellSize()) != edit::Point<int>(0, 0);
    if (near && !m_edgeTimer.IsRunning()) m_edgeTimer.Start(16);
    if (!near && m_edgeTimer.IsRunning()) m_edgeTimer.Stop();
}

void DrawPanel::EdgeStep() {
    const wxSize client = GetClientSize();
    const edit::Point<int> step =
        layout::EdgeScroll({m_edgePointer.x, m_edgePointer.y}, client.x, client.y, GetView().CellSize());
    if (!m_host || !m_session.ScrollsAtEdge() || step == edit::Point<int>(0, 0)) {
        m_edgeTimer.Stop();
        return;
    }
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    Scroll(std::max(0, origin.x + step.x), std::max(0, origin.y + step.y));
    if (CalcUnscrolledPosition(wxPoint(0, 0)) == origin) return;  // at the map's end
    // The pointer now lies over other cells: the drag follows it there.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(this);
    motion.SetId(GetId());
    motion.m_x = m_edgePointer.x;
    motion.m_y = m_edgePointer.y;
    motion.m_leftDown = true;
    motion.m_controlDown = m_edgeCtrl;
    motion.m_shiftDown = m_edgeShift;
    GetEventHandler()->ProcessEvent(motion);
}

void DrawPanel::HoldSpace(bool held) {
    if (held == m_spaceHeld) return;
    m_spaceHeld = held;
    // A hand shows that a drag now moves the view; then the pointer the
    // canvas had.
    if (held) {
        SetCursor(wxCursor(wxCURSOR_HAND));
    } else if (StyledCursor::IsOn()) {
        StyledCursor::HideSystemPointer(*this);
    } else {
        SetCursor(wxNullCursor);
    }
}

void DrawPanel::Attach(CanvasHost* host) { m_host = host; }

bool DrawPanel::DrawElement(wxDC& dc, int x, int y, int tileset, Element tile, bool seaEdges, bool inSelection) {
    // The map itself, sea edges and all, is composed by the view painter;
    // single tiles (the previews, the palette) are drawn plain.
    (void)seaEdges;
    (void)inSelection;
    m_sprites->DrawTile(dc, x, y, tileset, tile);
    return true;
}

bool DrawPanel::DrawMap(wxDC& dc) {
    if (!m_host) return false;
    const Map& map = m_host->GetDocument().GetMap();
    wxCoord cx = 0, cy = 0, cw = 0, ch = 0;
    dc.GetClippingBox(&cx, &cy, &cw, &ch);
    const wxRect whole(0, 0, kCell * map.GetWidth(), kCell * map.GetHeight());
    const wxRect area = cw <= 0 || ch <= 0 ? whole : wxRect(cx, cy, cw, ch).Intersect(whole);
    // The picture the canvas shows at 100 %, with every unit and without the
    // grid: the map as it is. Pieces of at most 128 x 64 cells keep the
    // buffer small however large the area.
    constexpr int kPieceWidth = kCell * 128;
    constexpr int kPieceHeight = kCell * 64;
    for (int y = area.y; y < area.GetBottom() + 1; y += kPieceHeight) {
        for (int x = area.x; x < area.GetRight() + 1; x += kPieceWidth) {
            const wxRect piece = wxRect(x, y, kPieceWidth, kPieceHeight).Intersect(area);
            if (piece.IsEmpty()) continue;
            if (m_composed.width != piece.width || m_composed.height != piece.height)
                m_composed = render::Image(piece.width, piece.height);
            m_painter.Paint(map, FloatingPiece(), true, render::Scaling{}, piece.x, piece.y, piece.width, piece.height,
                            m_composed.px.data(), m_composed.width, 0xFF000000u);
            m_store.Upload(dc, m_composed, 0, 0, piece.width, piece.height, piece.x, piece.y);
        }
    }
    return true;
}

render::Floating DrawPanel::FloatingPiece() const {
    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    if (!selection.Exists()) return {};
    return {&selection.GetFloating(), selection.GetX(), selection.GetY()};
}

layout::View DrawPanel::GetView() const {
    int vx = 0, vy = 0;
    CalcUnscrolledPosition(0, 0, &vx, &vy);
    if (!m_host) return layout::View(m_zoom, {vx, vy});
    // A map smaller than the view lies in its middle: the view then starts
    // before the map's first pixel.
    const Map& map = m_host->GetDocument().GetMap();
    const wxSize client = GetClientSize();
    const layout::View plain(m_zoom, {vx, vy});
    return layout::View(m_zoom, {vx - layout::CentringOffset(plain.Extent(map.GetWidth()), client.x),
                                 vy - layout::CentringOffset(plain.Extent(map.GetHeight()), client.y)});
}

void DrawPanel::RememberView() {
    m_lastClient = GetClientSize();
    const layout::View view = GetView();
    m_lastOrigin = wxPoint(view.Origin().x, view.Origin().y);
}

void DrawPanel::KeepMiddle() {
    if (!m_host) return;
    const wxSize client = GetClientSize();
    if (client == m_lastClient) return;
    // The view pixel that was in the middle stays there, as far as the map
    // reaches.
    const wxPoint middle = m_lastOrigin + wxPoint(m_lastClient.x / 2, m_lastClient.y / 2);
    m_zooming = true;
    FitScrolling(middle - wxPoint(client.x / 2, client.y / 2));
    m_zooming = false;
    Refresh(false);
}

void DrawPanel::SetZoom(int zoom) {
    const wxSize client = GetClientSize();
    SetZoom(zoom, wxPoint(client.x / 2, client.y / 2));
}

void DrawPanel::SetZoom(int zoom, const wxPoint& anchor) {
    if (!layout::IsZoom(zoom) || zoom == m_zoom) return;
    const layout::View zoomed = GetView().ZoomedAbout(zoom, {anchor.x, anchor.y});
    m_zoom = zoomed.Zoom();
    m_zooming = true;
    FitScrolling(wxPoint(zoomed.Origin().x, zoomed.Origin().y));
    m_zooming = false;
    ViewChanged();
}

void DrawPanel::ZoomToFit() {
    if (!m_host) return;
    const Map& map = m_host->GetDocument().GetMap();
    // The room without scroll bars: at the fitting zoom none are needed.
    const wxSize room = GetSize() - GetWindowBorderSize();
    const int zoom = layout::FitZoom(map.GetWidth(), map.GetHeight(), room.x, room.y);
    m_zoom = zoom;
    m_zooming = true;
    FitScrolling(wxPoint(0, 0));
    const layout::View view(zoom, {0, 0});
    const wxSize shown = GetClientSize();
    FitScrolling(wxPoint(static_cast<int>(view.Extent(map.GetWidth()) / 2) - shown.x / 2,
                         static_cast<int>(view.Extent(map.GetHeight()) / 2) - shown.y / 2));
    m_zooming = false;
    ViewChanged();
}

void DrawPanel::SetShowGrid(bool show) {
    if (show == m_showGrid) return;
    m_showGrid = show;
    ViewChanged();
}

void DrawPanel::SetShowUnits(bool show) {
    if (show == m_showUnits) return;
    m_showUnits = show;
    ViewChanged();
}

void DrawPanel::SetTerritory(std::shared_ptr<const analysis::Balance> territory) {
    if (territory == m_territory) return;
    std::shared_ptr<const analysis::Balance> before = std::move(m_territory);
    m_territory = std::move(territory);
    if (!before && !m_territory) return;
    if (!before || !m_territory) {
        Refresh(false);
        return;
    }
    // A new race after an edit: only the cells in view whose tint changed.
    const wxSize client = GetClientSize();
    const Rect shown = GetView().CellsOf(Rect{0, 0, client.x, client.y});
    const Rect changed = analysis::ChangedTerritory(*before, *m_territory, shown);
    if (!changed.Empty()) RefreshCells({changed});
}

void DrawPanel::ViewChanged() {
    Refresh(false);
    if (!m_host) return;
    m_host->ViewChanged();
    m_host->ViewOptionsChanged();
}

void DrawPanel::FitScrolling(const wxPoint& origin) {
    if (!m_host) return;
    const Map& map = m_host->GetDocument().GetMap();
    const layout::View view = GetView();
    const int width = static_cast<int>(view.Extent(map.GetWidth()));
    const int height = static_cast<int>(view.Extent(map.GetHeight()));
    const wxSize client = GetClientSize();
    if (width > client.x || height > client.y) {
        // Scroll bars that appear make the view smaller: the range is set
        // first, the position kept within it then.
        SetScrollbars(1, 1, width, height, std::max(0, origin.x), std::max(0, origin.y), true);
        const wxSize shown = GetClientSize();
        const int x = std::clamp(origin.x, 0, std::max(0, width - shown.x));
        const int y = std::clamp(origin.y, 0, std::max(0, height - shown.y));
        Scroll(x, y);
        // The bars took the position while their range was still the old
        // one and may have cut it: the thumbs show the view again.
        if (GetScrollPos(wxHORIZONTAL) != x && width > shown.x) SetScrollPos(wxHORIZONTAL, x);
        if (GetScrollPos(wxVERTICAL) != y && height > shown.y) SetScrollPos(wxVERTICAL, y);
    } else {
        SetScrollRate(0, 0);
        Scroll(0, 0);
    }
    SetVirtualSize(width, height);
    RememberView();
}

int DrawPanel::DeviceScale() const { return std::max(1, static_cast<int>(std::lround(GetContentScaleFactor()))); }

void DrawPanel::Refresh(bool eraseBackground, const wxRect* rect) {
    if (!rect) {
        m_store.Invalidate();
        // The whole view repainted shows no cursor until the pointer moves.
        m_cursor->Remove();
    } else {
        // In store pixels, from the view's present origin.
        const int scale = DeviceScale();
        const layout::View view = GetView();
        m_store.Invalidate(wxRect(rect->x * scale, rect->y * scale, rect->width * scale, rect->height * scale),
                           static_cast<long long>(view.Origin().x) * scale,
                           static_cast<long long>(view.Origin().y) * scale);
    }
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void DrawPanel::Repaint(const wxRect& area) { wxScrolledWindow::Refresh(true, &area); }

void DrawPanel::UpdateStore(wxDC& dc, const wxRect& box) {
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    // The store holds the view at the screen's own pixels.
    const int scale = DeviceScale();
    const layout::View view = GetView();
    const long long ox = static_cast<long long>(view.Origin().x) * scale;
    const long long oy = static_cast<long long>(view.Origin().y) * scale;
    m_store.Follow(dc, client.x * scale, client.y * scale, ox, oy, scale);

    const wxRegion todo = m_store.StaleIn(wxRect(box.x * scale, box.y * scale, box.width * scale, box.height * scale));
    if (todo.IsEmpty()) return;
    const BackingStore::Writer writer(m_store);
    const wxColour background = GetBackgroundColour();
    const std::uint32_t fill = 0xFF000000u | (static_cast<std::uint32_t>(background.Red()) << 16) |
                               (static_cast<std::uint32_t>(background.Green()) << 8) | background.Blue();
    const Map& map = m_host->GetDocument().GetMap();
    const render::Scaling scaling = render::ScalingFor(view.CellSize(), scale);
    const bool grid = m_showGrid && layout::ShowsGrid(m_zoom);
    // The grid lies on the map only, in store pixels from the view's start.
    const long long mapRight = static_cast<long long>(scaling.Cell()) * map.GetWidth() - ox;
    const long long mapBottom = static_cast<long long>(scaling.Cell()) * map.GetHeight() - oy;
    const auto paint = [&](const wxRect& r) {
        std::uint32_t* first = m_store.Row(r.y) + r.x;
        m_painter.Paint(map, FloatingPiece(), m_showUnits, scaling, ox + r.x, oy + r.y, r.width, r.height, first,
                        m_store.Stride(), fill);
        if (m_territory)
            analysis::TintTerritory(*m_territory, ox + r.x, oy + r.y, r.width, r.height, scaling.Cell(), first,
                                    m_store.Stride());
        if (!grid) return;
        const long long left = std::max<long long>(r.x, -ox);
        const long long top = std::max<long long>(r.y, -oy);
        const long long right = std::min<long long>(r.GetRight() + 1, mapRight);
        const long long bottom = std::min<long long>(r.GetBottom() + 1, mapBottom);
        if (left >= right || top >= bottom) return;
        render::DrawGrid(ox + left, oy + top, static_cast<int>(right - left), static_cast<int>(bottom - top),
                         scaling.Cell(), scale, m_store.Row(static_cast<int>(top)) + left, m_store.Stride());
    };
    // The rows of a part above the store's wrap lie apart from those below.
    const int wrap = m_store.WrapRow();
    for (wxRegionIterator it(todo); it; ++it) {
        const wxRect r = it.GetRect();
        const int split = std::clamp(wrap, r.y, r.y + r.height);
        if (split > r.y) paint(wxRect(r.x, r.y, r.width, split - r.y));
        if (split < r.y + r.height) paint(wxRect(r.x, split, r.width, r.y + r.height - split));
    }
    m_store.MarkFresh(todo);
}

namespace {

// The mirror axes of a mode of symmetric drawing, over the map on the
// screen only (screenshots are drawn from the map): two pixels wide, astride
// the line between the halves, which on an odd side runs through the middle
// of the middle column or row.
void DrawAxes(wxDC& dc, const doc::Document& document, const layout::View& view) {
    const edit::Symmetry mode = document.GetSymmetry();
    if (mode == edit::Symmetry::None) return;
    const Map& map = document.GetMap();
    const int width = static_cast<int>(view.Extent(map.GetWidth()));
    const int height = static_cast<int>(view.Extent(map.GetHeight()));
    // Drawn in the view's pixels, the window showing them from the origin.
    dc.SetDeviceOrigin(-view.Origin().x, -view.Origin().y);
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
    dc.SetDeviceOrigin(0, 0);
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
    m_store.Show(dc, box);

    const layout::View view = GetView();
    if (HasSelection()) {
        const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
        // Below a few pixels to a cell a shape's outline would be a blur of
        // dashes: its rectangle stands for it.
        if (selection.Exists() && selection.IsShaped() && view.CellSize() >= 8)
            DrawShapeOutline(dc, view, selection);
        else
            DrawOutline(dc, view, GetSelectionArea());
    }
    DrawAxes(dc, m_host->GetDocument(), view);
    DrawMarks(dc, view);
    // The styled cursor lies over everything.
    if (StyledCursor::IsOn()) m_cursor->Paint(dc);
}

namespace {

// One side of an outline: a line of one pixel from `from` to `to`
// (inclusive) at `at` across it, in dashes of kDash pixels, black and white
// by turns from the view's start so that they keep their places however the
// view scrolls; only the part inside 0 .. `room` is drawn.
void DrawDashes(wxDC& dc, bool horizontal, long long at, long long from, long long to, long long origin,
                long long room) {
    constexpr long long kDash = 4;
    from = std::max<long long>(from, -1);
    to = std::min<long long>(to, room);
    for (long long p = from; p <= to;) {
        const long long v = p + origin;
        const long long dash = v >= 0 ? v / kDash : -((-v + kDash - 1) / kDash);
        const long long end = std::min(to + 1, (dash + 1) * kDash - origin);
        dc.SetBrush((dash & 1) == 0 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
        const int a = static_cast<int>(p), b = static_cast<int>(end - p), c = static_cast<int>(at);
        if (horizontal) {
            dc.DrawRectangle(a, c, b, 1);
        } else {
            dc.DrawRectangle(c, a, 1, b);
        }
        p = end;
    }
}

}  // namespace

void DrawPanel::DrawOutline(wxDC& dc, const layout::View& view, const Rect& cells) {
    // Black and white dashes show on dark and light terrain alike; drawn as
    // plain rectangles, they stay crisp at every zoom.
    const edit::Point<long long> corner = view.WindowOfCell({cells.x, cells.y});
    const long long right = corner.x + view.Extent(cells.width) - 1;
    const long long bottom = corner.y + view.Extent(cells.height) - 1;
    const wxSize room = dc.GetSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    const long long ox = view.Origin().x, oy = view.Origin().y;
    const auto across = [](long long at, long long size) { return at >= -1 && at <= size; };
    if (across(corner.y, room.y)) DrawDashes(dc, true, corner.y, corner.x, right, ox, room.x);
    if (across(bottom, room.y)) DrawDashes(dc, true, bottom, corner.x, right, ox, room.x);
    if (across(corner.x, room.x)) DrawDashes(dc, false, corner.x, corner.y, bottom, oy, room.y);
    if (across(right, room.x)) DrawDashes(dc, false, right, corner.y, bottom, oy, room.y);
}

void DrawPanel::DrawShapeOutline(wxDC& dc, const layout::View& view, const edit::FloatingSelection& selection) {
    const wxSize room = dc.GetSize();
    const ::Rect shown = view.CellsOf({0, 0, room.x, room.y});
    const int i0 = std::max(0, shown.x - selection.GetX());
    const int j0 = std::max(0, shown.y - selection.GetY());
    const int i1 = std::min(selection.GetWidth(), shown.x + shown.width + 1 - selection.GetX());
    const int j1 = std::min(selection.GetHeight(), shown.y + shown.height + 1 - selection.GetY());
    const long long side = view.Extent(1);
    const long long ox = view.Origin().x, oy = view.Origin().y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = i0; i < i1; ++i) {
        for (int j = j0; j < j1; ++j) {
            if (!selection.HoldsFloating(i, j)) continue;
            const edit::Point<long long> at = view.WindowOfCell({selection.GetX() + i, selection.GetY() + j});
            const long long right = at.x + side - 1, bottom = at.y + side - 1;
            if (!selection.HoldsFloating(i, j - 1)) DrawDashes(dc, true, at.y, at.x, right, ox, room.x);
            if (!selection.HoldsFloating(i, j + 1)) DrawDashes(dc, true, bottom, at.x, right, ox, room.x);
            if (!selection.HoldsFloating(i - 1, j)) DrawDashes(dc, false, at.x, at.y, bottom, oy, room.y);
            if (!selection.HoldsFloating(i + 1, j)) DrawDashes(dc, false, right, at.y, bottom, oy, room.y);
        }
    }
}

bool DrawPanel::RefreshSelection(int border) {
    if (!m_host) return false;
    const Rect area = GetSelectionArea();
    RefreshCells({{area.x - border, area.y - border, area.width + 2 * border, area.height + 2 * border}});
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
    const wxSize client = GetClientSize();
    ::Rect shown;
    if (!GetView().VisibleArea(cells, client.x, client.y, shown)) return false;
    area = wxRect(shown.x, shown.y, shown.width, shown.height);
    return true;
}

void DrawPanel::PointerGone() {
    if (m_host) m_host->ClearPointerCell();
}

void DrawPanel::EvFocus_Kill(wxFocusEvent& event) {
    PointerGone();
    HoldSpace(false);
    event.Skip();
    Show(m_session.Cancel());
}

void DrawPanel::InvalidateStrip(const edit::Point<int>& cell) {
    // The cell and the cell above it, which a double-height sprite reaches.
    const layout::View view = GetView();
    const edit::Point<long long> corner = view.WindowOfCell({cell.x, cell.y - 1});
    const int side = view.CellSize();
    Repaint(wxRect(static_cast<int>(corner.x), static_cast<int>(corner.y), side, 2 * side));
}

edit::Point<int> DrawPanel::CellCorner(edit::Point<int> window) const {
    const layout::View view = GetView();
    const edit::Point<long long> corner = view.WindowOfCell(view.Cell(window));
    return {static_cast<int>(corner.x), static_cast<int>(corner.y)};
}

namespace {

bool InsideClient(const wxWindow& window, const wxPoint& pos) {
    const wxSize client = window.GetClientSize();
    return pos.x >= 0 && pos.y >= 0 && pos.x < client.x && pos.y < client.y;
}

}  // namespace

void DrawPanel::EraseCursor(const wxMouseEvent& event) {
    if (!StyledCursor::IsOn()) return;
    if (!InsideClient(*this, event.GetPosition()) && event.GetEventType() != wxEVT_LEAVE_WINDOW) return;
    // The picture under the cursor has not changed: the next paint shows it.
    const wxRect area = m_cursor->Remove();
    if (!area.IsEmpty()) Repaint(area);
}

void DrawPanel::DrawCursor(const wxMouseEvent& event, Element current, bool onWindow) {
    if (!StyledCursor::IsOn() || !m_host) return;
    if (!InsideClient(*this, event.GetPosition()) || event.GetEventType() == wxEVT_LEAVE_WINDOW) return;
    // Over a preview drawn straight on the window, the cursor is drawn there
    // too, after the pending repaints, so that no repaint wipes the preview.
    if (onWindow) Update();
    const layout::View view = GetView();
    const edit::Point<int> cell = view.Cell({event.GetX(), event.GetY()});
    const Map& map = m_host->GetDocument().GetMap();
    StyledCursor::Look look;
    look.tile = current;
    const tool::CursorKind kind = m_session.CursorAt(map, cell, current);
    look.pencil = kind.framesPiece;
    look.refused = kind.refused;
    look.tileset = map.GetTileset();
    const wxRect area =
        m_cursor->Place(CellCorner({event.GetX(), event.GetY()}), view.CellSize(), {event.GetX(), event.GetY()}, look);
    if (!onWindow) {
        Repaint(area);
        return;
    }
    wxClientDC dc(this);
    m_cursor->Paint(dc);
}

void DrawPanel::ScrollWindow(int dx, int dy, const wxRect* rect) {
    // A zoom composes the whole view afresh: the old picture is not moved.
    // A scroll moves the pixels shown, and only the strips that come into
    // view are drawn; during a drag, whose preview may lie on the window
    // outside the picture, the whole view is drawn again.
    if (!m_zooming && (m_session.Dragging() || rect || !BackingStore::ScrollOnScreen(this, dx, dy)))
        wxScrolledWindow::ScrollWindow(dx, dy, rect);
    // The cursor no longer frames the cell under the pointer: it is taken
    // away, wherever the scroll moved its pixels, until the pointer moves.
    const wxRect cursor = m_cursor->Remove();
    if (!cursor.IsEmpty()) {
        Repaint(cursor);
        if (!m_zooming) Repaint(wxRect(cursor.GetPosition() + wxPoint(dx, dy), cursor.GetSize()));
    }
    // The scroll position is stored after this call returns; the host hears
    // of the new view once it is.
    CallAfter([this] {
        RememberView();
        if (m_host) m_host->ViewChanged();
    });
}
