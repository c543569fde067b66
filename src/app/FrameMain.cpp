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

#include "canvas/CanvasHost.h"
#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "edit/Shapes.h"
#include "io/RecentMaps.h"
#include "io/ViewSettings.h"
#include "layout/Layout.h"
#include "layout/Placement.h"
#include "layout/View.h"
#include "model/CellSize.h"
#include "overview/OverviewHost.h"
#include "overview/OverviewWindow.h"
#include "palette/Page.h"
#include "palette/PaletteHost.h"
#include "render/Images.h"
#include "tool/ToolTable.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/XpmImages.h"

// clang-format off
wxBEGIN_EVENT_TABLE(FrameMain, wxFrame)
    EVT_MENU(wxID_NEW, FrameMain::EvMenuClick_FileNew)
    EVT_MENU(wxID_OPEN, FrameMain::EvMenuClick_FileOpen)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, FrameMain::EvMenuClick_FileOpenRecent)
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
    EVT_MENU(ID_ViewOverview, FrameMain::EvMenuClick_ViewOverview)
    EVT_MENU_RANGE(ID_ViewZoomIn, ID_ViewActualSize, FrameMain::EvMenuClick_ViewZoom)
    EVT_MENU_RANGE(ID_ViewShowGrid, ID_ViewShowUnits, FrameMain::EvMenuClick_ViewShow)
    EVT_MENU_RANGE(ID_EditSymmetryNone, ID_EditSymmetryFourWays, FrameMain::EvMenuClick_EditSymmetry)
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
    EVT_UPDATE_UI(ID_ViewOverview, FrameMain::EvUpdateUI_Overview)
    EVT_UPDATE_UI_RANGE(ID_ViewZoomIn, ID_ViewShowUnits, FrameMain::EvUpdateUI_View)
    EVT_UPDATE_UI_RANGE(ID_EditSymmetryNone, ID_EditSymmetryFourWays, FrameMain::EvUpdateUI_Symmetry)
    EVT_CLOSE(FrameMain::EvClose)
    EVT_TOOL_ENTER(ID_Toolbar, FrameMain::EvToolbarEnter)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The command table: a row per command, with its menu label and keyboard
// accelerator, the help text shown in the status bar, and the toolbar's
// label, image and kind for the commands that have a tool.
struct Command {
    int id;
    const char* label;        // menu label, empty for tool-only commands
    const char* accelerator;  // empty for none
    const char* help;
    const char* toolLabel;  // also the tool's tooltip; null for no tool
    images::Tool image;
    wxItemKind kind;
};

