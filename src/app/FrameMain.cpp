#include "app/FrameMain.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <wx/aboutdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "analysis/BalanceWorker.h"
#include "app/HistoryPanel.h"
#include "app/PaletteTabs.h"
#include "canvas/CanvasHost.h"
#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "dialogs/BalanceWindow.h"
#include "edit/MapInformation.h"
#include "edit/Shapes.h"
#include "io/ViewSettings.h"
#include "layout/Layout.h"
#include "layout/Placement.h"
#include "layout/View.h"
#include "model/CellSize.h"
#include "model/MapFormats.h"
#include "model/TileNames.h"
#include "overview/OverviewHost.h"
#include "overview/OverviewWindow.h"
#include "palette/Page.h"
#include "palette/PaletteHost.h"
#include "problems/ProblemsHost.h"
#include "problems/ProblemsPanel.h"
#include "render/Images.h"
#include "tool/ToolTable.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/ProgramInfo.h"
#include "ui/Translate.h"
#include "ui/XpmImages.h"

namespace {

Rect RectOf(const wxRect& r) { return {r.x, r.y, r.width, r.height}; }

// Terrain page size; the notebook takes it and then grows by 10 pixels.
const wxSize kTerrainPageSize(222, 310);

bool SameChecks(const analysis::LintOptions& a, const analysis::LintOptions& b) {
    return a.targets == b.targets && a.symmetry == b.symmetry;
}

}  // namespace

// What the canvas, the palette pages and the document ask of the main
// window, answered from its own members.
class FrameMain::Links : public CanvasHost,
                         public PaletteHost,
                         public OverviewHost,
                         public ProblemsHost,
                         public BalanceHost,
                         public doc::DocumentListener {
public:
    // Keeps a reference to the window, which owns this object through m_links. Being nested in
    // FrameMain, the class may use the window's private members directly.
    explicit Links(FrameMain& frame) : m_frame(frame) {}

    // CanvasHost
    doc::Document& GetDocument() override { return m_frame.m_document; }
    Element GetCurrentTile() const override { return m_frame.GetSelectedPage()->GetCurrent(); }
    void ChooseTile(int page, Element tile, bool showPage) override {
        m_frame.GetPage(page)->SetCurrent(tile);
        if (showPage) m_frame.m_notebook->SetSelection(page);
        m_frame.RefreshPointerTile();
    }
    void AnnounceCurrentTile(Element tile) override {
        m_frame.SetStatusText(Tr("Current tile: ") + Tr(tile::NamePhrase(tile)), 0);
    }
    void ShowNextPalettePage() override {
        if (m_frame.m_notebook->GetPageCount() > 0) m_frame.m_notebook->AdvanceSelection(true);
    }
    void ShowPointerCell(long x, long y) override {
        m_frame.m_pointerTextsHeld = false;
        m_frame.UpdateMouseCoordinates(x, y);
        m_frame.ShowPointerTile(x, y);
    }
    void ClearPointerCell() override {
        m_frame.m_pointerTextsHeld = false;
        m_frame.UpdateMouseCoordinates();
    }
    void HoldPointerTexts() override { m_frame.m_pointerTextsHeld = true; }
    void ToolChanged(edit::Tool tool) override {
        wxToolBar* toolbar = m_frame.GetToolBar();
        const int id = CommandOfTool(tool);
        if (toolbar && toolbar->FindById(id) && !toolbar->GetToolState(id)) toolbar->ToggleTool(id, true);
        m_frame.RefreshPointerTile();
    }
    std::optional<edit::Tool> ToolOfKey(int keyCode) const override { return m_frame.ToolOfKey(keyCode); }
    void ViewChanged() override {
        if (m_frame.m_overview) m_frame.m_overview->ViewChanged();
    }
    void ViewOptionsChanged() override { m_frame.ViewOptionsChanged(); }

    // OverviewHost
    const Map& GetOverviewMap() override { return m_frame.m_document.GetMap(); }
    // Uses the client size, without border and scrollbars, so that the area covers just the part
    // of the map the user can see.
    Rect GetVisibleArea() override {
        const DrawPanel* canvas = m_frame.m_drawPanel;
        const wxSize size = canvas->GetClientSize();
        return canvas->GetView().MapArea(size.x, size.y);
    }
    void ShowCell(int x, int y) override { m_frame.ShowCell(x, y); }
    void OverviewClosed() override { m_frame.ShowOverview(false); }

    // ProblemsHost
    const Map& GetProblemsMap() override { return m_frame.m_document.GetMap(); }
    analysis::LintOptions GetProblemsOptions() override {
        m_frame.m_problemsOptions = m_frame.ProblemsOptions();
        return m_frame.m_problemsOptions;
    }
    void ShowProblem(const analysis::Problem& problem) override {
        if (problem.cells.empty()) return;
        m_frame.ShowCell(problem.cells.front().x, problem.cells.front().y);
        std::vector<Rect> cells;
        cells.reserve(problem.cells.size());
        for (const analysis::Cell& cell : problem.cells) cells.push_back({cell.x, cell.y, 1, 1});
        m_frame.m_drawPanel->MarkCells(cells);
    }
    // BalanceHost (and ShowCell above)
    void BalanceClosed() override { m_frame.ShowBalanceWindow(false); }

    // PaletteHost
    int GetPaletteTileset() const override { return m_frame.m_document.GetMap().GetTileset(); }
    void PaletteTileClicked() override {
        // Choosing a tile to draw with leaves the selection tool.
        DrawPanel* canvas = m_frame.m_drawPanel;
        // Any other tool is kept: clicking a palette tile while the bucket is chosen leaves the
        // bucket on.
        if (canvas->GetMode() == edit::Tool::Selection) canvas->SetMode(edit::Tool::Pencil);
        // Follows the change of mode, because PointerCellText depends on the tool as well as on
        // the tile.
        m_frame.RefreshPointerTile();
    }

    // doc::DocumentListener
    void CellsChanged(const std::vector<Rect>& cells) override {
        m_frame.m_drawPanel->RefreshCells(cells);
        if (m_frame.m_overview) m_frame.m_overview->CellsChanged(cells);
        m_frame.ProblemsMayHaveChanged();
        m_frame.BalanceMapChanged();
        m_frame.RefreshPointerTile();
    }
    void MapReplaced() override {
        m_frame.m_drawPanel->Refresh();
        if (m_frame.m_overview) m_frame.m_overview->MapReplaced();
        m_frame.ProblemsMayHaveChanged();
        m_frame.BalanceMapReplaced();
        m_frame.RefreshPointerTile();
    }
    void HistoryChanged() override {
        // The Undo and Redo tools follow the lists at once.
        if (wxToolBar* toolbar = m_frame.GetToolBar()) toolbar->UpdateWindowUI();
    }

private:
    FrameMain& m_frame;
};

