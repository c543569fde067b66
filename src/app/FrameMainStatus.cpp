// The main window's status bar: the map's name, the pointer's cell and
// tile, the marks of the symmetry mode and of the view, and the view
// settings kept for the next start.

#include <algorithm>
#include <string>
#include <vector>

#include <wx/statusbr.h>

#include "analysis/Balance.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "edit/MapInformation.h"
#include "edit/Shapes.h"
#include "edit/Symmetry.h"
#include "io/ViewSettings.h"
#include "layout/Placement.h"
#include "layout/View.h"
#include "palette/Page.h"
#include "problems/ProblemsPanel.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/Translate.h"

namespace {

// The mode as the status bar names it.
const char* SymmetryName(edit::Symmetry mode) {
    switch (mode) {
        case edit::Symmetry::LeftRight: return N_("Left and Right");
        case edit::Symmetry::TopBottom: return N_("Top and Bottom");
        case edit::Symmetry::Point: return N_("Point");
        case edit::Symmetry::FourWays: return N_("Four Ways");
        case edit::Symmetry::None: break;
    }
    return N_("None");
}

// A status bar whose texts about the pointer are painted with the next
// frame: the toolkit's own paints each new text at once, which a drag over
// the canvas would pay for at every move.
class PointerStatusBar : public wxStatusBar {
public:
    using wxStatusBar::wxStatusBar;

    void SetTextForNextFrame(const wxString& text, int field) {
        m_nextFrame = true;
        SetStatusText(text, field);
        m_nextFrame = false;
    }

protected:
    void DoUpdateStatusText(int field) override {
        if (!m_nextFrame) {
            wxStatusBar::DoUpdateStatusText(field);
            return;
        }
        wxRect rect;
        if (GetFieldRect(field, rect)) RefreshRect(rect);
    }

private:
    bool m_nextFrame = false;
};

// Sets a text about the pointer in `frame`'s status bar.
void SetPointerText(wxFrame& frame, const wxString& text, int field) {
    if (auto* bar = dynamic_cast<PointerStatusBar*>(frame.GetStatusBar())) {
        bar->SetTextForNextFrame(text, field);
    } else {
        frame.SetStatusText(text, field);
    }
}

// The pointer's cell field holds the largest cell of the largest map.
int CellFieldWidth(const wxStatusBar* statusBar) { return statusBar->GetTextExtent("X: 9999, Y: 9999").x + 16; }

}  // namespace

void FrameMain::BuildStatusBar() {
    // Status bar: field 0 for help texts and the map's name, field 1 for
    // the pointer's cell.
    wxStatusBar* statusBar = new PointerStatusBar(this, ID_StatusBar, 0);
    // The window's and the bar's font held rather than asked of the theme
    // at every paint, which a drag over the canvas repeats at every move.
    // (Their colours stay the theme's: the bar's text is the theme's.)
    SetFont(GetFont());
    statusBar->SetFont(statusBar->GetFont());
    const int widths[2] = {-1, CellFieldWidth(statusBar)};
    statusBar->SetFieldsCount(2, widths);
    SetStatusBar(statusBar);
    SetStatusBarPane(0);
    UpdateStatusName();
    UpdateMouseCoordinates();
    // A menu or another window over the canvas: the pointer has left it.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        UpdateMouseCoordinates();
        event.Skip();
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (!event.GetActive()) UpdateMouseCoordinates();
        // Back from another program: it may have changed the map's file.
        // Looked at once the activation is over, never inside a question.
        if (event.GetActive() && !m_checkingFile) CallAfter([this] { CheckFileChanged(); });
        event.Skip();
    });
}

bool FrameMain::UpdateStatusName() {
    const Map& map = m_document.GetMap();
    // A name or author of any length the file may hold shows shortened.
    SetStatusText(wxString::Format(Tr("%s (by %s)"), wxString::FromUTF8(ShortMapText(map.GetName())),
                                   wxString::FromUTF8(ShortMapText(map.GetAuthor()))),
                  0);
    return true;
}

bool FrameMain::UpdateMouseCoordinates() {
    SetStatusText(wxEmptyString, 1);
    ShowPointerTile(-1, -1);
    return true;
}

bool FrameMain::UpdateMouseCoordinates(long x, long y) {
    SetPointerText(*this, "X: " + wxString::Format("%ld", x + 1) + ", Y: " + wxString::Format("%ld", y + 1), 1);
    return true;
}

void FrameMain::ShowSymmetry() {
    // The status bar marks a mode in a field of its own, which exists only
    // while a mode is on; the canvas draws the axes.
    m_tileText.clear();
    m_stepsText.clear();
    ShowStatusFields();
    m_drawPanel->Refresh();
    SaveViewSettings();
}

