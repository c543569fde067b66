// The drawing tools of the canvas: the tool mode and the mouse handler with
// one handler per tool. What a placement does to the map is decided by the
// document and the editing core; this file turns mouse events into those
// calls and draws the previews.

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "canvas/CanvasHost.h"
#include "canvas/DrawPanel.h"
#include "edit/Flood.h"
#include "edit/Picking.h"
#include "edit/SetElement.h"
#include "edit/Shapes.h"
#include "layout/Drag.h"
#include "model/CellSize.h"
#include "sprites/Sprites.h"
#include "ui/PreferenceStore.h"

namespace {

bool IsShapeTool(edit::Tool tool) {
    return tool == edit::Tool::Line || tool == edit::Tool::Square || tool == edit::Tool::FilledSquare;
}

// The second click of a quick double click arrives as a double-click event;
// it counts as one more press.
wxEventType PressOfDoubleClick(wxEventType type) {
    if (type == wxEVT_LEFT_DCLICK) return wxEVT_LEFT_DOWN;
    if (type == wxEVT_MIDDLE_DCLICK) return wxEVT_MIDDLE_DOWN;
    if (type == wxEVT_RIGHT_DCLICK) return wxEVT_RIGHT_DOWN;
    return type;
}

}  // namespace

bool DrawPanel::SetMode(edit::Tool mode) {
    m_mode = mode;
    CancelSelection(true, false);
    if (m_host) m_host->ToolChanged(mode);
    return true;
}

bool DrawPanel::SetElement(int x, int y, Element tile, bool ctrl, bool shift) {
    if (!m_host) return false;
    // The document reports the changed cells; the canvas repaints them.
    return m_host->GetDocument().SetElement(x, y, tile, edit::Placement{ctrl, shift});
}

bool DrawPanel::FillPoint(int x, int y, Element key, Direction direction, std::set<Point<int>>& region) {
    if (!m_host) return false;
    const Map& map = m_host->GetDocument().GetMap();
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
    if (!m_host) {  // the main window is still being built
        event.Skip();
        return;
    }
    const layout::View view = GetView();
    const Point<int> window(event.GetX(), event.GetY());
    const Pointer p{event,
                    PressOfDoubleClick(event.GetEventType()),
                    window,
                    view.MapPixel(window),
                    view.Cell(window),
                    m_host->GetCurrentTile(),
                    event.LeftIsDown(),
                    event.GetEventType() == wxEVT_LEFT_UP};

    TrackPointer(p);
    if (!MousePan(p)) {
        if (p.type == wxEVT_LEFT_DOWN) PressLeft(p);
        EndLostDrag(p);
        if ((p.leftHeld || p.leftUp) && m_dragActive) DragAndRelease(p);
        MouseMiddle(p);
        MousePick(p);
    }
    MouseWheel(p);

    DrawCursor(event, p.current);
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
    // The canvas handles the wheel itself: armies, zoom and scrolling.
    if (event.GetWheelRotation() != 0) return;
    event.Skip();
}

void DrawPanel::TrackPointer(const Pointer& p) {
    // The status bar names a cell only while the pointer is on one.
    const Map& map = m_host->GetDocument().GetMap();
    if (p.type == wxEVT_LEAVE_WINDOW || !GetView().OverMap(p.window, map.GetWidth(), map.GetHeight())) {
        m_host->ClearPointerCell();
    } else {
        m_host->ShowPointerCell(p.cell.x, p.cell.y);
    }
    if (p.type == wxEVT_ENTER_WINDOW) SetFocus();
    EraseCursor(p.event);
}

// Left press: start a drag, unless the tool refuses the tile.
void DrawPanel::PressLeft(const Pointer& p) {
    m_dragActive = true;
    m_dragStart = p.pixel;
    m_preview.clear();
    m_strokeStarted = false;
    if (edit::RefusesTile(m_mode, p.current)) {
        // Large extras can only be placed with the pencil.
        m_dragActive = false;
        wxBell();
        return;
    }
    // Units are not drawn where they cannot be seen: the unit layer shows
    // again.
    if (p.current.IsForeground() && m_mode != edit::Tool::Selection) SetShowUnits(true);
    if (m_mode == edit::Tool::Pencil) m_host->GetDocument().AddUndoPoint();  // one per stroke
    if (m_mode == edit::Tool::PaintBucket) MouseBucket(p);
    if (m_mode == edit::Tool::Selection && HasSelection()) {
        // A press outside the selection applies it (the same drag then draws
        // a new outline); a press inside starts moving it, Ctrl stamping a
        // copy at the current place first.
        if (!m_host->GetDocument().GetSelection().Contains(p.cell.x, p.cell.y)) {
            CancelSelection(true, false);
        } else {
            const bool leaveCopy = p.event.ControlDown();
            m_host->GetDocument().ChangeSelection(
                [&](edit::FloatingSelection& selection) { return selection.BeginMove(leaveCopy); });
        }
    }
}