// clang-format off
const Command kCommands[] = {
    {wxID_NEW, "&New", "Ctrl+N", "Create a new map.", "New", images::kToolNew, wxITEM_NORMAL},
    {wxID_OPEN, "&Open...", "Ctrl+O", "Open a saved map.", "Open...", images::kToolOpen, wxITEM_NORMAL},
    {ID_FileOpenRecent, "Open &Recent", "", "Open one of the maps opened or saved lately.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {wxID_SAVE, "&Save", "Ctrl+S", "Save the current map.", "Save", images::kToolSave, wxITEM_NORMAL},
    {wxID_SAVEAS, "Save &As...", "", "Save the current map with a new file name.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_FileScreenshot, "S&creenshot", "F12", "Save a screenshot of the current map.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {wxID_PREFERENCES, "&Preferences...", "",
     "Choose the editor preferences such as background music volume and default map size.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {wxID_EXIT, "E&xit", "Alt+F4", "Close the map editor.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_MapFill, "&Fill", "", "", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_MapFillSea, "&Sea", "", "Fill the whole map with sea tiles.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_MapFillPlains, "&Plains", "", "Fill the whole map with plain tiles.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_MapFillWoods, "&Woods", "", "Fill the whole map with wood tiles.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_MapFillMountains, "&Mountains", "", "Fill the whole map with mountain tiles.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_MapFillRoads, "&Roads", "", "Fill the whole map with road tiles.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_MapInformation, "&Information...", "Ctrl+I", "View and edit map information, such as name and description.",
     nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_MapSettings, "&Settings...", "F10", "View and edit map settings, such as tileset and size.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {ID_MapStatus, "S&tatus...", "F8", "View the map status, such as number of buildings and units.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {wxID_UNDO, "&Undo", "Ctrl+Z", "Undo the latest action.", "Undo", images::kToolUndo, wxITEM_NORMAL},
    {wxID_REDO, "&Redo", "Ctrl+Y", "Redo the latest undone action.", "Redo", images::kToolRedo, wxITEM_NORMAL},
    {wxID_CUT, "&Cu&t", "Ctrl+X",
     "Cut the selected map area to the clipboard. The empty area will be filled with the currently selected tile.",
     "Cut", images::kToolCut, wxITEM_NORMAL},
    {wxID_COPY, "&Copy", "Ctrl+C", "Copy the selected map area to the clipboard.", "Copy", images::kToolCopy,
     wxITEM_NORMAL},
    {wxID_PASTE, "&Paste", "Ctrl+V", "Paste the map area from the clipboard to the current map.", "Paste",
     images::kToolPaste, wxITEM_NORMAL},
    {ID_EditPasteTerrain, "Paste T&errain", "", "Paste only the terrain from the clipboard to the current map.",
     nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_EditPasteUnits, "Paste Un&its", "", "Paste only the units from the clipboard to the current map.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {wxID_SELECTALL, "Select &All", "Ctrl+A", "Select the entire map.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_EditCancelSelection, "Cancel &Selection", "Esc", "Cancel the current selection.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_EditRemoveSelection, "Re&move Selection", "Delete", "Remove the current selection.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {ID_EditFlipHorizontal, "Flip &Horizontally", "", "Flip the selected area horizontally.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {ID_EditFlipVertical, "Flip &Vertically", "", "Flip the selected area vertically.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_EditRotateClockwise, "R&otate 90. Clockwise", "", "Rotate the selected area 90 degrees clockwise.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {ID_EditRotateCounterClockwise, "Rotate 90. Cou&nter-clockwise", "",
     "Rotate the selected area 90 degrees counter-clockwise.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_EditDeleteUnits, "&Delete Units", "", "Delete all units from the selected map area.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {ID_EditDeleteAllUnits, "De&lete All Units", "", "Delete all units from the map.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {wxID_ABOUT, "&About...", "F1", "Show information about the map editor.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_ViewOverview, "&Overview", "", "Show or hide a miniature of the whole map.", nullptr, images::kToolNew,
     wxITEM_CHECK},
    {ID_ViewZoomIn, "Zoom &In", "Ctrl++", "Show the map larger.", nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_ViewZoomOut, "Zoom &Out", "Ctrl+-", "Show the map smaller, more of it at once.", nullptr, images::kToolNew,
     wxITEM_NORMAL},
    {ID_ViewActualSize, "&Actual Size", "Ctrl+0", "Show the map at its own size, 16 pixels to a cell.", nullptr,
     images::kToolNew, wxITEM_NORMAL},
    {ID_ViewShowGrid, "Show &Grid", "Ctrl+G", "Show or hide a line between the cells.", nullptr, images::kToolNew,
     wxITEM_CHECK},
    {ID_ViewShowUnits, "Show &Units", "Ctrl+U",
     "Show or hide the units, to see the terrain under the armies. Drawing a unit shows them again.", nullptr,
     images::kToolNew, wxITEM_CHECK},
    {ID_EditSymmetry, "S&ymmetry", "", "Choose how the map is drawn again at its mirror images, for a fair map.",
     nullptr, images::kToolNew, wxITEM_NORMAL},
    {ID_EditSymmetryNone, "&None", "", "Place tiles only where you draw.", nullptr, images::kToolNew, wxITEM_RADIO},
    {ID_EditSymmetryLeftRight, "&Left and Right", "",
     "Draw on both halves at once, mirrored left and right, with the armies swapped.", nullptr, images::kToolNew,
     wxITEM_RADIO},
    {ID_EditSymmetryTopBottom, "&Top and Bottom", "",
     "Draw on both halves at once, mirrored top and bottom, with the armies swapped.", nullptr, images::kToolNew,
     wxITEM_RADIO},
    {ID_EditSymmetryPoint, "&Point (half turn)", "",
     "Draw on both halves at once, turned half way round the centre, with the armies swapped.", nullptr,
     images::kToolNew, wxITEM_RADIO},
    {ID_EditSymmetryFourWays, "&Four Ways", "",
     "Draw on all four quarters at once, mirrored both ways, each quarter with its own army.", nullptr,
     images::kToolNew, wxITEM_RADIO},
    {ID_ToolPencil, "", "", "Allows you to draw tiles individually while holding down the mouse button.", "Pencil",
     images::kToolPencil, wxITEM_RADIO},
    {ID_ToolLine, "", "", "Allows you to draw lines.", "Line", images::kToolLine, wxITEM_RADIO},
    {ID_ToolSquare, "", "", "Allows you to draw square and rectangle outlines.", "Square", images::kToolSquare,
     wxITEM_RADIO},
    {ID_ToolFilledSquare, "", "", "Allows you to draw filled squares and rectangles.", "Filled Square",
     images::kToolSquarefill, wxITEM_RADIO},
    {ID_ToolBucket, "", "", "Allows you to change a mass of tiles instantly.", "Paint Bucket", images::kToolBucket,
     wxITEM_RADIO},
    {ID_ToolSelection, "", "", "Allows you to select a part of the map to cut, copy and move.", "Selection Tool",
     images::kToolSelector, wxITEM_RADIO},
};
// clang-format on

// The mode as the status bar names it.
const char* SymmetryName(edit::Symmetry mode) {
    switch (mode) {
        case edit::Symmetry::LeftRight: return "Left and Right";
        case edit::Symmetry::TopBottom: return "Top and Bottom";
        case edit::Symmetry::Point: return "Point";
        case edit::Symmetry::FourWays: return "Four Ways";
        case edit::Symmetry::None: break;
    }
    return "None";
}

const Command& CommandOf(int id) {
    for (const Command& command : kCommands)
        if (command.id == id) return command;
    return kCommands[0];
}

// The menus, each a list of commands; wxID_SEPARATOR stands for a line. The
// Fill submenu hangs from the Map menu's Fill item.
// The Open Recent submenu is filled with the recent maps.
const int kFileMenu[] = {wxID_NEW,          wxID_SEPARATOR, wxID_OPEN,        ID_FileOpenRecent, wxID_SAVE, wxID_SAVEAS,
                         ID_FileScreenshot, wxID_SEPARATOR, wxID_PREFERENCES, wxID_SEPARATOR,    wxID_EXIT};
const int kFillMenu[] = {ID_MapFillSea, ID_MapFillPlains, ID_MapFillWoods, ID_MapFillMountains, ID_MapFillRoads};
const int kMapMenu[] = {ID_MapFill, wxID_SEPARATOR, ID_MapInformation, ID_MapSettings, wxID_SEPARATOR, ID_MapStatus};
const int kEditMenu[] = {wxID_UNDO,
                         wxID_REDO,
                         wxID_SEPARATOR,
                         wxID_CUT,
                         wxID_COPY,
                         wxID_PASTE,
                         ID_EditPasteTerrain,
                         ID_EditPasteUnits,
                         wxID_SEPARATOR,
                         wxID_SELECTALL,
                         ID_EditCancelSelection,
                         ID_EditRemoveSelection,
                         wxID_SEPARATOR,
                         ID_EditFlipHorizontal,
                         ID_EditFlipVertical,
                         ID_EditRotateClockwise,
                         ID_EditRotateCounterClockwise,
                         wxID_SEPARATOR,
                         ID_EditDeleteUnits,
                         ID_EditDeleteAllUnits,
                         wxID_SEPARATOR,
                         ID_EditSymmetry};
const int kSymmetryMenu[] = {ID_EditSymmetryNone, ID_EditSymmetryLeftRight, ID_EditSymmetryTopBottom,
                             ID_EditSymmetryPoint, ID_EditSymmetryFourWays};
const int kHelpMenu[] = {wxID_ABOUT};
const int kViewMenu[] = {ID_ViewOverview,   wxID_SEPARATOR, ID_ViewZoomIn,   ID_ViewZoomOut,
                         ID_ViewActualSize, wxID_SEPARATOR, ID_ViewShowGrid, ID_ViewShowUnits};

// The toolbar's tools in order.
const int kToolbar[] = {wxID_NEW,       wxID_OPEN,       wxID_SAVE,      wxID_SEPARATOR, wxID_CUT,
                        wxID_COPY,      wxID_PASTE,      wxID_SEPARATOR, wxID_UNDO,      wxID_REDO,
                        wxID_SEPARATOR, ID_ToolPencil,   ID_ToolLine,    ID_ToolSquare,  ID_ToolFilledSquare,
                        ID_ToolBucket,  ID_ToolSelection};

wxString MenuLabel(const Command& command) {
    wxString label(command.label);
    if (*command.accelerator) label << '\t' << command.accelerator;
    return label;
}

template <std::size_t N>
wxMenu* BuildMenu(const int (&ids)[N]) {
    wxMenu* menu = new wxMenu;
    for (int id : ids) {
        if (id == wxID_SEPARATOR) {
            menu->AppendSeparator();
            continue;
        }
        const Command& command = CommandOf(id);
        // The submenu's items exist before the item it hangs from.
        wxMenu* submenu = id == ID_MapFill          ? BuildMenu(kFillMenu)
                          : id == ID_EditSymmetry   ? BuildMenu(kSymmetryMenu)
                          : id == ID_FileOpenRecent ? new wxMenu
                                                    : nullptr;
        const wxItemKind kind = command.kind;
        menu->Append(new wxMenuItem(menu, id, MenuLabel(command), command.help, kind, submenu));
    }
    return menu;
}

Rect RectOf(const wxRect& r) { return {r.x, r.y, r.width, r.height}; }

// Terrain page size; the notebook takes it and then grows by 10 pixels.
const wxSize kTerrainPageSize(222, 310);

}  // namespace

// What the canvas, the palette pages and the document ask of the main
// window, answered from its own members.
class FrameMain::Links : public CanvasHost, public PaletteHost, public OverviewHost, public doc::DocumentListener {
public:
    explicit Links(FrameMain& frame) : m_frame(frame) {}

    // CanvasHost
    doc::Document& GetDocument() override { return m_frame.m_document; }
    Element GetCurrentTile() const override { return m_frame.GetSelectedPage()->GetCurrent(); }
    void ChooseTile(int page, Element tile, bool showPage) override {
        m_frame.GetPage(page)->SetCurrent(tile);
        if (showPage) m_frame.m_notebook->SetSelection(page);
        m_frame.RefreshPointerTile();
    }
    void ShowNextPalettePage() override {
        if (m_frame.m_notebook->GetPageCount() > 0) m_frame.m_notebook->AdvanceSelection(true);
    }
    void ShowPointerCell(long x, long y) override {
        m_frame.UpdateMouseCoordinates(x, y);
        m_frame.ShowPointerTile(x, y);
    }
    void ClearPointerCell() override { m_frame.UpdateMouseCoordinates(); }
    void ToolChanged(edit::Tool tool) override {
        wxToolBar* toolbar = m_frame.GetToolBar();
        const int id = CommandOfTool(tool);
        if (toolbar && toolbar->FindById(id) && !toolbar->GetToolState(id)) toolbar->ToggleTool(id, true);
        m_frame.RefreshPointerTile();
    }
    void ViewChanged() override {
        if (m_frame.m_overview) m_frame.m_overview->ViewChanged();
    }
    void ViewOptionsChanged() override { m_frame.ViewOptionsChanged(); }

    // OverviewHost
    const Map& GetOverviewMap() override { return m_frame.m_document.GetMap(); }
    Rect GetVisibleArea() override {
        const DrawPanel* canvas = m_frame.m_drawPanel;
        const wxSize size = canvas->GetClientSize();
        return canvas->GetView().MapArea(size.x, size.y);
    }
    void ShowCell(int x, int y) override { m_frame.ShowCell(x, y); }
    void OverviewClosed() override { m_frame.ShowOverview(false); }

    // PaletteHost
    int GetPaletteTileset() const override { return m_frame.m_document.GetMap().GetTileset(); }
    void PaletteTileClicked() override {
        // Choosing a tile to draw with leaves the selection tool.
        DrawPanel* canvas = m_frame.m_drawPanel;
        if (canvas->GetMode() == edit::Tool::Selection) canvas->SetMode(edit::Tool::Pencil);
        m_frame.RefreshPointerTile();
    }

    // doc::DocumentListener
    void CellsChanged(const std::vector<Rect>& cells) override {
        m_frame.m_drawPanel->RefreshCells(cells);
        if (m_frame.m_overview) m_frame.m_overview->CellsChanged(cells);
        m_frame.RefreshPointerTile();
    }
    void MapReplaced() override {
        m_frame.m_drawPanel->Refresh();
        if (m_frame.m_overview) m_frame.m_overview->MapReplaced();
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
    UsePreferences();
    BuildMenus();
    BuildToolbar();

    // Status bar: field 0 for help texts and the map's name, field 1 for
    // the pointer's cell.
    wxStatusBar* statusBar = new wxStatusBar(this, ID_StatusBar, 0);
    const int widths[2] = {-1, 90};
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
        event.Skip();
    });

    // Content: the canvas on the left, the palette notebook to its right.
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_drawPanel = new DrawPanel(panel, this, wxID_ANY, wxPoint(4, 0), wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL,
                                "drawpanel");
    m_notebook = new wxNotebook(panel, ID_Notebook);
    m_pageTerrain = new Page(m_notebook, this, ID_PageTerrain, wxPoint(0, 0), kTerrainPageSize, 0, "Terrain");
    m_pageUnit = new Page(m_notebook, this, ID_PageUnit, wxDefaultPosition, wxDefaultSize, 0, "Unit");
    m_pageExtra = new Page(m_notebook, this, ID_PageExtra, wxDefaultPosition, wxDefaultSize, 0, "Extra");
    m_notebook->AddPage(m_pageTerrain, "Terrain");
    m_notebook->AddPage(m_pageUnit, "Unit");
    m_notebook->AddPage(m_pageExtra, "Extra");
    // Another page gives another chosen tile, which the pointer's cell may refuse.
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        RefreshPointerTile();
        event.Skip();
    });
    m_notebook->SetSize(kTerrainPageSize);
    m_notebook->SetSize(kTerrainPageSize.x, kTerrainPageSize.y + 10);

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

    // The children and the document meet the window only through its links.
    m_links = std::make_unique<Links>(*this);
    m_drawPanel->Attach(m_links.get());
    // The view as the user left it.
    const io::ViewSettings view = io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom);
    m_drawPanel->SetZoom(view.zoom);
    m_drawPanel->SetShowGrid(view.grid);
    m_drawPanel->SetShowUnits(view.units);
    // Keys the menus cannot carry: Ctrl+= zooms in as Ctrl++ does (no Shift
    // needed), and the keypad's plus and minus.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, '=', ID_ViewZoomIn},
                                 {wxACCEL_CTRL, WXK_NUMPAD_ADD, ID_ViewZoomIn},
                                 {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ID_ViewZoomOut},
                                 {wxACCEL_CTRL, WXK_NUMPAD0, ID_ViewActualSize}};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutContent();
    });
    for (Page* page : {m_pageTerrain, m_pageUnit, m_pageExtra}) page->Attach(m_links.get());
    m_document.AddListener(m_links.get());

    FillPages();

    wxIconBundle icons;
    icons.AddIcon(XpmToIcon(images::IconXpm(16)));
    icons.AddIcon(XpmToIcon(images::IconXpm(32)));
    icons.AddIcon(XpmToIcon(images::IconXpm(48)));
    SetIcons(icons);

    DoNewReset();
    UpdateFrameSize();
    SetTitle(g_messageboxTitle);
}

