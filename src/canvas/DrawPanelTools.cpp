// The drawing tools on the canvas: the tool session (tool/ToolSession.h)
// runs them; this file turns mouse events into its pointer values, shows
// what it answers (the previews, the bell, the panning) and handles the
// other buttons and the wheel, which choose in the palette and move the view.

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "canvas/CanvasHost.h"
#include "canvas/DrawPanel.h"
#include "edit/Picking.h"
#include "edit/SetElement.h"
#include "layout/Drag.h"
#include "model/CellSize.h"
#include "model/Progress.h"
#include "sprites/Sprites.h"
#include "ui/PreferenceStore.h"
#include "ui/ProgressWindow.h"

namespace {

// The second click of a quick double click arrives as a double-click event;
// it counts as one more press.
wxEventType PressOfDoubleClick(wxEventType type) {
    if (type == wxEVT_LEFT_DCLICK) return wxEVT_LEFT_DOWN;
    if (type == wxEVT_MIDDLE_DCLICK) return wxEVT_MIDDLE_DOWN;
    if (type == wxEVT_RIGHT_DCLICK) return wxEVT_RIGHT_DOWN;
    return type;
}

tool::Pointer::Kind KindOf(wxEventType type) {
    if (type == wxEVT_LEFT_DOWN) return tool::Pointer::Kind::Press;
    if (type == wxEVT_LEFT_UP) return tool::Pointer::Kind::Release;
    if (type == wxEVT_MOTION) return tool::Pointer::Kind::Motion;
    if (type == wxEVT_LEAVE_WINDOW) return tool::Pointer::Kind::Leave;
    return tool::Pointer::Kind::Other;
}

}  // namespace

bool DrawPanel::SetMode(edit::Tool mode) {
    // The selection tool and the magic wand work on the same selection:
    // going from one to the other keeps it; any other tool applies it.
    auto selecting = [](edit::Tool tool) { return tool == edit::Tool::Selection || tool == edit::Tool::MagicWand; };
    const bool keep = selecting(m_session.GetTool()) && selecting(mode);
    m_session.SetTool(mode);
    if (!keep) CancelSelection(true, false);
    if (m_host) m_host->ToolChanged(mode);
    return true;
}

bool DrawPanel::SetElement(int x, int y, Element tile, bool ctrl, bool shift) {
    if (!m_host) return false;
    // The document reports the changed cells; the canvas repaints them.
    return m_host->GetDocument().PlaceTile(x, y, tile, edit::Placement{ctrl, shift});
}

bool DrawPanel::FillPoint(int x, int y, Element key, edit::Direction direction, edit::Region& region) {
    return m_host && edit::FillPoint(m_host->GetDocument().GetMap(), x, y, key, direction, region);
}

tool::Pointer DrawPanel::PointerOf(const wxMouseEvent& event, wxEventType type) const {
    const layout::View view = GetView();
    tool::Pointer p;
    p.kind = KindOf(type);
    p.pixel = view.MapPixel({event.GetX(), event.GetY()});
    p.previousPixel = view.MapPixel({m_lastMouseX, m_lastMouseY});
    p.leftHeld = event.LeftIsDown();
    p.ctrl = event.ControlDown();
    p.shift = event.ShiftDown();
    p.spaceHeld = type == wxEVT_LEFT_DOWN && (m_spaceHeld || wxGetKeyState(WXK_SPACE));
    p.current = m_host->GetCurrentTile();
    p.cursorReach = layout::CursorReach(view.CellSize());
    return p;
}

void DrawPanel::EvMouse(wxMouseEvent& event) {
    if (!m_host) {  // the main window is still being built
        event.Skip();
        return;
    }
    const wxEventType type = PressOfDoubleClick(event.GetEventType());
    const tool::Pointer p = PointerOf(event, type);
    const edit::Point<int> cell = p.Cell();

    // The status bar names a cell only while the pointer is on one, as the
    // tool's action leaves it: the texts about the pointer wait until then,
    // so that a field does not show the cell's old tile in between.
    const Map& map = m_host->GetDocument().GetMap();
    const bool overMap =
        type != wxEVT_LEAVE_WINDOW && GetView().OverMap({event.GetX(), event.GetY()}, map.GetWidth(), map.GetHeight());
    m_host->HoldPointerTexts();
    if (type == wxEVT_ENTER_WINDOW) SetFocus();
    EraseCursor(event);

    // A press or release may start a long fill; after a moment it shows its
    // progress, and a paint bucket's fill may be cancelled (and is then
    // taken back whole).
    tool::Feedback show;
    {
        const bool bucket = GetMode() == edit::Tool::PaintBucket;
        ProgressWindow progress(wxGetTopLevelParent(this), bucket ? "Filling..." : "Drawing...", bucket);
        const ProgressScope scope(&progress, 0);
        show = m_session.Handle(m_host->GetDocument(), p);
    }
    Show(show);
    FollowPan(show, event.GetPosition());
    FollowEdge(event);
    if (show.pan == tool::Pan::None) {
        MouseMiddle(type);
        MousePick(type, cell, p.current);
    }
    MouseWheel(event, p.current);
    if (overMap) {
        m_host->ShowPointerCell(cell.x, cell.y);
    } else {
        m_host->ClearPointerCell();
    }

    DrawCursor(event, p.current, show.drawPreview);
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
    // The canvas handles the wheel itself: armies, zoom and scrolling.
    if (event.GetWheelRotation() != 0) return;
    event.Skip();
}

