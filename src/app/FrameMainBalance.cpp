// Who reaches what first: View > Show Territory over the canvas, the Map
// Balance window beside the map, and the race on a worker thread that both
// follow. A change of the map asks for a race once the event that made it is
// handled, so that a stroke of many cells asks once per pointer move; a
// newer race cancels an older one still running, and the editor's thread
// never waits for one.

#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "analysis/Balance.h"
#include "analysis/BalanceWorker.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "dialogs/BalanceWindow.h"
#include "layout/Placement.h"
#include "ui/Ids.h"

namespace {

Rect RectOf(const wxRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

void FrameMain::PlaceBalanceWindow() {
    // Beside the main window where the work area of its display has room,
    // else where it hides the least of the palette, the status bar and the
    // canvas, as the overview is placed.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    layout::OverviewPlacementInput in;
    in.area = RectOf(area);
    in.owner = RectOf(GetRect());
    in.canvas = RectOf(m_drawPanel->GetScreenRect());
    in.palette = RectOf(m_notebook->GetScreenRect());
    if (const wxStatusBar* bar = GetStatusBar()) in.status = RectOf(bar->GetScreenRect());
    const wxSize size = m_balanceWindow->GetSize();
    in.width = size.x;
    in.height = size.y;
    const Rect at = layout::PlaceOverview(in);
    m_balanceWindow->Move(at.x, at.y);
    m_balancePlacedAt = wxPoint(at.x, at.y);
}

void FrameMain::KeepBalanceWindowOnScreen() {
    // The window grows with the armies and the races it shows. Grown past
    // the work area's edge, it is placed again where this window put it;
    // moved by the user, it moves as little as brings it back.
    const int display = wxDisplay::GetFromWindow(m_balanceWindow);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxRect now = m_balanceWindow->GetRect();
    if (area.Contains(now)) return;
    if (now.GetPosition() == m_balancePlacedAt) {
        PlaceBalanceWindow();
        return;
    }
    const Rect inside = layout::KeepInside(RectOf(now), RectOf(area));
    m_balanceWindow->Move(inside.x, inside.y);
}

void FrameMain::EvMenuClick_ViewShowTerritory(wxCommandEvent& event) { ShowTerritory(event.IsChecked()); }

void FrameMain::EvUpdateUI_Territory(wxUpdateUIEvent& event) { event.Check(m_showTerritory); }

void FrameMain::EvMenuClick_MapBalance(wxCommandEvent&) {
    ShowBalanceWindow(true);
    m_balanceWindow->Raise();
}

void FrameMain::ShowTerritory(bool show) {
    if (show == m_showTerritory) return;
    m_showTerritory = show;
    m_drawPanel->SetTerritory(show ? m_balance : nullptr);
    if (show) BalanceMapChanged();
    ViewOptionsChanged();
    RefreshPointerTile();
}

void FrameMain::ShowBalanceWindow(bool show) {
    if (show == (m_balanceWindow != nullptr)) return;
    if (show) {
        m_balanceWindow = new BalanceWindow(this, GetBalanceHost());
        if (m_balance) m_balanceWindow->ShowBalance(m_balance);
        PlaceBalanceWindow();
        m_balanceWindow->Show();
        if (m_balanceWorker) m_balanceWorker->SetOtherMovers(true);
        BalanceMapChanged();
        return;
    }
    BalanceWindow* window = m_balanceWindow;
    m_balanceWindow = nullptr;
    window->Destroy();
    // The canvas needs the race on foot only.
    if (m_balanceWorker) m_balanceWorker->SetOtherMovers(false);
}

bool FrameMain::BalanceBusy() const { return m_balanceQueued || (m_balanceWorker && m_balanceWorker->Busy()); }

void FrameMain::BalanceMapChanged() {
    if ((!m_showTerritory && !m_balanceWindow) || m_balanceQueued) return;
    m_balanceQueued = true;
    CallAfter([this] {
        m_balanceQueued = false;
        if (!m_showTerritory && !m_balanceWindow) return;
        if (!m_balanceWorker) {
            // Told on the worker's thread; the answer is taken on this one.
            m_balanceWorker =
                std::make_unique<analysis::BalanceWorker>([this] { CallAfter([this] { BalanceReady(); }); });
        }
        m_balanceWorker->SetOtherMovers(m_balanceWindow != nullptr);
        m_balanceWorker->Submit(m_document.GetMap());
    });
}

void FrameMain::BalanceMapReplaced() {
    const Map& map = m_document.GetMap();
    if (m_balance && (m_balance->width != map.GetWidth() || m_balance->height != map.GetHeight())) {
        m_balance.reset();
        m_drawPanel->SetTerritory(nullptr);
    }
    BalanceMapChanged();
}

void FrameMain::BalanceReady() {
    if (!m_balanceWorker) return;
    const analysis::BalanceWorker::Result result = m_balanceWorker->Latest();
    if (!result.balance || result.balance == m_balance) return;
    // A race of the map before a new one of another size came: the next is on its way.
    const Map& map = m_document.GetMap();
    if (result.balance->width != map.GetWidth() || result.balance->height != map.GetHeight()) return;
    m_balance = result.balance;
    if (m_showTerritory) m_drawPanel->SetTerritory(m_balance);
    if (m_balanceWindow) {
        m_balanceWindow->ShowBalance(m_balance, result.others);
        KeepBalanceWindowOnScreen();
    }
    RefreshPointerTile();
}
