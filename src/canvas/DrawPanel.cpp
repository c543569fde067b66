#include "canvas/DrawPanel.h"

#include <algorithm>
#include <cstdint>

#include <wx/dcclient.h>
#include <wx/modalhook.h>
#include <wx/region.h>
#include <wx/utils.h>

#include "canvas/CanvasHost.h"
#include "canvas/StyledCursor.h"
#include "edit/Shapes.h"
#include "layout/Drag.h"
#include "model/CellSize.h"
#include "sprites/Sprites.h"

// clang-format off
wxBEGIN_EVENT_TABLE(DrawPanel, wxScrolledWindow)
    EVT_PAINT(DrawPanel::EvPaint)
    EVT_MOUSE_EVENTS(DrawPanel::EvMouse)
    EVT_KILL_FOCUS(DrawPanel::EvFocus_Kill)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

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
    : wxScrolledWindow(parent, id, pos, size, style, name),
      m_sprites(Sprites::Shared()),
      m_cursor(std::make_unique<StyledCursor>(m_sprites)) {
    (void)frame;  // the owner reaches the canvas through Attach
    // The canvas draws its own pointer, the system's is hidden over it.
    if (StyledCursor::IsOn()) StyledCursor::HideSystemPointer(*this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BackingStore::PrepareWindow(this);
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
        const int cx = inSelection ? x / kCell - selection.GetX() : x / kCell;
        const int cy = inSelection ? y / kCell - selection.GetY() : y / kCell;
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
    if (cw <= 0 || ch <= 0) area = wxRect(0, 0, kCell * map.GetWidth(), kCell * map.GetHeight());
    // Pieces of at most 128 x 64 cells keep the buffer small however large
    // the area.
    constexpr int kPieceWidth = kCell * 128;
    constexpr int kPieceHeight = kCell * 64;
    const int left = std::max(0, area.x - area.x % kCell);
    const int top = std::max(0, area.y - area.y % kCell);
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
    const int firstX = std::max(0, area.x / kCell);
    const int endX = std::min(map.GetWidth(), area.GetRight() / kCell + 1);
    const int firstY = std::max(0, area.y / kCell);
    // One row more: the tall pictures of the row below reach into the area.
    const int endY = std::min(map.GetHeight(), area.GetBottom() / kCell + 2);
    if (firstX >= endX || firstY >= endY) return wxRect();

    // Cell (x, y) lies at pixel (kCell (x - firstX), kCell (y - firstY)) of the buffer.
    const int width = kCell * (endX - firstX);
    const int height = kCell * (endY - firstY);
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
    return wxRect(kCell * firstX, kCell * firstY, width, height);
}

void DrawPanel::PaintArea(wxDC& dc, const wxRect& area) {
    // One blit of the part of the area that the map covers.
    const wxRect composed = ComposeArea(area);
    const wxRect shown = composed.Intersect(area);
    if (composed.IsEmpty() || shown.IsEmpty()) return;
    m_store.Upload(dc, m_composed, shown.x - composed.x, shown.y - composed.y, shown.width, shown.height, shown.x,
                   shown.y);
}

void DrawPanel::Refresh(bool eraseBackground, const wxRect* rect) {
    if (!rect) {
        m_store.Invalidate();
    } else {
        int vx = 0, vy = 0;
        CalcUnscrolledPosition(0, 0, &vx, &vy);
        m_store.Invalidate(*rect, vx, vy);
    }
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void DrawPanel::Repaint(const wxRect& area) { wxScrolledWindow::Refresh(true, &area); }

void DrawPanel::UpdateStore(wxDC& dc, const wxRect& box) {
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    int vx = 0, vy = 0;
    CalcUnscrolledPosition(0, 0, &vx, &vy);
    m_store.Follow(dc, client.x, client.y, vx, vy);

    const wxRegion todo = m_store.StaleIn(box);
    if (todo.IsEmpty()) return;
    const BackingStore::Writer writer(m_store);
    const wxColour background = GetBackgroundColour();
    const std::uint32_t fill = 0xFF000000u | (static_cast<std::uint32_t>(background.Red()) << 16) |
                               (static_cast<std::uint32_t>(background.Green()) << 8) | background.Blue();
    // Composed in bands of at most 128 rows, so that the buffer stays small
    // whatever the size of the view.
    constexpr int kBand = 128;
    for (wxRegionIterator it(todo); it; ++it) {
        const wxRect part = it.GetRect();
        for (int bandY = part.y; bandY < part.GetBottom() + 1; bandY += kBand) {
            const wxRect r(part.x, bandY, part.width, std::min(kBand, part.GetBottom() + 1 - bandY));
            const wxRect composed = ComposeArea(wxRect(r.x + vx, r.y + vy, r.width, r.height));
            // Composed part, in store pixels; the rest lies beyond the map.
            const wxRect inside =
                composed.IsEmpty()
                    ? wxRect()
                    : wxRect(composed.x - vx, composed.y - vy, composed.width, composed.height).Intersect(r);
            for (int y = r.y; y < r.GetBottom() + 1; ++y) {
                std::uint32_t* dst = m_store.Row(y);
                if (inside.IsEmpty() || y < inside.y || y > inside.GetBottom()) {
                    std::fill(dst + r.x, dst + r.x + r.width, fill);
                    continue;
                }
                std::fill(dst + r.x, dst + inside.x, fill);
                const std::uint32_t* src = &m_composed.px[static_cast<std::size_t>(y + vy - composed.y) *
                                                              static_cast<std::size_t>(m_composed.width) +
                                                          static_cast<std::size_t>(inside.x + vx - composed.x)];
                std::copy(src, src + inside.width, dst + inside.x);
                std::fill(dst + inside.x + inside.width, dst + r.x + r.width, fill);
            }
        }
    }
    m_store.MarkFresh(todo);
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
    const int width = kCell * map.GetWidth();
    const int height = kCell * map.GetHeight();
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
    m_store.Show(dc, box);

    DoPrepareDC(dc);
    const edit::FloatingSelection& selection = m_host->GetDocument().GetSelection();
    if (selection.Exists()) DrawOutline(dc, kCell * selection.GetX(), kCell * selection.GetY(), GetSelectionArea());
    DrawAxes(dc, m_host->GetDocument());
}

void DrawPanel::DrawOutline(wxDC& dc, int x, int y, const edit::CellRect& cells) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour("BLACK"), 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(x, y, kCell * cells.width, kCell * cells.height);
}

bool DrawPanel::RefreshSelection(int border) {
    if (!m_host) return false;
    const edit::CellRect area = GetSelectionArea();
    RefreshCells({{area.x - border, area.y - border, area.width + 2 * border, area.height + 2 * border}});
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
    const long long left = std::max<long long>(kCell * static_cast<long long>(cells.x), vx);
    const long long top = std::max<long long>(kCell * static_cast<long long>(cells.y), vy);
    const long long right = std::min<long long>(kCell * (static_cast<long long>(cells.x) + cells.width), vx + client.x);
    const long long bottom =
        std::min<long long>(kCell * (static_cast<long long>(cells.y) + cells.height), vy + client.y);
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
    CalcScrolledPosition(kCell * cell.x, kCell * cell.y - kCell, &wx, &wy);
    Repaint(wxRect(wx, wy, kCell, 2 * kCell));
}

Point<int> DrawPanel::CellCorner(Point<int> window) const {
    int ux = 0, uy = 0;
    CalcUnscrolledPosition(window.x, window.y, &ux, &uy);
    const Point<int> cell = layout::PixelToCell({ux, uy});
    int cx = 0, cy = 0;
    CalcScrolledPosition(kCell * cell.x, kCell * cell.y, &cx, &cy);
    return {cx, cy};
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
    m_cursor->Erase(*this, CellCorner({m_lastMouseX, m_lastMouseY}), kCell);
}

void DrawPanel::DrawCursor(const wxMouseEvent& event, Element current) {
    if (!StyledCursor::IsOn() || !m_host) return;
    if (!InsideClient(*this, event.GetPosition()) || event.GetEventType() == wxEVT_LEAVE_WINDOW) return;
    int ux = 0, uy = 0;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &ux, &uy);
    const Point<int> cell = layout::PixelToCell({ux, uy});
    const Map& map = m_host->GetDocument().GetMap();
    StyledCursor::Look look;
    look.tile = current;
    look.pencil = m_mode == edit::Tool::Pencil;
    look.refused = edit::RefusesPlacement(map, m_mode, current, cell.x, cell.y);
    look.tileset = map.GetTileset();
    m_cursor->Draw(*this, CellCorner({event.GetX(), event.GetY()}), kCell, {event.GetX(), event.GetY()}, look);
}

void DrawPanel::ScrollWindow(int dx, int dy, const wxRect* rect) {
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
    // The scroll position is stored after this call returns; the host hears
    // of the new view once it is.
    CallAfter([this] {
        if (m_host) m_host->ViewChanged();
    });
}