FrameMain::~FrameMain() {
    // The children outlive this body; they must not reach back any more.
    ShowOverview(false);
    m_document.RemoveListener(m_links.get());
    m_drawPanel->Attach(nullptr);
    for (Page* page : {m_pageTerrain, m_pageUnit, m_pageExtra}) page->Attach(nullptr);
}

std::vector<int> FrameMain::MenuCommands() {
    std::vector<int> ids;
    for (const Command& command : kCommands)
        if (*command.label) ids.push_back(command.id);
    return ids;
}

std::vector<int> FrameMain::ToolCommands() {
    std::vector<int> ids;
    for (const Command& command : kCommands)
        if (command.toolLabel) ids.push_back(command.id);
    return ids;
}

void FrameMain::BuildMenus() {
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(BuildMenu(kFileMenu), "&File");
    menuBar->Append(BuildMenu(kMapMenu), "&Map");
    menuBar->Append(BuildMenu(kEditMenu), "&Edit");
    menuBar->Append(BuildMenu(kViewMenu), "&View");
    menuBar->Append(BuildMenu(kHelpMenu), "&Help");
    SetMenuBar(menuBar);
    m_recentMenu = menuBar->FindItem(ID_FileOpenRecent)->GetSubMenu();
    ShowRecentMaps(io::RecentMaps::Load(io::RecentMapsFile()).Paths());
}