// A drag ends without anything applied when the pointer leaves the canvas
// with a shape or a selection, or when the button was released where the
// canvas did not see it.
void DrawPanel::EndLostDrag(const Pointer& p) {
    if (p.type == wxEVT_LEAVE_WINDOW && p.leftHeld && m_dragActive &&
        (IsShapeTool(m_mode) || m_mode == edit::Tool::Selection)) {
        wxBell();
        m_dragActive = false;
        for (const Point<int>& c : m_preview) InvalidateStrip(c);
        Update();
    }
    if (!p.leftHeld && !p.leftUp && m_dragActive) {
        wxBell();
        m_dragActive = false;
        Refresh(true);
        Update();
    }
}

void DrawPanel::DragAndRelease(const Pointer& p) {
    switch (m_mode) {
        case edit::Tool::Pencil: MousePencil(p); break;
        case edit::Tool::Line:
        case edit::Tool::Square:
        case edit::Tool::FilledSquare: MouseShape(p); break;
        case edit::Tool::Selection: MouseSelection(p); break;
        case edit::Tool::PaintBucket: break;  // the press did it all
    }
    if (p.leftUp) m_dragActive = false;
}

// The pencil places the cell under the pointer and, when the pointer moved
// fast, the cells crossed since the previous event, so a stroke has no holes.
void DrawPanel::MousePencil(const Pointer& p) {
    if (!p.leftHeld) return;
    const bool ctrl = p.event.ControlDown();
    const bool shift = p.event.ShiftDown();
    if (!m_strokeStarted) {
        SetElement(p.cell.x, p.cell.y, p.current, ctrl, shift);
    } else {
        for (const Point<int>& c : layout::StrokeCells(m_strokeLast, p.pixel))
            SetElement(c.x, c.y, p.current, ctrl, shift);
    }
    m_strokeStarted = true;
    m_strokeLast = p.pixel;
}

void DrawPanel::MouseBucket(const Pointer& p) {
    doc::Document& document = m_host->GetDocument();
    document.AddUndoPoint();
    const edit::Region region = edit::FloodRegion(document.GetMap(), p.cell.x, p.cell.y);
    // A fill may cover the whole map: its bounds are repainted once instead
    // of every cell's surroundings.
    document.SetElements(region, p.current, {}, doc::Document::Report::Bounds);
    Update();
}

// Shapes: a preview while dragging, placed on release.
void DrawPanel::MouseShape(const Pointer& p) {
    UpdatePreview(p);
    if (!p.leftUp) return;
    doc::Document& document = m_host->GetDocument();
    document.AddUndoPoint();
    // The cells in set order, as one run (and its images in a symmetric mode).
    document.SetElements(m_preview, p.current, edit::Placement{p.event.ControlDown(), p.event.ShiftDown()},
                         doc::Document::Report::EachPlacement);
}

// The selection tool: an outline while dragging; the release selects the
// dragged rectangle. A selection follows the pointer by whole cells from
// where it was at the press; a lifted one's source area is erased at the
// first move away.
void DrawPanel::MouseSelection(const Pointer& p) {
    UpdatePreview(p);
    if (HasSelection()) {
        const Point<int> pressCell = layout::PixelToCell(m_dragStart);
        const bool newCell = GetView().Cell({m_lastMouseX, m_lastMouseY}) != p.cell;
        const bool repaint = m_host->GetDocument().ChangeSelection([&](edit::FloatingSelection& selection) {
            return selection.MoveTo(p.cell.x - pressCell.x, p.cell.y - pressCell.y, newCell);
        });
        if (repaint) Update();
        return;
    }
    if (!p.leftUp) return;
    if (p.pixel != m_dragStart && !m_preview.empty()) {
        const Rect area = edit::CellBounds(m_preview);
        Select(area.x, area.y, area.width, area.height);
        Update();
    }
}