FrameMain::FrameMain(wxWindow* parent, int id, const wxPoint& pos)
    : wxFrame(
          parent, id, wxEmptyString, pos, wxDefaultSize,
          // The user may resize and maximise the window; the fitting
          // still sizes it for each map.
          wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxCLOSE_BOX | wxCLIP_CHILDREN,
          "frame"),
      m_document(Map(-1, -1, PreferredMapDefaults()), [] { return g_infoUndoLimit; }) {
    m_look.Follow(*this);
    UsePreferences();
    m_keys = DefaultKeys();
    m_keysLoaded = m_keys.Load(io::KeyBindingsFile());
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    BuildContent();
    ConnectContent();

    FillPages();

    wxIconBundle icons;
    icons.AddIcon(XpmToIcon(images::IconXpm(16)));
    icons.AddIcon(XpmToIcon(images::IconXpm(32)));
    icons.AddIcon(XpmToIcon(images::IconXpm(48)));
    SetIcons(icons);

    DoNewReset();
    ShowKeysProblem();
    UpdateFrameSize();
    ShowTitle();
    // The title follows the file, the map's name and the unsaved changes,
    // however they changed.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        ShowTitle();
        ShowSelectionSize();
        if (m_historyPanel) m_historyPanel->Follow(m_document.GetHistory());
        // The first time the limit forgets a step, the status bar says so.
        if (m_document.TakeForgotten() && !m_toldForgotten) {
            m_toldForgotten = true;
            SetStatusText(wxString::Format(Tr("The oldest step can no longer be undone: the undo limit is %d steps."),
                                           g_infoUndoLimit),
                          0);
        }
        // Saved in another format or drawn in another mode, the map is
        // checked against that.
        if (m_problems->IsShown() && !SameChecks(ProblemsOptions(), m_problemsOptions)) {
            m_problemsOptions = ProblemsOptions();
            m_problems->MapChanged();
        }
    });
}