void FrameMain::BuildToolbar() {
    wxToolBar* toolbar = new wxToolBar(this, ID_Toolbar, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    for (int id : kToolbar) {
        if (id == wxID_SEPARATOR) {
            toolbar->AddSeparator();
            continue;
        }
        const Command& command = CommandOf(id);
        toolbar->AddTool(id, command.toolLabel, XpmToBitmap(images::ToolbarXpm(command.image)), wxNullBitmap,
                         command.kind, command.toolLabel, command.help);
    }
    toolbar->Realize();
    toolbar->ToggleTool(ID_ToolPencil, true);
    SetToolBar(toolbar);
}

wxFileName FrameMain::GetFileName() const {
    if (!m_document.HasFileName()) return wxFileName();
    return wxFileName(wxString(m_document.GetFileName().c_str(), *wxConvFileName));
}

void FrameMain::SetFileName(const wxFileName& filename) {
    m_document.SetFileName(filename.IsOk() ? std::string(filename.GetFullPath().fn_str()) : std::string());
}

Page* FrameMain::GetSelectedPage() const { return GetPage(m_notebook->GetSelection()); }

Page* FrameMain::GetPage(int index) const {
    switch (index) {
        case 1: return m_pageUnit;
        case 2: return m_pageExtra;
        default: return m_pageTerrain;
    }
}

bool FrameMain::UpdateFrameSize() {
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
    // Where the platform cannot tell the menu bar's height, the bar itself can.
    in.menuHeight = metric(wxSYS_MENU_Y) > 0 ? metric(wxSYS_MENU_Y) : (menuBar ? menuBar->GetSize().y : 0);
    in.toolbarHeight = toolbar ? toolbar->GetSize().y : 0;
    in.statusHeight = statusBar ? statusBar->GetSize().y : 0;
    const wxSize nb = m_notebook->GetSize();
    in.notebookWidth = nb.x;
    in.notebookHeight = nb.y;
    in.toolbarBestWidth = toolbar ? toolbar->GetBestSize().x : 0;
    in.mapWidth = m_document.GetMap().GetWidth();
    in.mapHeight = m_document.GetMap().GetHeight();
    in.cellPixels = m_drawPanel->GetView().CellSize();
    const layout::FrameFit fit = layout::FitFrame(in);

    if (fit.scrollX || fit.scrollY) {
        m_drawPanel->SetScrollbars(1, 1, fit.virtualWidth, fit.virtualHeight, 0, 0, false);
    } else {
        m_drawPanel->SetScrollRate(0, 0);
    }
    m_drawPanel->SetVirtualSize(fit.virtualWidth, fit.virtualHeight);
    m_drawPanel->SetClientSize(fit.viewWidth, fit.viewHeight);
    m_notebook->Move(fit.notebookX, p.y);
    const wxSize before = GetSize();
    // The content as fitted; a window the user resizes or maximises
    // stretches the canvas from here.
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
    // The view may have moved without a scroll (a new map starts at its top left).
    if (m_overview) {
        m_overview->ViewChanged();
        // Where the main window changed its size, the overview's old place
        // beside it means nothing any more.
        PlaceOverview(GetSize() != before);
    }
    return true;
}

bool FrameMain::UpdateStatusName() {
    const Map& map = m_document.GetMap();
    SetStatusText(MapTextToWx(map.GetName()) + " (by " + MapTextToWx(map.GetAuthor()) + ")", 0);
    return true;
}

bool FrameMain::UpdateMouseCoordinates() {
    SetStatusText(wxEmptyString, 1);
    ShowPointerTile(-1, -1);
    return true;
}

bool FrameMain::UpdateMouseCoordinates(long x, long y) {
    SetStatusText("X: " + wxString::Format("%ld", x + 1) + ", Y: " + wxString::Format("%ld", y + 1), 1);
    return true;
}

bool FrameMain::FillPages() {
    m_pageTerrain->SetContents(edit::PaletteContents(edit::PaletteKind::kTerrain));
    m_pageUnit->SetContents(edit::PaletteContents(edit::PaletteKind::kUnits));
    m_pageExtra->SetContents(edit::PaletteContents(edit::PaletteKind::kExtras));
    return true;
}

void FrameMain::RestoreView(const wxPoint& viewStart) { m_drawPanel->Scroll(viewStart.x, viewStart.y); }

void FrameMain::EvMenuClick_ToolMode(wxCommandEvent& event) { m_drawPanel->SetMode(ToolOfCommand(event.GetId())); }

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
    info.SetName(g_messageboxTitle);
    info.SetVersion(g_version);
    info.SetDescription(wxString("The Brigadon Series Map Editor is a multi-platform program ") +
                        "that allows you to create and share custom maps for the Brigadon series " +
                        "of games in any computer easily and quickly. See the ReadMe file for details. " +
                        "\n\nTool keys while the map has the focus: " + tool::ToolKeysText() + "." +
                        "\n\nCheck for updates at the editor website." +
                        "\nSend your comments and questions by e-mail to mapeditor@example.org.");
    info.SetWebSite("https://example.org/", "https://example.org/");
    wxAboutBox(info);
}