void DrawPanel::UpdatePreview(const Pointer& p) {
    const bool selection = m_mode == edit::Tool::Selection;
    const Point<int>& start = m_dragStart;
    const layout::View view = GetView();
    const Point<int> previous = view.MapPixel({m_lastMouseX, m_lastMouseY});

    const std::set<Point<int>> old = m_preview;
    std::set<Point<int>> repainted;
    if (layout::PixelToCell(previous) != p.cell || p.leftUp) {
        m_preview.clear();
        if (!selection || (!HasSelection() && p.pixel != start)) m_preview = layout::ShapeCells(m_mode, start, p.pixel);
        for (const Point<int>& c : layout::PreviewErased(old, m_preview, p.leftUp, selection)) {
            InvalidateStrip(c);
            repainted.insert(Point<int>(c.x, c.y - 1));
        }
        Update();
    }
    if (!p.leftHeld) return;
    if (selection && !m_preview.empty()) {
        wxClientDC dc(this);
        DrawOutline(dc, view, edit::CellBounds(m_preview));
        Update();
    } else if (!selection) {
        // Draw the cells that are new or whose picture a repaint (of a cell
        // that left the preview, or of the styled cursor around the previous
        // pointer) may have removed.
        wxClientDC dc(this);
        const int tileset = m_host->GetDocument().GetMap().GetTileset();
        const int reach = layout::CursorReach(view.CellSize());
        for (const Point<int>& c : m_preview) {
            if (!layout::PreviewRedraws(c, old, repainted, previous, reach)) continue;
            const Point<long long> corner = view.WindowOfCell(c);
            const int wx = static_cast<int>(corner.x), wy = static_cast<int>(corner.y);
            if (view.CellSize() == kCell) {
                DrawElement(dc, wx, wy, tileset, p.current, false, false);
            } else {
                m_sprites->DrawTileScaled(dc, wx, wy, tileset, p.current, view.CellSize());
            }
        }
        Update();
    }
}

// Middle button: the next palette page, wrapping to the first.
void DrawPanel::MouseMiddle(const Pointer& p) {
    if (p.type == wxEVT_MIDDLE_DOWN) m_host->ShowNextPalettePage();
}

// Right button: the tile under the pointer becomes current.
void DrawPanel::MousePick(const Pointer& p) {
    if (p.type != wxEVT_RIGHT_DOWN) return;
    if (const auto choice = edit::PickTile(m_host->GetDocument().GetMap(), p.cell.x, p.cell.y, p.current))
        m_host->ChooseTile(choice->page, choice->tile, true);
}

// Wheel: with Ctrl the zoom, about the cell under the pointer; else the
// army of the current building or unit; where that does not apply, and with
// Shift, it scrolls the map (Shift sideways).
void DrawPanel::MouseWheel(const Pointer& p) {
    const int rotation = p.event.GetWheelRotation();
    if (rotation == 0) return;
    if (p.event.ControlDown()) {
        SetZoom(rotation > 0 ? layout::ZoomIn(m_zoom) : layout::ZoomOut(m_zoom), wxPoint(p.window.x, p.window.y));
        return;
    }
    const bool sideways = p.event.ShiftDown() || p.event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    // Where the user chose a scrolling wheel, the army switch is on Alt.
    const bool switchesArmy = g_infoWheelScrolls ? p.event.AltDown() : true;
    if (!sideways && switchesArmy) {
        if (const auto choice = edit::WheelArmy(p.current, rotation)) {
            m_host->ChooseTile(choice->page, choice->tile, false);
            m_host->AnnounceCurrentTile(choice->tile);
            return;
        }
    }
    // Lines of a cell's height at 100 %, as many a notch as the system asks.
    const int delta = p.event.GetWheelDelta() > 0 ? p.event.GetWheelDelta() : 120;
    const int pixels = -rotation * p.event.GetLinesPerAction() * kCell / delta;
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    // A horizontal wheel turns the other way round.
    const bool horizontalAxis = p.event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    if (sideways) {
        Scroll(std::max(0, origin.x + (horizontalAxis ? -pixels : pixels)), -1);
    } else {
        Scroll(-1, std::max(0, origin.y + pixels));
    }
}

bool DrawPanel::MousePan(const Pointer& p) {
    if (p.type == wxEVT_LEFT_DOWN && (m_spaceHeld || wxGetKeyState(WXK_SPACE)) && !m_dragActive) {
        m_panning = true;
        m_panStart = wxPoint(p.window.x, p.window.y);
        m_panOrigin = CalcUnscrolledPosition(wxPoint(0, 0));
        if (!HasCapture()) CaptureMouse();
        return true;
    }
    if (!m_panning) return false;
    if (p.leftHeld && p.type == wxEVT_MOTION) {
        const wxPoint to = m_panOrigin - (wxPoint(p.window.x, p.window.y) - m_panStart);
        Scroll(std::max(0, to.x), std::max(0, to.y));
    }
    if (!p.leftHeld || p.leftUp) {
        m_panning = false;
        if (HasCapture()) ReleaseMouse();
    }
    return true;
}
