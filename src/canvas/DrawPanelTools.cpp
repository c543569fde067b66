// The drawing tools of the canvas: the tool mode, the mouse handler with its
// previews, the tile setter and the flood fill. What a placement does to the
// map is decided by the editing core (edit/); this file turns mouse events
// into those calls and the changed cells into repaints.

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "edit/Flood.h"
#include "edit/Picking.h"
#include "edit/SetElement.h"
#include "edit/Shapes.h"
#include "palette/Page.h"

namespace {

bool IsShapeMode(int mode) {
    return mode == edit::kModeLine || mode == edit::kModeSquare || mode == edit::kModeFilledSquare;
}

}  // namespace

bool DrawPanel::SetMode(int mode) {
    m_mode = mode;
    CancelSelection(true, false);
    wxToolBar* toolbar = m_frame->m_toolbar;
    if (toolbar && toolbar->FindById(mode) && !toolbar->GetToolState(mode)) toolbar->ToggleTool(mode, true);
    return true;
}

bool DrawPanel::SetElement(int x, int y, Element tile, bool ctrl, bool shift) {
    edit::TileSetter setter(m_frame->m_map);
    const bool changed = setter.SetElement(x, y, tile, ctrl, shift);
    for (const edit::CellRect& cells : setter.Invalidated()) {
        int wx = 0, wy = 0;
        CalcScrolledPosition(16 * cells.x, 16 * cells.y, &wx, &wy);
        const wxRect area(wx, wy, 16 * cells.width, 16 * cells.height);
        Refresh(true, &area);
    }
    return changed;
}

bool DrawPanel::FillPoint(int x, int y, Element key, Direction direction, std::set<Point<int>>& region) {
    const Map& map = m_frame->m_map;
    // The core fills a region of the map's area; cells already in the set
    // are walls for it, and the cells it adds join the set.
    edit::Region cells(map.GetWidth(), map.GetHeight());
    for (const Point<int>& cell : region) cells.Insert(cell);
    const bool joined = edit::FillPoint(map, x, y, key, direction, cells);
    if (joined) {
        for (const Point<int> cell : cells) region.insert(cell);
    }
    return joined;
}

