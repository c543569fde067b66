// Who reaches what first: View > Show Territory over the canvas, the Map
// Balance window beside the map, and the race on a worker thread that both
// follow. A change of the map asks for a race once the event that made it is
// handled, so that a stroke of many cells asks once per pointer move; a
// newer race cancels an older one still running, and the editor's thread
// never waits for one.

#include <algorithm>

#include <wx/display.h>
#include <wx/statusbr.h>

#include "analysis/Balance.h"
#include "analysis/BalanceWorker.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "dialogs/BalanceWindow.h"
#include "ui/Ids.h"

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
        // Beside the main window: on its right, else on its left, else
        // below it, where the screen has room; else at the screen's right.
        const wxRect outer = GetRect();
        const wxRect area = wxGetClientDisplayRect();
        const wxSize size = m_balanceWindow->GetSize();
        wxPoint at(area.GetRight() + 1 - size.x, outer.y);
        if (outer.GetRight() + 1 + size.x <= area.GetRight() + 1) {
            at = wxPoint(outer.GetRight() + 1, outer.y);
        } else if (outer.x - size.x >= area.x) {
            at = wxPoint(outer.x - size.x, outer.y);
        } else if (outer.GetBottom() + 1 + size.y <= area.GetBottom() + 1) {
            at = wxPoint(outer.x, outer.GetBottom() + 1);
        }
        m_balanceWindow->Move(std::max(area.x, at.x), std::max(area.y, at.y));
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
    if (m_balanceWindow) m_balanceWindow->ShowBalance(m_balance, result.others);
    RefreshPointerTile();
}