void FrameMain::ShowTitle() {
    // The task bar tells the windows apart by their maps: the file's name,
    // or the map's own name while it has no file, marked while unsaved.
    const wxString name = m_document.HasFileName() ? GetFileName().GetFullName()
                                                   : wxString::FromUTF8(ShortMapText(m_document.GetMap().GetName()));
    const wxString title = g_messageboxTitle + " - " + (m_document.IsModified() ? "*" : "") + name;
    if (GetTitle() != title) SetTitle(title);
}

void FrameMain::BuildContent() {
    // Content: the canvas on the left, the palette notebook to its right.
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // The window and this panel lie under the canvas and the status bar,
    // painted again at every frame of a drag: their background is the
    // theme's, drawn without first offering to erase it through a drawing
    // context, which nothing here would take.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    panel->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    m_drawPanel = new DrawPanel(panel, this, wxID_ANY, wxPoint(4, 0), wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL,
                                "drawpanel");
    m_notebook = new wxNotebook(panel, ID_Notebook);
    m_pageTerrain = new Page(m_notebook, this, ID_PageTerrain, wxPoint(0, 0), kTerrainPageSize, 0, "Terrain");
    m_pageUnit = new Page(m_notebook, this, ID_PageUnit, wxDefaultPosition, wxDefaultSize, 0, "Unit");
    m_pageExtra = new Page(m_notebook, this, ID_PageExtra, wxDefaultPosition, wxDefaultSize, 0, "Extra");
    m_notebook->AddPage(m_pageTerrain, Tr("Terrain"));
    m_notebook->AddPage(m_pageUnit, Tr("Unit"));
    m_notebook->AddPage(m_pageExtra, Tr("Extra"));
    // Another page gives another chosen tile, which the pointer's cell may refuse.
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        RefreshPointerTile();
        event.Skip();
    });
    m_notebook->SetSize(kTerrainPageSize);
    m_notebook->SetSize(kTerrainPageSize.x, kTerrainPageSize.y + 10);
    FitNotebookTabs(*m_notebook);

    // The toolkit does not always report that the pointer left a tool, and
    // the tool's help would stay in the status bar: the map's name comes
    // back whenever the pointer enters the canvas or the palette.
    for (wxWindow* window :
         std::initializer_list<wxWindow*>{m_drawPanel, m_notebook, m_pageTerrain, m_pageUnit, m_pageExtra}) {
        window->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
            DoGiveHelp(wxEmptyString, false);
            UpdateStatusName();
            event.Skip();
        });
    }
}

void FrameMain::ConnectContent() {
    // The children and the document meet the window only through its links.
    m_links = std::make_unique<Links>(*this);
    m_drawPanel->Attach(m_links.get());
    // The view as the user left it.
    const io::ViewSettings view = io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom);
    m_viewSettings = view;
    m_drawPanel->SetZoom(view.zoom);
    m_drawPanel->SetShowGrid(view.grid);
    m_drawPanel->SetShowUnits(view.units);
    m_document.SetSymmetry(static_cast<edit::Symmetry>(view.symmetry));
    ShowSymmetry();
    if (view.overview) ShowOverview(true);
    if (view.history) ShowHistory(true);
    m_problems = new ProblemsPanel(m_drawPanel->GetParent(), m_links.get());
    m_problems->Show(view.problems);
    ShowTerritory(view.territory);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutContent();
    });
    // A window fitted before it first showed measured bars that were not
    // laid out yet; where it then reaches past the work area, it is fitted
    // again with the sizes they took.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) return;
        LayoutPanels();
        CallAfter([this] {
            if (!IsMaximized() && !wxGetClientDisplayRect().Contains(GetRect())) UpdateFrameSize();
        });
    });
    for (Page* page : {m_pageTerrain, m_pageUnit, m_pageExtra}) page->Attach(m_links.get());
    m_document.AddListener(m_links.get());
}