void FrameMain::ShowStatusFields() {
    wxStatusBar* statusBar = GetStatusBar();
    if (!statusBar) return;
    // The pointer's tile beside its cell; then the marks of the modes.
    std::vector<int> widths = {-1, CellFieldWidth(statusBar)};
    std::vector<wxString> texts;
    m_tileField = -1;
    if (!m_tileText.empty()) {
        m_tileField = static_cast<int>(widths.size());
        widths.push_back(-1);
        texts.push_back(m_tileText);
    }
    m_stepsField = -1;
    if (!m_stepsText.empty()) {
        m_stepsField = static_cast<int>(widths.size());
        widths.push_back(-1);
        texts.push_back(m_stepsText);
    }
    const edit::Symmetry mode = m_document.GetSymmetry();
    m_selectionField = -1;
    if (!m_selectionMark.empty()) m_selectionField = static_cast<int>(widths.size());
    for (const wxString& mark :
         {m_selectionMark, mode == edit::Symmetry::None ? wxString() : Tr("Symmetry: ") + Tr(SymmetryName(mode)),
          m_viewMark}) {
        if (mark.empty()) continue;
        // Room for a few more digits, so that a growing selection keeps the field.
        widths.push_back(statusBar->GetTextExtent(mark == m_selectionMark ? wxString("9999 \u00D7 9999") : mark).x +
                         16);
        texts.push_back(mark);
    }
    const wxString name = statusBar->GetStatusText(0);
    const wxString cell = statusBar->GetStatusText(1);
    statusBar->SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    statusBar->SetStatusText(name, 0);
    statusBar->SetStatusText(cell, 1);
    for (std::size_t i = 0; i < texts.size(); ++i) statusBar->SetStatusText(texts[i], static_cast<int>(i) + 2);
}

void FrameMain::ShowSelectionSize() {
    // The size of the selection drawn or floating, in a field of its own.
    Rect cells;
    const wxString mark =
        m_drawPanel->SelectionExtent(cells)
            ? wxString::FromUTF8(std::to_string(cells.width) + " \u00D7 " + std::to_string(cells.height))
            : wxString();
    if (mark == m_selectionMark) return;
    const bool rebuild = mark.empty() != m_selectionMark.empty();
    m_selectionMark = mark;
    if (rebuild || m_selectionField < 0) {
        ShowStatusFields();
    } else {
        SetStatusText(mark, m_selectionField);
    }
}

void FrameMain::ShowPointerTile(long x, long y) {
    m_pointerTileX = x;
    m_pointerTileY = y;
    // Empty off the map, and while the window is being built.
    const bool over = m_drawPanel && m_links && x >= 0 && y >= 0;
    const wxString text = over ? wxString::FromUTF8(edit::PointerCellText(m_document.GetMap(), m_drawPanel->GetMode(),
                                                                          GetSelectedPage()->GetCurrent(),
                                                                          static_cast<int>(x), static_cast<int>(y)))
                               : wxString();
    // How far each army is, while the territory shows.
    const analysis::StepField* field = m_showTerritory && m_balance ? m_balance->field.get() : nullptr;
    const wxString steps =
        over && field ? wxString::FromUTF8(analysis::StepsSentence(*field, static_cast<int>(x), static_cast<int>(y)))
                      : wxString();
    if (text == m_tileText && steps == m_stepsText) return;
    const bool rebuild = text.empty() != m_tileText.empty() || steps.empty() != m_stepsText.empty();
    m_tileText = text;
    m_stepsText = steps;
    if (rebuild) {
        ShowStatusFields();
    } else {
        if (m_tileField >= 0) SetPointerText(*this, m_tileText, m_tileField);
        if (m_stepsField >= 0) SetPointerText(*this, m_stepsText, m_stepsField);
    }
}

void FrameMain::RefreshPointerTile() { ShowPointerTile(m_pointerTileX, m_pointerTileY); }

void FrameMain::ViewOptionsChanged() {
    const int zoom = m_drawPanel->GetZoom();
    const bool grid = m_drawPanel->GetShowGrid();
    const bool units = m_drawPanel->GetShowUnits();
    const wxString mark = wxString::FromUTF8(layout::ViewMark(zoom, grid, units));
    if (mark != m_viewMark) {
        m_viewMark = mark;
        m_tileText.clear();
        m_stepsText.clear();
        ShowStatusFields();
    }
    SaveViewSettings();
}

void FrameMain::SaveViewSettings() {
    // Kept for the next start, written only when a value changed; a state
    // folder that cannot be written only loses that. The window's place is
    // noted when it closes.
    io::ViewSettings settings = m_viewSettings;
    settings.zoom = m_drawPanel->GetZoom();
    settings.grid = m_drawPanel->GetShowGrid();
    settings.units = m_drawPanel->GetShowUnits();
    settings.overview = m_overview != nullptr;
    settings.history = m_historyPanel != nullptr;
    settings.symmetry = static_cast<int>(m_document.GetSymmetry());
    settings.problems = m_problems && m_problems->IsShown();
    settings.territory = m_showTerritory;
    if (settings == m_viewSettings) return;
    m_viewSettings = settings;
    const std::string file = io::ViewSettingsFile();
    if (!file.empty()) settings.Save(file);
}

void FrameMain::RememberWindowPlace() {
    // The place of the window as the user left it, unmaximised.
    m_viewSettings.maximized = IsMaximized();
    if (!IsMaximized() && !IsIconized()) {
        const wxRect r = GetRect();
        m_viewSettings.windowX = r.x;
        m_viewSettings.windowY = r.y;
        m_viewSettings.windowWidth = r.width;
        m_viewSettings.windowHeight = r.height;
    }
    const std::string file = io::ViewSettingsFile();
    if (!file.empty()) m_viewSettings.Save(file);
}

void FrameMain::RestoreWindowPlace() {
    const io::ViewSettings& kept = m_viewSettings;
    if (kept.windowWidth > 0 && kept.windowHeight > 0) {
        // Kept on the screen, however the screens changed since.
        const wxRect display = wxGetClientDisplayRect();
        const Rect inside = layout::KeepInside({kept.windowX, kept.windowY, std::min(kept.windowWidth, display.width),
                                                std::min(kept.windowHeight, display.height)},
                                               {display.x, display.y, display.width, display.height});
        SetSize(inside.x, inside.y, inside.width, inside.height);
    }
    if (kept.maximized) Maximize(true);
}