void DrawPanel::EvMouse(wxMouseEvent& event) {
    if (!m_frame->m_notebook) {  // the main window is still being built
        event.Skip();
        return;
    }
    Map& map = m_frame->m_map;
    const Element current = m_frame->GetSelectedPage()->GetCurrent();
    int ux = 0, uy = 0;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &ux, &uy);
    const Point<int> cell = edit::PixelToCell({ux, uy});
    const wxEventType type = event.GetEventType();
    const bool leftHeld = event.LeftIsDown();
    const bool leftUp = type == wxEVT_LEFT_UP;

    if (type == wxEVT_LEAVE_WINDOW) {
        m_frame->UpdateMouseCoordinates();
    } else {
        m_frame->UpdateMouseCoordinates(cell.x, cell.y);
    }
    if (type == wxEVT_ENTER_WINDOW) SetFocus();
    EraseCursor(event);

    // Left press: start a drag, unless the tool refuses the tile.
    if (type == wxEVT_LEFT_DOWN) {
        m_dragActive = true;
        m_dragStartX = ux;
        m_dragStartY = uy;
        m_preview.clear();
        if (edit::RefusesTile(m_mode, current)) {
            // Large extras can only be placed with the pencil.
            m_dragActive = false;
            wxBell();
        }
        if (m_mode == edit::kModePencil && m_dragActive) m_frame->AddUndoPoint();  // one per stroke
        if (m_mode == edit::kModePaintBucket && m_dragActive) {
            m_frame->AddUndoPoint();
            const edit::Region region = edit::FloodRegion(map, cell.x, cell.y);
            // A fill may cover the whole map: repaint the bounds of what
            // changed once instead of every cell's surroundings.
            edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
            setter.SetElements(region, current, false, false);
            const edit::CellRect bounds = setter.InvalidatedBounds();
            if (bounds.width > 0 && bounds.height > 0) {
                const wxSize client = GetClientSize();
                int vx = 0, vy = 0;
                CalcUnscrolledPosition(0, 0, &vx, &vy);
                const long long left = std::max<long long>(16LL * bounds.x, vx);
                const long long top = std::max<long long>(16LL * bounds.y, vy);
                const long long right = std::min<long long>(16LL * (bounds.x + bounds.width), vx + client.x);
                const long long bottom = std::min<long long>(16LL * (bounds.y + bounds.height), vy + client.y);
                if (left < right && top < bottom) {
                    int wx = 0, wy = 0;
                    CalcScrolledPosition(static_cast<int>(left), static_cast<int>(top), &wx, &wy);
                    const wxRect area(wx, wy, static_cast<int>(right - left), static_cast<int>(bottom - top));
                    Refresh(true, &area);
                }
            }
            Update();
        }
        // The selection tool over a selection: a press outside applies it
        // (the same drag then draws a new outline); a press inside starts
        // moving it, Ctrl stamping a copy at the current place first.
        if (m_mode == edit::kModeSelection && m_dragActive && m_selection.Exists()) {
            if (!m_selection.Contains(cell.x, cell.y)) {
                CancelSelection(true, false);
            } else {
                m_selection.BeginMove(event.ControlDown());
                RefreshSelectionChanges();
            }
        }
    }

    // Leaving the canvas ends a shape or selection drag; nothing is applied.
    if (type == wxEVT_LEAVE_WINDOW && leftHeld && m_dragActive &&
        (IsShapeMode(m_mode) || m_mode == edit::kModeSelection)) {
        wxBell();
        m_dragActive = false;
        for (const Point<int>& c : m_preview) InvalidateStrip(c);
        Update();
    }

    // The button was released where the canvas did not see it.
    if (!leftHeld && !leftUp && m_dragActive) {
        wxBell();
        m_dragActive = false;
        Refresh(true);
        Update();
    }

    if ((leftHeld || leftUp) && m_dragActive) {
        m_dragCurrentX = ux;
        m_dragCurrentY = uy;
        const Point<int> start(m_dragStartX, m_dragStartY);
        const Point<int> now(ux, uy);
        int px = 0, py = 0;
        CalcUnscrolledPosition(m_lastMouseX, m_lastMouseY, &px, &py);

        if (m_mode == edit::kModePencil && leftHeld) SetElement(cell.x, cell.y, current, event.ControlDown(), event.ShiftDown());

        if (IsShapeMode(m_mode) || m_mode == edit::kModeSelection) {
            const std::set<Point<int>> old = m_preview;
            std::set<Point<int>> repainted;
            if (edit::PixelToCell({px, py}) != cell || leftUp) {
                m_preview.clear();
                if (m_mode != edit::kModeSelection) {
                    m_preview = edit::ShapeCells(m_mode, start, now);
                } else if (!m_selection.Exists() && now != start) {
                    m_preview = edit::ShapeCells(m_mode, start, now);
                }
                for (const Point<int>& c : edit::PreviewErased(old, m_preview, leftUp, m_mode == edit::kModeSelection)) {
                    InvalidateStrip(c);
                    repainted.insert(Point<int>(c.x, c.y - 1));
                }
                Update();
            }
            if (leftHeld) {
                if (m_mode == edit::kModeSelection && !m_preview.empty()) {
                    const edit::CellRect outline = edit::CellBounds(m_preview);
                    int wx = 0, wy = 0;
                    CalcScrolledPosition(16 * outline.x, 16 * outline.y, &wx, &wy);
                    wxClientDC dc(this);
                    dc.SetBrush(*wxTRANSPARENT_BRUSH);
                    dc.SetPen(wxPen(wxColour("BLACK"), 1, wxPENSTYLE_DOT));
                    dc.DrawRectangle(wx, wy, 16 * outline.width, 16 * outline.height);
                    Update();
                } else if (IsShapeMode(m_mode)) {
                    // Draw the cells that are new or whose picture a repaint
                    // (of a cell that left the preview, or of the styled
                    // cursor around the previous pointer) may have removed.
                    wxClientDC dc(this);
                    const int tileset = map.GetTileset();
                    for (const Point<int>& c : m_preview) {
                        if (!edit::PreviewRedraws(c, old, repainted, {px, py})) continue;
                        int wx = 0, wy = 0;
                        CalcScrolledPosition(16 * c.x, 16 * c.y, &wx, &wy);
                        DrawElement(dc, wx, wy, tileset, current, false, false);
                    }
                    Update();
                }
            }
        }
        // Moving the selection: it follows the pointer by whole cells from
        // where it was at the press; the source area of a lifted selection
        // is erased at the first move away.
        if (m_mode == edit::kModeSelection && m_selection.Exists()) {
            const Point<int> pressCell = edit::PixelToCell(start);
            const bool newCell = edit::PixelToCell({px, py}) != cell;
            const bool repaint = m_selection.MoveTo(cell.x - pressCell.x, cell.y - pressCell.y, newCell);
            RefreshSelectionChanges();
            if (repaint) Update();
        }
    }

    // Release: place the shape, or select the dragged rectangle.
    if (leftUp && m_dragActive) {
        m_dragActive = false;
        if (IsShapeMode(m_mode)) {
            m_frame->AddUndoPoint();
            for (const Point<int>& c : m_preview) SetElement(c.x, c.y, current, event.ControlDown(), event.ShiftDown());
        } else if (m_mode == edit::kModeSelection && !m_selection.Exists()) {
            if ((m_dragCurrentX != m_dragStartX || m_dragCurrentY != m_dragStartY) && !m_preview.empty()) {
                const edit::CellRect area = edit::CellBounds(m_preview);
                Select(area.x, area.y, area.width, area.height);
                Update();
            }
        }
    }

    // Middle button: the next palette page, wrapping to the first.
    if (type == wxEVT_MIDDLE_DOWN && m_frame->m_notebook->GetPageCount() > 0) m_frame->m_notebook->AdvanceSelection(true);

    // Right button: the tile under the pointer becomes current.
    if (type == wxEVT_RIGHT_DOWN) {
        if (const auto choice = edit::PickTile(map, cell.x, cell.y, current)) {
            m_frame->GetPage(choice->page)->SetCurrent(choice->tile);
            m_frame->m_notebook->SetSelection(choice->page);
        }
    }

    // Wheel: the army of the current building or unit.
    if (const auto choice = edit::WheelArmy(current, event.GetWheelRotation())) {
        m_frame->GetPage(choice->page)->SetCurrent(choice->tile);
    }

    DrawCursor(event, current);
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
    // The wheel changes armies; it never scrolls the canvas.
    if (event.GetWheelRotation() != 0) return;
    event.Skip();
}
