// The drawing tools of the canvas: the mouse handler, the tile setter and
// the flood fill. For now only the pencil draws; the other tools replace
// this file.

#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "edit/SetElement.h"
#include "palette/Page.h"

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

bool DrawPanel::FillPoint(int, int, Element, Direction, std::set<Point<int>>&) { return false; }

void DrawPanel::EvMouse(wxMouseEvent& event) {
    if (!m_frame->m_notebook) {  // the main window is still being built
        event.Skip();
        return;
    }
    const Element current = m_frame->GetSelectedPage()->GetCurrent();
    int ux = 0, uy = 0;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &ux, &uy);
    const int cellX = ux / 16;
    const int cellY = uy / 16;
    const wxEventType type = event.GetEventType();

    if (type == wxEVT_LEAVE_WINDOW) {
        m_frame->UpdateMouseCoordinates();
    } else {
        m_frame->UpdateMouseCoordinates(cellX, cellY);
    }
    if (type == wxEVT_ENTER_WINDOW) SetFocus();
    EraseCursor(event);

    if (type == wxEVT_LEFT_DOWN) {
        m_dragActive = true;
        m_dragStartX = ux;
        m_dragStartY = uy;
        m_preview.clear();
        if (m_mode == 21) m_frame->AddUndoPoint();
    }
    if ((event.LeftIsDown() || type == wxEVT_LEFT_UP) && m_dragActive) {
        m_dragCurrentX = ux;
        m_dragCurrentY = uy;
        if (m_mode == 21 && event.LeftIsDown()) SetElement(cellX, cellY, current, event.ControlDown(), event.ShiftDown());
    }
    if (type == wxEVT_LEFT_UP && m_dragActive) m_dragActive = false;

    DrawCursor(event, current);
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
    if (event.GetWheelRotation() != 0) return;
    event.Skip();
}