void FrameMain::EvUpdateUI_Undo(wxUpdateUIEvent& event) { event.Enable(m_document.CanUndo()); }

void FrameMain::EvUpdateUI_Redo(wxUpdateUIEvent& event) { event.Enable(m_document.CanRedo()); }

void FrameMain::EvUpdateUI_SelectionDependent(wxUpdateUIEvent& event) { event.Enable(m_drawPanel->HasSelection()); }

void FrameMain::EvUpdateUI_Paste(wxUpdateUIEvent& event) { event.Enable(clipboard::OffersMapPart()); }

void FrameMain::EvToolbarEnter(wxCommandEvent& event) {
    // The toolkit shows a tool's long help while the pointer rests on it;
    // when the pointer leaves the tools the map's name comes back.
    if (event.GetSelection() == -1) UpdateStatusName();
}

void FrameMain::ShowOverview(bool show) {
    if (show == (m_overview != nullptr)) return;
    if (show) {
        m_overview = new OverviewWindow(this, m_links.get());
        PlaceOverview(true);
        m_overview->Show();
        return;
    }
    // Closed, the overview keeps nothing and hears of nothing.
    OverviewWindow* overview = m_overview;
    m_overview = nullptr;
    overview->Destroy();
}

void FrameMain::PlaceOverview(bool always) {
    // From the geometry this window has just been given: under a window
    // manager the screen positions of its children follow only later. The
    // window's frame is as wide on the bottom as on the sides.
    const wxRect outer = GetRect();
    const wxSize client = GetClientSize();
    const int border = std::max(0, (outer.width - client.x) / 2);
    wxStatusBar* statusBar = GetStatusBar();
    const int statusHeight = statusBar ? statusBar->GetSize().y : 0;
    const wxPoint origin(outer.x + border, outer.GetBottom() + 1 - border - statusHeight - client.y);
    auto onScreen = [&origin](const wxRect& r) { return RectOf(wxRect(origin + r.GetPosition(), r.GetSize())); };

    layout::OverviewPlacementInput in;
    in.area = RectOf(wxGetClientDisplayRect());
    in.owner = RectOf(outer);
    in.canvas = onScreen(m_drawPanel->GetRect());
    in.palette = onScreen(m_notebook->GetRect());
    if (statusBar) in.status = {origin.x, origin.y + client.y, client.x, statusHeight};
    const wxRect now = m_overview->GetRect();
    in.width = now.width;
    in.height = now.height;
    const Rect at = RectOf(now);
    if (!always && layout::Contains(in.area, at) && !layout::Intersects(at, in.canvas) &&
        !layout::Intersects(at, in.palette))
        return;
    const Rect place = layout::PlaceOverview(in);
    m_overview->Move(place.x, place.y);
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

void FrameMain::EvUpdateUI_Overview(wxUpdateUIEvent& event) { event.Check(m_overview != nullptr); }

void FrameMain::EvMenuClick_EditSymmetry(wxCommandEvent& event) {
    m_document.SetSymmetry(SymmetryOfCommand(event.GetId()));
    ShowSymmetry();
}

void FrameMain::EvUpdateUI_Symmetry(wxUpdateUIEvent& event) {
    event.Check(CommandOfSymmetry(m_document.GetSymmetry()) == event.GetId());
}

void FrameMain::ShowSymmetry() {
    // The status bar marks a mode in a field of its own, which exists only
    // while a mode is on; the canvas draws the axes.
    m_tileText.clear();
    ShowStatusFields();
    m_drawPanel->Refresh();
}

void FrameMain::ShowStatusFields() {
    wxStatusBar* statusBar = GetStatusBar();
    if (!statusBar) return;
    // The pointer's tile beside its cell; then the marks of the modes.
    std::vector<int> widths = {-1, 90};
    std::vector<wxString> texts;
    m_tileField = -1;
    if (!m_tileText.empty()) {
        m_tileField = static_cast<int>(widths.size());
        widths.push_back(-1);
        texts.push_back(m_tileText);
    }
    const edit::Symmetry mode = m_document.GetSymmetry();
    for (const wxString& mark :
         {mode == edit::Symmetry::None ? wxString() : "Symmetry: " + wxString(SymmetryName(mode)), m_viewMark}) {
        if (mark.empty()) continue;
        widths.push_back(statusBar->GetTextExtent(mark).x + 16);
        texts.push_back(mark);
    }
    const wxString name = statusBar->GetStatusText(0);
    const wxString cell = statusBar->GetStatusText(1);
    statusBar->SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    statusBar->SetStatusText(name, 0);
    statusBar->SetStatusText(cell, 1);
    for (std::size_t i = 0; i < texts.size(); ++i) statusBar->SetStatusText(texts[i], static_cast<int>(i) + 2);
}

void FrameMain::ShowPointerTile(long x, long y) {
    m_pointerTileX = x;
    m_pointerTileY = y;
    // Empty off the map, and while the window is being built.
    const bool over = m_drawPanel && m_links && x >= 0 && y >= 0;
    const wxString text = over ? wxString::FromUTF8(edit::PointerCellText(m_document.GetMap(), m_drawPanel->GetMode(),
                                                                          m_links->GetCurrentTile(),
                                                                          static_cast<int>(x), static_cast<int>(y)))
                               : wxString();
    if (text == m_tileText) return;
    const bool rebuild = text.empty() != m_tileText.empty();
    m_tileText = text;
    if (rebuild) {
        ShowStatusFields();
    } else if (m_tileField >= 0) {
        SetStatusText(m_tileText, m_tileField);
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
        ShowStatusFields();
    }
    // Kept for the next start; a state folder that cannot be written only
    // loses that.
    io::ViewSettings settings;
    settings.zoom = zoom;
    settings.grid = grid;
    settings.units = units;
    const std::string file = io::ViewSettingsFile();
    if (!file.empty() && io::ViewSettings::Load(file, layout::IsZoom) != settings) settings.Save(file);
}

void FrameMain::EvMenuClick_ViewZoom(wxCommandEvent& event) {
    const int zoom = m_drawPanel->GetZoom();
    switch (event.GetId()) {
        case ID_ViewZoomIn: m_drawPanel->SetZoom(layout::ZoomIn(zoom)); break;
        case ID_ViewZoomOut: m_drawPanel->SetZoom(layout::ZoomOut(zoom)); break;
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

void FrameMain::LayoutContent() {
    if (m_fitted.clientWidth <= 0 || !m_drawPanel || !m_notebook) return;
    const wxSize client = GetClientSize();
    const layout::StretchedContent content = layout::StretchContent(m_fitted, client.x, client.y);
    const wxPoint at = m_drawPanel->GetPosition();
    const wxSize canvas(content.canvasWidth, content.canvasHeight);
    if (m_drawPanel->GetSize() != canvas) m_drawPanel->SetSize(at.x, at.y, canvas.x, canvas.y);
    const wxPoint notebook(content.notebookX, m_notebook->GetPosition().y);
    if (m_notebook->GetPosition() != notebook) m_notebook->Move(notebook);
}