void DrawPanel::Show(const tool::Feedback& show) {
    if (show.bell) wxBell();
    if (show.showUnits) SetShowUnits(true);
    if (show.repaintAll) Refresh(true);
    for (const edit::Point<int>& c : show.wiped) InvalidateStrip(c);
    // A preview is drawn straight on the window: what is to be repainted
    // under it (the cursor's area among it) is painted first.
    if (show.repaintNow || show.drawPreview) Update();
    if (!show.drawPreview) return;
    wxClientDC dc(this);
    const layout::View view = GetView();
    if (show.outline) {
        DrawOutline(dc, view, *show.outline);
    } else {
        const int tileset = m_host->GetDocument().GetMap().GetTileset();
        for (const edit::Point<int>& c : show.drawn) {
            const edit::Point<long long> corner = view.WindowOfCell(c);
            const int wx = static_cast<int>(corner.x), wy = static_cast<int>(corner.y);
            if (view.CellSize() == kCell) {
                DrawElement(dc, wx, wy, tileset, show.tile, false, false);
            } else {
                m_sprites->DrawTileScaled(dc, wx, wy, tileset, show.tile, view.CellSize());
            }
        }
    }
    Update();
}

void DrawPanel::FollowPan(const tool::Feedback& show, const wxPoint& window) {
    switch (show.pan) {
        case tool::Pan::Starts:
            m_panStart = window;
            m_panOrigin = CalcUnscrolledPosition(wxPoint(0, 0));
            if (!HasCapture()) CaptureMouse();
            break;
        case tool::Pan::Moves: {
            const wxPoint to = m_panOrigin - (window - m_panStart);
            Scroll(std::max(0, to.x), std::max(0, to.y));
            break;
        }
        case tool::Pan::Ends:
            if (HasCapture()) ReleaseMouse();
            break;
        case tool::Pan::None:
        case tool::Pan::Holds: break;
    }
}

// Middle button: the next palette page, wrapping to the first.
void DrawPanel::MouseMiddle(wxEventType type) {
    if (type == wxEVT_MIDDLE_DOWN) m_host->ShowNextPalettePage();
}

// Right button: the tile under the pointer becomes current.
void DrawPanel::MousePick(wxEventType type, edit::Point<int> cell, Element current) {
    if (type != wxEVT_RIGHT_DOWN) return;
    if (const auto choice = edit::PickTile(m_host->GetDocument().GetMap(), cell.x, cell.y, current))
        m_host->ChooseTile(choice->page, choice->tile, true);
}

// Wheel: with Ctrl the zoom, about the cell under the pointer; else the
// army of the current building or unit; where that does not apply, and with
// Shift, it scrolls the map (Shift sideways).
void DrawPanel::MouseWheel(const wxMouseEvent& event, Element current) {
    const int rotation = event.GetWheelRotation();
    if (rotation == 0) return;
    if (event.ControlDown()) {
        SetZoom(rotation > 0 ? layout::ZoomIn(m_zoom) : layout::ZoomOut(m_zoom), event.GetPosition());
        return;
    }
    const bool sideways = event.ShiftDown() || event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    // Where the user chose a scrolling wheel, the army switch is on Alt.
    const bool switchesArmy = g_infoWheelScrolls ? event.AltDown() : true;
    if (!sideways && switchesArmy) {
        if (const auto choice = edit::WheelArmy(current, rotation)) {
            m_host->ChooseTile(choice->page, choice->tile, false);
            m_host->AnnounceCurrentTile(choice->tile);
            return;
        }
    }
    // Lines of a cell's height at 100 %, as many a notch as the system asks.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const int pixels = -rotation * event.GetLinesPerAction() * kCell / delta;
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    // A horizontal wheel turns the other way round.
    const bool horizontalAxis = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    if (sideways) {
        Scroll(std::max(0, origin.x + (horizontalAxis ? -pixels : pixels)), -1);
    } else {
        Scroll(-1, std::max(0, origin.y + pixels));
    }
}