FrameMain::~FrameMain() {
    // The children outlive this body; they must not reach back any more.
    // The race stops first: it tells this window when it is done.
    m_balanceWorker.reset();
    ShowBalanceWindow(false);
    if (m_overview) m_overview->Destroy();
    m_overview = nullptr;
    if (m_historyPanel) m_historyPanel->Destroy();
    m_historyPanel = nullptr;
    m_problems->Detach();
    m_document.RemoveListener(m_links.get());
    m_drawPanel->Attach(nullptr);
    for (Page* page : {m_pageTerrain, m_pageUnit, m_pageExtra}) page->Attach(nullptr);
}

BalanceHost* FrameMain::GetBalanceHost() { return m_links.get(); }

OverviewHost* FrameMain::GetOverviewHost() { return m_links.get(); }

// The document keeps the name as bytes in the file system's encoding. They are converted here and
// turned back by SetFileName with fn_str, so the two must go on using matching conversions.
// Without a name the result is an empty wxFileName, for which IsOk is false.
wxFileName FrameMain::GetFileName() const {
    if (!m_document.HasFileName()) return wxFileName();
    return wxFileName(wxString(m_document.GetFileName().c_str(), *wxConvFileName));
}

void FrameMain::SetFileName(const wxFileName& filename) {
    m_document.SetFileName(filename.IsOk() ? std::string(filename.GetFullPath().fn_str()) : std::string());
    // The list checks the map against its file's format.
    ProblemsMayHaveChanged();
}

Page* FrameMain::GetSelectedPage() const { return GetPage(m_notebook->GetSelection()); }

// Any index other than 1 and 2 gives the terrain page. That includes the -1 a notebook reports
// when no page is selected, so GetSelectedPage does not return null once the pages exist.
Page* FrameMain::GetPage(int index) const {
    switch (index) {
        case 1: return m_pageUnit;
        case 2: return m_pageExtra;
        default: return m_pageTerrain;
    }
}

layout::FrameFitInput FrameMain::FitInput() const {
    const wxRect display = wxGetClientDisplayRect();
    const wxPoint p = m_drawPanel->GetPosition();
    wxMenuBar* menuBar = GetMenuBar();
    wxToolBar* toolbar = GetToolBar();
    wxStatusBar* statusBar = GetStatusBar();
    // Metrics the platform cannot tell are reported as -1; they count as 0.
    auto metric = [this](wxSystemMetric which) { return std::max(0, wxSystemSettings::GetMetric(which, this)); };
    layout::FrameFitInput in;
    in.displayWidth = display.width;
    in.displayHeight = display.height;
    in.canvasX = p.x;
    in.canvasY = p.y;
    in.frameBorderWidth = metric(wxSYS_FRAMESIZE_X);
    in.frameBorderHeight = metric(wxSYS_FRAMESIZE_Y);
    in.captionHeight = metric(wxSYS_CAPTION_Y);
    // Where the platform cannot tell the menu bar's height, the bar itself
    // can; before the window first shows, the bars know only the height
    // they will take.
    auto height = [](const wxWindow* bar) { return bar ? std::max(bar->GetSize().y, bar->GetBestSize().y) : 0; };
    in.menuHeight = metric(wxSYS_MENU_Y) > 0 ? metric(wxSYS_MENU_Y) : height(menuBar);
    in.toolbarHeight = height(toolbar);
    in.statusHeight = height(statusBar);
    const wxSize nb = m_notebook->GetSize();
    in.notebookWidth = nb.x;
    in.notebookHeight = nb.y;
    in.toolbarBestWidth = toolbar ? toolbar->GetBestSize().x : 0;
    in.mapWidth = m_document.GetMap().GetWidth();
    in.mapHeight = m_document.GetMap().GetHeight();
    in.cellPixels = m_drawPanel->GetView().CellSize();
    in.columnBelow = layout::ColumnBelow(PanelCount());
    return in;
}

