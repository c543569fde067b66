// The View menu of the main window: the windows and panels beside the map
// (the overview, the undo history, the problems) and how the canvas shows
// the map (zoom, grid, units).

#include <algorithm>
#include <vector>

#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "app/FrameMain.h"
#include "app/HistoryPanel.h"
#include "canvas/DrawPanel.h"
#include "layout/Layout.h"
#include "layout/Placement.h"
#include "layout/View.h"
#include "model/MapFormats.h"
#include "overview/OverviewWindow.h"
#include "problems/ProblemsPanel.h"
#include "ui/Ids.h"

void FrameMain::ShowOverview(bool show) {
    if (show == (m_overview != nullptr)) return;
    if (show) {
        m_overview = new OverviewWindow(m_notebook->GetParent(), GetOverviewHost());
    } else {
        // Hidden, the overview keeps nothing and hears of nothing.
        OverviewWindow* overview = m_overview;
        m_overview = nullptr;
        overview->Destroy();
    }
    PanelsChanged();
}

void FrameMain::ShowHistory(bool show) {
    if (show == (m_historyPanel != nullptr)) return;
    if (show) {
        m_historyPanel = new HistoryPanel(m_notebook->GetParent(), [this](std::size_t steps) {
            // Called from the list's own event: the steps are taken after it.
            CallAfter([this, steps] { ShowHistoryStep([this, steps] { return m_document.GoToStep(steps); }); });
        });
        m_historyPanel->Follow(m_document.GetHistory());
    } else {
        HistoryPanel* panel = m_historyPanel;
        m_historyPanel = nullptr;
        panel->Destroy();
    }
    PanelsChanged();
}

void FrameMain::PanelsChanged() {
    // A window too short for the panels grows to hold them.
    const int below = layout::ColumnBelow(PanelCount());
    const wxRect palette = m_notebook->GetRect();
    const wxSize client = GetClientSize();
    const int needed = palette.GetBottom() + 1 + below + 10;
    // Before the window first shows, the fitting makes the room.
    if (IsShown() && !IsMaximized() && client.y < needed) {
        const wxRect display = wxGetClientDisplayRect();
        const int room = display.GetBottom() + 1 - ClientToScreen(wxPoint(0, 0)).y -
                         (GetStatusBar() ? GetStatusBar()->GetSize().y : 0);
        SetClientSize(client.x, std::max(client.y, std::min(needed, room)));
    }
    LayoutPanels();
    SaveViewSettings();
}

int FrameMain::PanelCount() const {
    return (m_overview ? 1 : 0) + (m_historyPanel ? 1 : 0) + (m_problems && m_problems->IsShown() ? 1 : 0);
}

void FrameMain::LayoutPanels() {
    // Laid out once the window has its size: it shows.
    if (!m_notebook || !IsShown()) return;
    std::vector<wxWindow*> panels;
    if (m_overview) panels.push_back(m_overview);
    if (m_problems && m_problems->IsShown()) panels.push_back(m_problems);
    if (m_historyPanel) panels.push_back(m_historyPanel);
    if (panels.empty()) return;
    // Below the palette, as wide as it, down to the margin above the status bar.
    const wxRect palette = m_notebook->GetRect();
    const int bottom = GetClientSize().y - 10;
    const std::vector<layout::PanelRows> rows = layout::StackPanels(palette.GetBottom() + 1 + layout::kPanelGap, bottom,
                                                                    static_cast<int>(panels.size()), layout::kPanelGap);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const wxRect place(palette.x, rows[i].y, palette.width, rows[i].height);
        if (panels[i]->GetRect() != place) panels[i]->SetSize(place);
    }
    if (m_overview) m_overview->ViewChanged();
}

void FrameMain::ShowCell(int x, int y) {
    int unitX = 0, unitY = 0;
    m_drawPanel->GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxSize view = m_drawPanel->GetClientSize();
    const int cell = m_drawPanel->GetView().CellSize();
    // The scroll position in scroll units; the canvas keeps it within its range.
    auto start = [&](int c, int unit, int size) {
        if (unit <= 0) return -1;
        return std::max(0, (c * cell + cell / 2 - size / 2) / unit);
    };
    m_drawPanel->Scroll(start(x, unitX, view.x), start(y, unitY, view.y));
}

void FrameMain::EvMenuClick_ViewOverview(wxCommandEvent& event) { ShowOverview(event.IsChecked()); }

void FrameMain::EvMenuClick_ViewUndoHistory(wxCommandEvent& event) { ShowHistory(event.IsChecked()); }

void FrameMain::EvUpdateUI_UndoHistory(wxUpdateUIEvent& event) { event.Check(m_historyPanel != nullptr); }

void FrameMain::EvUpdateUI_Overview(wxUpdateUIEvent& event) { event.Check(m_overview != nullptr); }

void FrameMain::ShowProblems(bool show) {
    if (show == m_problems->IsShown()) return;
    m_problems->Show(show);
    if (show) m_problems->CheckNow();
    PanelsChanged();
}

void FrameMain::ProblemsMayHaveChanged() {
    if (m_problems && m_problems->IsShown()) m_problems->MapChanged();
}

analysis::LintOptions FrameMain::ProblemsOptions() const {
    analysis::LintOptions options;
    // The legacy format of the map's own file, by its extension as saving
    // chooses it; the native format has no limits to check.
    if (m_document.HasFileName()) {
        const MapType type = MaptypeForExtension(std::string(GetFileName().GetExt().utf8_str()));
        if (IsLegacyMapType(type)) options.targets.push_back(type);
    }
    options.symmetry = m_document.GetSymmetry();
    return options;
}

void FrameMain::EvMenuClick_ViewProblems(wxCommandEvent& event) { ShowProblems(event.IsChecked()); }

void FrameMain::EvUpdateUI_Problems(wxUpdateUIEvent& event) { event.Check(m_problems->IsShown()); }

void FrameMain::EvMenuClick_ViewZoom(wxCommandEvent& event) {
    const int zoom = m_drawPanel->GetZoom();
    switch (event.GetId()) {
        case ID_ViewZoomIn: m_drawPanel->SetZoom(layout::ZoomIn(zoom)); break;
        case ID_ViewZoomOut: m_drawPanel->SetZoom(layout::ZoomOut(zoom)); break;
        case ID_ViewZoomToFit: m_drawPanel->ZoomToFit(); break;
        default: m_drawPanel->SetZoom(layout::kActualSize); break;
    }
}

void FrameMain::EvMenuClick_ViewShow(wxCommandEvent& event) {
    if (event.GetId() == ID_ViewShowGrid) {
        m_drawPanel->SetShowGrid(event.IsChecked());
    } else {
        m_drawPanel->SetShowUnits(event.IsChecked());
    }
}

void FrameMain::EvUpdateUI_View(wxUpdateUIEvent& event) {
    const int zoom = m_drawPanel->GetZoom();
    switch (event.GetId()) {
        case ID_ViewZoomIn: event.Enable(layout::ZoomIn(zoom) != zoom); break;
        case ID_ViewZoomOut: event.Enable(layout::ZoomOut(zoom) != zoom); break;
        case ID_ViewActualSize: event.Enable(zoom != layout::kActualSize); break;
        case ID_ViewShowGrid: event.Check(m_drawPanel->GetShowGrid()); break;
        case ID_ViewShowUnits: event.Check(m_drawPanel->GetShowUnits()); break;
        default: break;
    }
}
