#include "app/FrameMain.h"

#include <algorithm>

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

#include "app/Globals.h"
#include "app/Ids.h"
#include "app/Images.h"
#include "layout/Layout.h"
#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "palette/Page.h"

// clang-format off
wxBEGIN_EVENT_TABLE(FrameMain, wxFrame)
    EVT_MENU(wxID_NEW, FrameMain::EvMenuClick_FileNew)
    EVT_MENU(wxID_OPEN, FrameMain::EvMenuClick_FileOpen)
    EVT_MENU(wxID_SAVE, FrameMain::EvMenuClick_FileSave)
    EVT_MENU(wxID_SAVEAS, FrameMain::EvMenuClick_FileSaveAs)
    EVT_MENU(ID_FileScreenshot, FrameMain::EvMenuClick_FileScreenshot)
    EVT_MENU(wxID_PREFERENCES, FrameMain::EvMenuClick_FilePreferences)
    EVT_MENU(wxID_EXIT, FrameMain::EvMenuClick_FileExit)
    EVT_MENU(ID_MapFillSea, FrameMain::EvMenuClick_MapFill)
    EVT_MENU(ID_MapFillPlains, FrameMain::EvMenuClick_MapFill)
    EVT_MENU(ID_MapFillWoods, FrameMain::EvMenuClick_MapFill)
    EVT_MENU(ID_MapFillMountains, FrameMain::EvMenuClick_MapFill)
    EVT_MENU(ID_MapFillRoads, FrameMain::EvMenuClick_MapFill)
    EVT_MENU(ID_MapInformation, FrameMain::EvMenuClick_MapInformation)
    EVT_MENU(ID_MapSettings, FrameMain::EvMenuClick_MapSettings)
    EVT_MENU(ID_MapStatus, FrameMain::EvMenuClick_MapStatus)
    EVT_MENU(wxID_UNDO, FrameMain::EvMenuClick_EditUndo)
    EVT_MENU(wxID_REDO, FrameMain::EvMenuClick_EditRedo)
    EVT_MENU(wxID_CUT, FrameMain::EvMenuClick_EditCutCopy)
    EVT_MENU(wxID_COPY, FrameMain::EvMenuClick_EditCutCopy)
    EVT_MENU(wxID_PASTE, FrameMain::EvMenuClick_EditPaste)
    EVT_MENU(ID_EditPasteTerrain, FrameMain::EvMenuClick_EditPaste)
    EVT_MENU(ID_EditPasteUnits, FrameMain::EvMenuClick_EditPaste)
    EVT_MENU(wxID_SELECTALL, FrameMain::EvMenuClick_EditSelectAll)
    EVT_MENU(ID_EditCancelSelection, FrameMain::EvMenuClick_EditCancelSelection)
    EVT_MENU(ID_EditRemoveSelection, FrameMain::EvMenuClick_EditCancelSelection)
    EVT_MENU(ID_EditFlipHorizontal, FrameMain::EvMenuClick_EditFlip)
    EVT_MENU(ID_EditFlipVertical, FrameMain::EvMenuClick_EditFlip)
    EVT_MENU(ID_EditRotateClockwise, FrameMain::EvMenuClick_EditRotate)
    EVT_MENU(ID_EditRotateCounterClockwise, FrameMain::EvMenuClick_EditRotate)
    EVT_MENU(ID_EditDeleteUnits, FrameMain::EvMenuClick_EditDeleteUnits)
    EVT_MENU(ID_EditDeleteAllUnits, FrameMain::EvMenuClick_EditDeleteAllUnits)
    EVT_MENU(wxID_ABOUT, FrameMain::EvMenuClick_HelpAbout)
    EVT_MENU_RANGE(ID_ToolPencil, ID_ToolSelection, FrameMain::EvMenuClick_ToolMode)
    EVT_UPDATE_UI(wxID_UNDO, FrameMain::EvUpdateUI_Undo)
    EVT_UPDATE_UI(wxID_REDO, FrameMain::EvUpdateUI_Redo)
    EVT_UPDATE_UI(wxID_CUT, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(wxID_COPY, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditCancelSelection, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditRemoveSelection, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditDeleteUnits, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditFlipHorizontal, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditFlipVertical, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditRotateClockwise, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditRotateCounterClockwise, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(wxID_PASTE, FrameMain::EvUpdateUI_Paste)
    EVT_UPDATE_UI(ID_EditPasteTerrain, FrameMain::EvUpdateUI_Paste)
    EVT_UPDATE_UI(ID_EditPasteUnits, FrameMain::EvUpdateUI_Paste)
    EVT_CLOSE(FrameMain::EvClose)
    EVT_TOOL_ENTER(ID_Toolbar, FrameMain::EvToolbarEnter)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Long help texts shared by a menu item and its toolbar tool.
const char* const kHelpNew = "Create a new map.";
const char* const kHelpOpen = "Open a saved map.";
const char* const kHelpSave = "Save the current map.";
const char* const kHelpUndo = "Undo the latest action.";
const char* const kHelpRedo = "Redo the latest undone action.";
const char* const kHelpCut =
    "Cut the selected map area to the clipboard. The empty area will be filled with the currently "
    "selected tile.";
const char* const kHelpCopy = "Copy the selected map area to the clipboard.";
const char* const kHelpPaste = "Paste the map area from the clipboard to the current map.";

wxMenuItem* AddItem(wxMenu* menu, int id, const wxString& label, const wxString& help) {
    wxMenuItem* item = new wxMenuItem(menu, id, label, help);
    menu->Append(item);
    return item;
}

wxToolBarToolBase* AddTool(wxToolBar* toolbar, int id, const wxString& label, images::Tool image,
                           const wxString& longHelp, wxItemKind kind) {
    return toolbar->AddTool(id, label, wxBitmap(images::ToolbarXpm(image)), wxNullBitmap, kind, label,
                            longHelp);
}

// Terrain page size; the notebook takes it and then grows by 10 pixels.
const wxSize kTerrainPageSize(222, 310);

}  // namespace

FrameMain::FrameMain(wxWindow* parent, int id, const wxPoint& pos)
    : wxFrame(parent, id, wxEmptyString, pos, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN, "frame"),
      m_map(-1, -1) {
    // Menus.
    m_menuFile = new wxMenu;
    m_menuFileNew = AddItem(m_menuFile, wxID_NEW, "&New\tCtrl+N", kHelpNew);
    m_menuFile->AppendSeparator();
    m_menuFileOpen = AddItem(m_menuFile, wxID_OPEN, "&Open...\tCtrl+O", kHelpOpen);
    m_menuFileSave = AddItem(m_menuFile, wxID_SAVE, "&Save\tCtrl+S", kHelpSave);
    m_menuFileSaveAs =
        AddItem(m_menuFile, wxID_SAVEAS, "Save &As...", "Save the current map with a new file name.");
    m_menuFileScreenshot = AddItem(m_menuFile, ID_FileScreenshot, "S&creenshot\tF12",
                                   "Save a screenshot of the current map.");
    m_menuFile->AppendSeparator();
    m_menuFilePreferences =
        AddItem(m_menuFile, wxID_PREFERENCES, "&Preferences...",
                "Choose the editor preferences such as background music volume and default map size.");
    m_menuFile->AppendSeparator();
    m_menuFileExit = AddItem(m_menuFile, wxID_EXIT, "E&xit\tAlt+F4", "Close the map editor.");

    m_menuMap = new wxMenu;
    m_menuFill = new wxMenu;
    m_menuFillSea = AddItem(m_menuFill, ID_MapFillSea, "&Sea", "Fill the whole map with sea tiles.");
    m_menuFillPlains = AddItem(m_menuFill, ID_MapFillPlains, "&Plains", "Fill the whole map with plain tiles.");
    m_menuFillWoods = AddItem(m_menuFill, ID_MapFillWoods, "&Woods", "Fill the whole map with wood tiles.");
    m_menuFillMountains =
        AddItem(m_menuFill, ID_MapFillMountains, "&Mountains", "Fill the whole map with mountain tiles.");
    m_menuFillRoads = AddItem(m_menuFill, ID_MapFillRoads, "&Roads", "Fill the whole map with road tiles.");
    m_menuMapFill = new wxMenuItem(m_menuMap, ID_MapFill, "&Fill", wxEmptyString, wxITEM_NORMAL, m_menuFill);
    m_menuMap->Append(m_menuMapFill);
    m_menuMap->AppendSeparator();
    m_menuMapInformation = AddItem(m_menuMap, ID_MapInformation, "&Information...\tCtrl+I",
                                   "View and edit map information, such as name and description.");
    m_menuMapSettings = AddItem(m_menuMap, ID_MapSettings, "&Settings...\tF10",
                                "View and edit map settings, such as tileset and size.");
    m_menuMap->AppendSeparator();
    m_menuMapStatus = AddItem(m_menuMap, ID_MapStatus, "S&tatus...\tF8",
                              "View the map status, such as number of buildings and units.");

    m_menuEdit = new wxMenu;
    m_menuEditUndo = AddItem(m_menuEdit, wxID_UNDO, "&Undo\tCtrl+Z", kHelpUndo);
    m_menuEditRedo = AddItem(m_menuEdit, wxID_REDO, "&Redo\tCtrl+Y", kHelpRedo);
    m_menuEdit->AppendSeparator();
    m_menuEditCut = AddItem(m_menuEdit, wxID_CUT, "&Cu&t\tCtrl+X", kHelpCut);
    m_menuEditCopy = AddItem(m_menuEdit, wxID_COPY, "&Copy\tCtrl+C", kHelpCopy);
    m_menuEditPaste = AddItem(m_menuEdit, wxID_PASTE, "&Paste\tCtrl+V", kHelpPaste);
    m_menuEditPasteTerrain = AddItem(m_menuEdit, ID_EditPasteTerrain, "Paste T&errain",
                                     "Paste only the terrain from the clipboard to the current map.");
    m_menuEditPasteUnits = AddItem(m_menuEdit, ID_EditPasteUnits, "Paste Un&its",
                                   "Paste only the units from the clipboard to the current map.");
    m_menuEdit->AppendSeparator();
    m_menuEditSelectAll = AddItem(m_menuEdit, wxID_SELECTALL, "Select &All\tCtrl+A", "Select the entire map.");
    m_menuEditCancelSelection =
        AddItem(m_menuEdit, ID_EditCancelSelection, "Cancel &Selection\tEsc", "Cancel the current selection.");
    m_menuEditRemoveSelection =
        AddItem(m_menuEdit, ID_EditRemoveSelection, "Re&move Selection\tDelete", "Remove the current selection.");
    m_menuEdit->AppendSeparator();
    m_menuEditFlipHorizontal = AddItem(m_menuEdit, ID_EditFlipHorizontal, "Flip &Horizontally",
                                       "Flip the selected area horizontally.");
    m_menuEditFlipVertical =
        AddItem(m_menuEdit, ID_EditFlipVertical, "Flip &Vertically", "Flip the selected area vertically.");
    m_menuEditRotateClockwise = AddItem(m_menuEdit, ID_EditRotateClockwise, "R&otate 90. Clockwise",
                                        "Rotate the selected area 90 degrees clockwise.");
    m_menuEditRotateCounterClockwise =
        AddItem(m_menuEdit, ID_EditRotateCounterClockwise, "Rotate 90. Cou&nter-clockwise",
                "Rotate the selected area 90 degrees counter-clockwise.");
    m_menuEdit->AppendSeparator();
    m_menuEditDeleteUnits =
        AddItem(m_menuEdit, ID_EditDeleteUnits, "&Delete Units", "Delete all units from the selected map area.");
    m_menuEditDeleteAllUnits =
        AddItem(m_menuEdit, ID_EditDeleteAllUnits, "De&lete All Units", "Delete all units from the map.");

    m_menuHelp = new wxMenu;
    m_menuHelpAbout = AddItem(m_menuHelp, wxID_ABOUT, "&About...\tF1", "Show information about the map editor.");

    m_menuBar = new wxMenuBar;
    m_menuBar->Append(m_menuFile, "&File");
    m_menuBar->Append(m_menuMap, "&Map");
    m_menuBar->Append(m_menuEdit, "&Edit");
    m_menuBar->Append(m_menuHelp, "&Help");
    SetMenuBar(m_menuBar);

    // Toolbar.
    m_toolbar = new wxToolBar(this, ID_Toolbar, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    m_toolNew = AddTool(m_toolbar, wxID_NEW, "New", images::kToolNew, kHelpNew, wxITEM_NORMAL);
    m_toolOpen = AddTool(m_toolbar, wxID_OPEN, "Open...", images::kToolOpen, kHelpOpen, wxITEM_NORMAL);
    m_toolSave = AddTool(m_toolbar, wxID_SAVE, "Save", images::kToolSave, kHelpSave, wxITEM_NORMAL);
    m_toolbar->AddSeparator();
    m_toolCut = AddTool(m_toolbar, wxID_CUT, "Cut", images::kToolCut, kHelpCut, wxITEM_NORMAL);
    m_toolCopy = AddTool(m_toolbar, wxID_COPY, "Copy", images::kToolCopy, kHelpCopy, wxITEM_NORMAL);
    m_toolPaste = AddTool(m_toolbar, wxID_PASTE, "Paste", images::kToolPaste, kHelpPaste, wxITEM_NORMAL);
    m_toolbar->AddSeparator();
    m_toolUndo = AddTool(m_toolbar, wxID_UNDO, "Undo", images::kToolUndo, kHelpUndo, wxITEM_NORMAL);
    m_toolRedo = AddTool(m_toolbar, wxID_REDO, "Redo", images::kToolRedo, kHelpRedo, wxITEM_NORMAL);
    m_toolbar->AddSeparator();
    m_toolPencil = AddTool(m_toolbar, ID_ToolPencil, "Pencil", images::kToolPencil,
                           "Allows you to draw tiles individually while holding down the mouse button.",
                           wxITEM_RADIO);
    m_toolLine =
        AddTool(m_toolbar, ID_ToolLine, "Line", images::kToolLine, "Allows you to draw lines.", wxITEM_RADIO);
    m_toolSquare = AddTool(m_toolbar, ID_ToolSquare, "Square", images::kToolSquare,
                           "Allows you to draw square and rectangle outlines.", wxITEM_RADIO);
    m_toolFilledSquare = AddTool(m_toolbar, ID_ToolFilledSquare, "Filled Square", images::kToolSquarefill,
                                 "Allows you to draw filled squares and rectangles.", wxITEM_RADIO);
    m_toolBucket = AddTool(m_toolbar, ID_ToolBucket, "Paint Bucket", images::kToolBucket,
                           "Allows you to change a mass of tiles instantly.", wxITEM_RADIO);
    m_toolSelection = AddTool(m_toolbar, ID_ToolSelection, "Selection Tool", images::kToolSelector,
                              "Allows you to select a part of the map to cut, copy and move.", wxITEM_RADIO);
    m_toolbar->Realize();
    m_toolbar->ToggleTool(ID_ToolPencil, true);
    SetToolBar(m_toolbar);

    // Status bar: field 0 for help texts and the map's name, field 1 for
    // the pointer's cell.
    m_statusBar = new wxStatusBar(this, ID_StatusBar, 0);
    const int widths[2] = {-1, 90};
    m_statusBar->SetFieldsCount(2, widths);
    SetStatusBar(m_statusBar);
    SetStatusBarPane(0);
    UpdateStatusName();
    UpdateMouseCoordinates();

    // Content: the canvas on the left, the palette notebook to its right.
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_drawPanel = new DrawPanel(m_panel, this, wxID_ANY, wxPoint(4, 0), wxDefaultSize,
                                wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "drawpanel");
    m_notebook = new wxNotebook(m_panel, ID_Notebook);
    m_pageTerrain = new Page(m_notebook, this, ID_PageTerrain, wxPoint(0, 0), kTerrainPageSize, 0, "Terrain");
    m_pageUnit = new Page(m_notebook, this, ID_PageUnit, wxDefaultPosition, wxDefaultSize, 0, "Unit");
    m_pageExtra = new Page(m_notebook, this, ID_PageExtra, wxDefaultPosition, wxDefaultSize, 0, "Extra");
    m_notebook->AddPage(m_pageTerrain, "Terrain");
    m_notebook->AddPage(m_pageUnit, "Unit");
    m_notebook->AddPage(m_pageExtra, "Extra");
    m_notebook->SetSize(kTerrainPageSize);
    m_notebook->SetSize(kTerrainPageSize.x, kTerrainPageSize.y + 10);

    FillPages();

    wxIconBundle icons;
    icons.AddIcon(wxIcon(images::IconXpm(16)));
    icons.AddIcon(wxIcon(images::IconXpm(32)));
    icons.AddIcon(wxIcon(images::IconXpm(48)));
    SetIcons(icons);

    DoNewReset();
    UpdateFrameSize();
    SetTitle(g_messageboxTitle);
}

Page* FrameMain::GetSelectedPage() const { return GetPage(m_notebook->GetSelection()); }

Page* FrameMain::GetPage(int index) const {
    switch (index) {
        case 1:
            return m_pageUnit;
        case 2:
            return m_pageExtra;
        default:
            return m_pageTerrain;
    }
}

bool FrameMain::UpdateFrameSize() {
    const wxRect display = wxGetClientDisplayRect();
    const wxPoint p = m_drawPanel->GetPosition();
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
    // Where the platform cannot tell the menu bar's height, the bar itself can.
    in.menuHeight = metric(wxSYS_MENU_Y) > 0 ? metric(wxSYS_MENU_Y) : (m_menuBar ? m_menuBar->GetSize().y : 0);
    in.toolbarHeight = m_toolbar ? m_toolbar->GetSize().y : 0;
    in.statusHeight = m_statusBar ? m_statusBar->GetSize().y : 0;
    const wxSize nb = m_notebook->GetSize();
    in.notebookWidth = nb.x;
    in.notebookHeight = nb.y;
    in.toolbarBestWidth = m_toolbar ? m_toolbar->GetBestSize().x : 0;
    in.mapWidth = m_map.GetWidth();
    in.mapHeight = m_map.GetHeight();
    const layout::FrameFit fit = layout::FitFrame(in);

    if (fit.scrollX || fit.scrollY) {
        m_drawPanel->SetScrollbars(1, 1, fit.virtualWidth, fit.virtualHeight, 0, 0, false);
    } else {
        m_drawPanel->SetScrollRate(0, 0);
    }
    m_drawPanel->SetVirtualSize(fit.virtualWidth, fit.virtualHeight);
    m_drawPanel->SetClientSize(fit.viewWidth, fit.viewHeight);
    m_notebook->Move(fit.notebookX, p.y);
    SetClientSize(fit.clientWidth, fit.clientHeight);
    return true;
}

bool FrameMain::UpdateStatusName() {
    SetStatusText(MapTextToWx(m_map.GetName()) + " (by " + MapTextToWx(m_map.GetAuthor()) + ")", 0);
    return true;
}

bool FrameMain::UpdateMouseCoordinates() {
    SetStatusText(wxEmptyString, 1);
    return true;
}

bool FrameMain::UpdateMouseCoordinates(long x, long y) {
    SetStatusText("X: " + wxString::Format("%ld", x + 1) + ", Y: " + wxString::Format("%ld", y + 1), 1);
    return true;
}

bool FrameMain::FillPages() {
    // Terrain: the twelve terrain kinds, then the buildings of every army.
    static const int kTerrain[2][6] = {{0, 167, 90, 150, 1, 2}, {60, 30, 39, 3, 16, 226}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) m_pageTerrain->SetElement(c, r, Element(kTerrain[r][c], Element::kTypeNative));
    for (int army = 0; army < 6; ++army)
        for (int kind = 0; kind < 7; ++kind)
            m_pageTerrain->SetElement(kind, 3 + army, Element(300 + 10 * army + kind, Element::kTypeNative));

    // Units: the eraser first, so that it starts as the current cell; the
    // cities of the five armies switch the army of the units.
    m_pageUnit->SetElement(4, 2, Element(Element::kEraser, Element::kTypeNative));
    for (int army = 0; army < 5; ++army)
        m_pageUnit->SetElement(army, 0, Element(301 + 10 * army, Element::kTypeNative));
    static const int kUnits[5][6] = {{500, 520, 522, 512, -1, -1},
                                     {502, 521, 501, 509, 510, -1},
                                     {503, 523, 511, 524, 504, -1},
                                     {526, 506, 505, 525, 531, 532},
                                     {529, 508, 527, 528, 507, 530}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            if (kUnits[r][c] >= 0) m_pageUnit->SetElement(c, 2 + r, Element(kUnits[r][c], Element::kTypeNative));

    // Extras, each by the code every piece of it simplifies to.
    static const int kExtras[3][5] = {{901, 900, 920, 921, 902}, {924, 904, 925, 923, 926}, {946, 986, 1046, 966, 1026}};
    static const int kExtraRows[3] = {0, 1, 3};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            m_pageExtra->SetElement(c, kExtraRows[r], Element(kExtras[r][c], Element::kTypeNative));
    return true;
}

void FrameMain::RestoreView(const wxPoint& viewStart) { m_drawPanel->Scroll(viewStart.x, viewStart.y); }

void FrameMain::EvMenuClick_ToolMode(wxCommandEvent& event) { m_drawPanel->SetMode(event.GetId()); }

void FrameMain::EvMenuClick_EditCutCopy(wxCommandEvent& event) { m_drawPanel->CutCopy(event.GetId()); }

void FrameMain::EvMenuClick_EditPaste(wxCommandEvent& event) { m_drawPanel->Paste(event.GetId()); }

void FrameMain::EvMenuClick_EditSelectAll(wxCommandEvent& event) { m_drawPanel->SelectAll(event.GetId()); }

void FrameMain::EvMenuClick_EditCancelSelection(wxCommandEvent& event) {
    m_drawPanel->CancelSelection(event.GetId() == ID_EditCancelSelection, true);
}

void FrameMain::EvMenuClick_EditFlip(wxCommandEvent& event) { m_drawPanel->Flip(event.GetId()); }

void FrameMain::EvMenuClick_EditRotate(wxCommandEvent& event) { m_drawPanel->Rotate(event.GetId()); }

void FrameMain::EvMenuClick_EditDeleteUnits(wxCommandEvent& event) { m_drawPanel->DeleteUnits(event.GetId()); }

void FrameMain::EvMenuClick_HelpAbout(wxCommandEvent&) {
    wxAboutDialogInfo info;
    info.SetName("Brigadon Series Map Editor");
    info.SetVersion(g_version);
    info.SetDescription(
        wxString("The Brigadon Series Map Editor is a multi-platform program ") +
        "that allows you to create and share custom maps for the Brigadon series " +
        "of games in any computer easily and quickly. See the ReadMe file for details. " +
        "\n\nCheck for updates at the editor website." +
        "\nSend your comments and questions by e-mail to mapeditor@example.org.");
    info.SetWebSite("https://example.org/", "https://example.org/");
    wxAboutBox(info);
}

void FrameMain::EvUpdateUI_Undo(wxUpdateUIEvent& event) { event.Enable(m_history.CanUndo()); }

void FrameMain::EvUpdateUI_Redo(wxUpdateUIEvent& event) { event.Enable(m_history.CanRedo()); }

void FrameMain::EvUpdateUI_SelectionDependent(wxUpdateUIEvent& event) { event.Enable(m_drawPanel->HasSelection()); }

void FrameMain::EvUpdateUI_Paste(wxUpdateUIEvent& event) { event.Enable(clipboard::OffersMapPart()); }

void FrameMain::EvToolbarEnter(wxCommandEvent& event) {
    // The toolkit shows a tool's long help while the pointer rests on it;
    // when the pointer leaves the tools the map's name comes back.
    if (event.GetSelection() == -1) UpdateStatusName();
}