bool FrameMain::UpdateFrameSize() {
    const wxRect display = wxGetClientDisplayRect();
    const wxPoint p = m_drawPanel->GetPosition();
    const wxSize nb = m_notebook->GetSize();
    const layout::FrameFit fit = layout::FitFrame(FitInput());

    if (fit.scrollX || fit.scrollY) {
        m_drawPanel->SetScrollbars(1, 1, fit.virtualWidth, fit.virtualHeight, 0, 0, false);
    } else {
        m_drawPanel->SetScrollRate(0, 0);
    }
    m_drawPanel->SetVirtualSize(fit.virtualWidth, fit.virtualHeight);
    m_drawPanel->SetClientSize(fit.viewWidth, fit.viewHeight);
    m_notebook->Move(fit.notebookX, p.y);
    // The content as fitted; a window the user resizes or maximises
    // stretches the canvas from here.
    m_fitted.canvasX = p.x;
    m_fitted.canvasY = p.y;
    m_fitted.canvasWidth = m_drawPanel->GetSize().x;
    m_fitted.canvasHeight = m_drawPanel->GetSize().y;
    m_fitted.notebookX = fit.notebookX;
    m_fitted.clientWidth = fit.clientWidth;
    m_fitted.clientHeight = fit.clientHeight;
    const layout::ClientSize least = layout::MinimumClient(m_fitted, p.x, nb.x, nb.y);
    SetMinClientSize(wxSize(least.width, least.height));
    if (IsMaximized()) {
        LayoutContent();
    } else {
        SetClientSize(fit.clientWidth, fit.clientHeight);
    }
    // A window grown past the screen's edge moves back onto it.
    const wxRect outer = GetRect();
    const Rect inside = layout::KeepInside(RectOf(outer), RectOf(display));
    if (inside.x != outer.x || inside.y != outer.y) Move(inside.x, inside.y);
    // The panels below the palette follow it; the view may have moved
    // without a scroll (a new map starts at its top left).
    LayoutPanels();
    return true;
}

bool FrameMain::FillPages() {
    m_pageTerrain->SetContents(edit::PaletteContents(edit::PaletteKind::kTerrain));
    m_pageUnit->SetContents(edit::PaletteContents(edit::PaletteKind::kUnits));
    m_pageExtra->SetContents(edit::PaletteContents(edit::PaletteKind::kExtras));
    return true;
}

// The position is in scroll units, which UpdateFrameSize sets to one pixel. Call this after a fit,
// because the fit moves the view to the top left.
void FrameMain::RestoreView(const wxPoint& viewStart) { m_drawPanel->Scroll(viewStart.x, viewStart.y); }

// Reached through an id range from ID_ToolPencil to ID_ToolSelection, so the tool ids must stay
// consecutive. ToolOfCommand is the counterpart of the CommandOfTool that ToolChanged uses for the
// opposite direction.
void FrameMain::EvMenuClick_ToolMode(wxCommandEvent& event) { m_drawPanel->SetMode(ToolOfCommand(event.GetId())); }

void FrameMain::NameStep(unsigned long long before, const Phrase& name) {
    if (m_document.StepsAdded() != before) m_document.NameLastStep(name);
}

void FrameMain::EvMenuClick_EditCutCopy(wxCommandEvent& event) {
    const unsigned long long before = m_document.StepsAdded();
    m_drawPanel->CutCopy(event.GetId());
    NameStep(before, N_("Cut"));
}

void FrameMain::EvMenuClick_EditPaste(wxCommandEvent& event) {
    const unsigned long long before = m_document.StepsAdded();
    m_drawPanel->Paste(event.GetId());
    const Rect area = m_drawPanel->GetSelectionArea();
    NameStep(before, {N_("Paste %d \u00D7 %d"), {Number(area.width), Number(area.height)}});
}

void FrameMain::EvMenuClick_EditSelectAll(wxCommandEvent& event) { m_drawPanel->SelectAll(event.GetId()); }

void FrameMain::EvMenuClick_EditCancelSelection(wxCommandEvent& event) {
    const unsigned long long before = m_document.StepsAdded();
    m_drawPanel->CancelSelection(event.GetId() == ID_EditCancelSelection, true);
    NameStep(before, event.GetId() == ID_EditCancelSelection ? N_("Place Selection") : N_("Remove Selection"));
}

void FrameMain::EvMenuClick_EditFlip(wxCommandEvent& event) {
    const unsigned long long before = m_document.StepsAdded();
    m_drawPanel->Flip(event.GetId());
    NameStep(before, event.GetId() == ID_EditFlipHorizontal ? N_("Flip Horizontally") : N_("Flip Vertically"));
}

void FrameMain::EvMenuClick_EditRotate(wxCommandEvent& event) {
    const unsigned long long before = m_document.StepsAdded();
    m_drawPanel->Rotate(event.GetId());
    NameStep(before, event.GetId() == ID_EditRotateClockwise ? N_("Rotate Clockwise") : N_("Rotate Counter-clockwise"));
}

void FrameMain::EvMenuClick_EditDeleteUnits(wxCommandEvent& event) {
    const unsigned long long before = m_document.StepsAdded();
    m_drawPanel->DeleteUnits(event.GetId());
    NameStep(before, N_("Delete Units"));
}

void FrameMain::EvMenuClick_HelpAbout(wxCommandEvent&) {
    wxAboutDialogInfo info;
    info.SetName(g_messageboxTitle);
    info.SetVersion(g_version);
    info.SetDescription(Tr("The Brigadon Series Map Editor is a multi-platform program that allows you to create and "
                           "share custom maps for the Brigadon series of games in any computer easily and quickly. "
                           "See the ReadMe file for details. ") +
                        "\n\n" +
                        wxString::Format(Tr("Tool keys while the map has the focus: %s."), Tr(ToolKeysPhrase())) +
                        "\n\n" + Tr("Check for updates at the editor website.") + "\n" +
                        wxString::Format(Tr("Send your comments and questions by e-mail to %s."), program::kContact));
    info.SetWebSite(program::kHomepage, program::kHomepage);
    wxAboutBox(info);
}

void FrameMain::EvUpdateUI_Undo(wxUpdateUIEvent& event) { event.Enable(m_document.CanUndo()); }

void FrameMain::EvUpdateUI_Redo(wxUpdateUIEvent& event) { event.Enable(m_document.CanRedo()); }

void FrameMain::EvUpdateUI_SelectionDependent(wxUpdateUIEvent& event) { event.Enable(m_drawPanel->HasSelection()); }

// Asked for each of the three paste commands, before the Edit menu opens and also while the
// program is idle. The answer must not wait long for the program that owns the clipboard;
// BM_EditMenuWithAStoppedOwner times this path.
void FrameMain::EvUpdateUI_Paste(wxUpdateUIEvent& event) { event.Enable(clipboard::OffersMapPart()); }

void FrameMain::EvToolbarEnter(wxCommandEvent& event) {
    // The toolkit shows a tool's long help while the pointer rests on it;
    // when the pointer leaves the tools the map's name comes back.
    if (event.GetSelection() == -1) UpdateStatusName();
}

void FrameMain::EvMenuClick_EditSymmetry(wxCommandEvent& event) {
    m_document.SetSymmetry(SymmetryOfCommand(event.GetId()));
    ShowSymmetry();
    // The list checks the map against the mode in force.
    ProblemsMayHaveChanged();
}

void FrameMain::EvUpdateUI_Symmetry(wxUpdateUIEvent& event) {
    // One handler answers for all five items: the current mode is turned into its command id, and
    // only the item with that id is ticked.
    event.Check(CommandOfSymmetry(m_document.GetSymmetry()) == event.GetId());
}

void FrameMain::LayoutContent() {
    if (m_fitted.clientWidth <= 0 || !m_drawPanel || !m_notebook) return;
    const wxSize client = GetClientSize();
    const layout::StretchedContent content = layout::StretchContent(m_fitted, client.x, client.y);
    const wxPoint at = m_drawPanel->GetPosition();
    // A small canvas that a zoom gave scroll bars grows to hold them, into
    // the room beside the palette and above the status bar.
    const Map& map = m_document.GetMap();
    const int cell = m_drawPanel->GetView().CellSize();
    const wxSize border = m_drawPanel->GetWindowBorderSize();
    const bool scrolls = static_cast<long long>(cell) * map.GetWidth() > content.canvasWidth - border.x ||
                         static_cast<long long>(cell) * map.GetHeight() > content.canvasHeight - border.y;
    const wxSize canvas(layout::ScrolledSide(content.canvasWidth, scrolls, content.notebookX - at.x - 10),
                        layout::ScrolledSide(content.canvasHeight, scrolls, client.y - at.y));
    if (m_drawPanel->GetSize() != canvas) m_drawPanel->SetSize(at.x, at.y, canvas.x, canvas.y);
    const wxPoint notebook(content.notebookX, m_notebook->GetPosition().y);
    if (m_notebook->GetPosition() != notebook) m_notebook->Move(notebook);
    LayoutPanels();
}
