// The main window's commands: the event table that routes them to their
// handlers, and the command table from which the menus and the toolbar are
// built. A new command is a row of the table (its menu and place, label,
// keys, help and tool), a row of the event table and its handler.

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/FrameMain.h"
#include "io/RecentMaps.h"
#include "render/Images.h"
#include "tool/ToolTable.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"
#include "ui/XpmImages.h"

// clang-format off
wxBEGIN_EVENT_TABLE(FrameMain, wxFrame)
    EVT_MENU(wxID_NEW, FrameMain::EvMenuClick_FileNew)
    EVT_MENU(wxID_OPEN, FrameMain::EvMenuClick_FileOpen)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, FrameMain::EvMenuClick_FileOpenRecent)
    EVT_MENU(wxID_SAVE, FrameMain::EvMenuClick_FileSave)
    EVT_MENU(wxID_SAVEAS, FrameMain::EvMenuClick_FileSaveAs)
    EVT_MENU(ID_FileScreenshot, FrameMain::EvMenuClick_FileScreenshot)
    EVT_MENU(ID_FileExport, FrameMain::EvMenuClick_FileExport)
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
    EVT_MENU(ID_MapBalance, FrameMain::EvMenuClick_MapBalance)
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
    EVT_MENU(ID_EditFillSelection, FrameMain::EvMenuClick_EditFillSelection)
    EVT_MENU(ID_EditReplaceTiles, FrameMain::EvMenuClick_EditReplaceTiles)
    EVT_MENU(ID_MapSwapArmies, FrameMain::EvMenuClick_MapSwapArmies)
    EVT_MENU(wxID_ABOUT, FrameMain::EvMenuClick_HelpAbout)
    EVT_MENU(ID_HelpKeysMouse, FrameMain::EvMenuClick_HelpKeysMouse)
    EVT_MENU(ID_ViewOverview, FrameMain::EvMenuClick_ViewOverview)
    EVT_MENU(ID_ViewUndoHistory, FrameMain::EvMenuClick_ViewUndoHistory)
    EVT_UPDATE_UI(ID_ViewUndoHistory, FrameMain::EvUpdateUI_UndoHistory)
    EVT_MENU(ID_ViewProblems, FrameMain::EvMenuClick_ViewProblems)
    EVT_MENU_RANGE(ID_ViewZoomIn, ID_ViewActualSize, FrameMain::EvMenuClick_ViewZoom)
    EVT_MENU(ID_ViewZoomToFit, FrameMain::EvMenuClick_ViewZoom)
    EVT_MENU_RANGE(ID_ViewShowGrid, ID_ViewShowUnits, FrameMain::EvMenuClick_ViewShow)
    EVT_MENU(ID_ViewShowTerritory, FrameMain::EvMenuClick_ViewShowTerritory)
    EVT_MENU_RANGE(ID_EditSymmetryNone, ID_EditSymmetryFourWays, FrameMain::EvMenuClick_EditSymmetry)
    EVT_MENU_RANGE(ID_ToolPencil, ID_ToolSelection, FrameMain::EvMenuClick_ToolMode)
    EVT_MENU(ID_ToolMagicWand, FrameMain::EvMenuClick_ToolMode)
    EVT_UPDATE_UI(wxID_UNDO, FrameMain::EvUpdateUI_Undo)
    EVT_UPDATE_UI(wxID_REDO, FrameMain::EvUpdateUI_Redo)
    EVT_UPDATE_UI(wxID_CUT, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(wxID_COPY, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditCancelSelection, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditRemoveSelection, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditDeleteUnits, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditFillSelection, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditFlipHorizontal, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditFlipVertical, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditRotateClockwise, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(ID_EditRotateCounterClockwise, FrameMain::EvUpdateUI_SelectionDependent)
    EVT_UPDATE_UI(wxID_PASTE, FrameMain::EvUpdateUI_Paste)
    EVT_UPDATE_UI(ID_EditPasteTerrain, FrameMain::EvUpdateUI_Paste)
    EVT_UPDATE_UI(ID_EditPasteUnits, FrameMain::EvUpdateUI_Paste)
    EVT_UPDATE_UI(ID_ViewOverview, FrameMain::EvUpdateUI_Overview)
    EVT_UPDATE_UI(ID_ViewProblems, FrameMain::EvUpdateUI_Problems)
    EVT_UPDATE_UI_RANGE(ID_ViewZoomIn, ID_ViewShowUnits, FrameMain::EvUpdateUI_View)
    EVT_UPDATE_UI(ID_ViewShowTerritory, FrameMain::EvUpdateUI_Territory)
    EVT_UPDATE_UI_RANGE(ID_EditSymmetryNone, ID_EditSymmetryFourWays, FrameMain::EvUpdateUI_Symmetry)
    EVT_CLOSE(FrameMain::EvClose)
    EVT_TOOL_ENTER(ID_Toolbar, FrameMain::EvToolbarEnter)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The menus of the menu bar and the submenus hanging from an item of one.
enum class Menu { None, File, Recent, Map, Fill, Edit, Symmetry, View, Help };

// The menu bar's menus, from the left.
struct MenuTitle {
    Menu menu;
    const char* title;
};
const MenuTitle kMenuBar[] = {
    {Menu::File, N_("&File")}, {Menu::Map, N_("&Map")},   {Menu::Edit, N_("&Edit")},
    {Menu::View, N_("&View")}, {Menu::Help, N_("&Help")},
};

// Where a command stands in the menus: its menu (None for a command with no
// menu item), its group there, and the submenu the item opens (None for a
// plain item). A menu shows its groups in ascending order with a line
// between two groups, and the items of a group in the order of the table.
struct MenuPlace {
    Menu menu;
    int group;
    Menu opens;
};
constexpr MenuPlace In(Menu menu, int group, Menu opens = Menu::None) { return {menu, group, opens}; }
constexpr MenuPlace kNoMenu = {Menu::None, 0, Menu::None};

// A command's tool on the toolbar: its group there, ordered and separated
// as the groups of a menu are (0 for a command with no tool), its label,
// which is also its tooltip, and its image.
struct ToolPlace {
    int group;
    const char* label;
    images::Tool image;
};
constexpr ToolPlace kNoTool = {0, nullptr, images::kToolNew};

// A row per command: where it stands, its menu label and keyboard
// accelerator, the help text shown in the status bar (also the tool's long
// help), its kind (the menu item's and the tool's) and its tool.
struct Command {
    int id;
    MenuPlace menu;
    const char* label;        // empty for tool-only commands
    const char* accelerator;  // empty for none
    const char* help;
    wxItemKind kind;
    ToolPlace tool;
};

// clang-format off
const Command kCommands[] = {
    {wxID_NEW, In(Menu::File, 1), N_("&New"), "Ctrl+N", N_("Create a new map."), wxITEM_NORMAL, {1, N_("New"), images::kToolNew}},
    {wxID_OPEN, In(Menu::File, 2), N_("&Open..."), "Ctrl+O", N_("Open a saved map."), wxITEM_NORMAL, {1, N_("Open..."), images::kToolOpen}},
    {ID_FileOpenRecent, In(Menu::File, 2, Menu::Recent), N_("Open &Recent"), "", N_("Open one of the maps opened or saved lately."), wxITEM_NORMAL, kNoTool},
    {wxID_SAVE, In(Menu::File, 2), N_("&Save"), "Ctrl+S", N_("Save the current map."), wxITEM_NORMAL, {1, N_("Save"), images::kToolSave}},
    {wxID_SAVEAS, In(Menu::File, 2), N_("Save &As..."), "", N_("Save the current map with a new file name."), wxITEM_NORMAL, kNoTool},
    {ID_FileScreenshot, In(Menu::File, 2), N_("S&creenshot"), "F12", N_("Save a screenshot of the current map."), wxITEM_NORMAL, kNoTool},
    {ID_FileExport, In(Menu::File, 2), N_("&Export..."), "Ctrl+Shift+E", N_("Write the map in another format or as a picture, keeping the map's own file."), wxITEM_NORMAL, kNoTool},
    {wxID_PREFERENCES, In(Menu::File, 3), N_("&Preferences..."), "", N_("Choose the editor preferences such as background music volume and default map size."), wxITEM_NORMAL, kNoTool},
    {wxID_EXIT, In(Menu::File, 4), N_("E&xit"), "Alt+F4", N_("Close the map editor."), wxITEM_NORMAL, kNoTool},

    {ID_MapFill, In(Menu::Map, 1, Menu::Fill), "&Fill", "", "", wxITEM_NORMAL, kNoTool},
    {ID_MapFillSea, In(Menu::Fill, 1), "&Sea", "", "Fill the whole map with sea tiles.", wxITEM_NORMAL, kNoTool},
    {ID_MapFillPlains, In(Menu::Fill, 1), "&Plains", "", "Fill the whole map with plain tiles.", wxITEM_NORMAL, kNoTool},
    {ID_MapFillWoods, In(Menu::Fill, 1), "&Woods", "", "Fill the whole map with wood tiles.", wxITEM_NORMAL, kNoTool},
    {ID_MapFillMountains, In(Menu::Fill, 1), "&Mountains", "", "Fill the whole map with mountain tiles.", wxITEM_NORMAL, kNoTool},
    {ID_MapFillRoads, In(Menu::Fill, 1), "&Roads", "", "Fill the whole map with road tiles.", wxITEM_NORMAL, kNoTool},
    {ID_MapInformation, In(Menu::Map, 2), "&Information...", "Ctrl+I", "View and edit map information, such as name and description.", wxITEM_NORMAL, kNoTool},
    {ID_MapSettings, In(Menu::Map, 2), "&Settings...", "F10", "View and edit map settings, such as tileset and size.", wxITEM_NORMAL, kNoTool},
    {ID_MapStatus, In(Menu::Map, 3), "S&tatus...", "F8", "View the map status, such as number of buildings and units.", wxITEM_NORMAL, kNoTool},
    {ID_MapSwapArmies, In(Menu::Map, 1), "S&wap Armies...", "", "Exchange two armies' buildings and units, in the selection or on the whole map.", wxITEM_NORMAL, kNoTool},
    {ID_MapBalance, In(Menu::Map, 3), "&Balance...", "", "See which army reaches which neutral property first on foot, and whether the map is fair.", wxITEM_NORMAL, kNoTool},

    {wxID_UNDO, In(Menu::Edit, 1), "&Undo", "Ctrl+Z", "Undo the latest action.", wxITEM_NORMAL, {3, "Undo", images::kToolUndo}},
    {wxID_REDO, In(Menu::Edit, 1), "&Redo", "Ctrl+Y", "Redo the latest undone action.", wxITEM_NORMAL, {3, "Redo", images::kToolRedo}},
    {wxID_CUT, In(Menu::Edit, 2), "&Cu&t", "Ctrl+X", "Cut the selected map area to the clipboard. The empty area will be filled with the currently selected tile.", wxITEM_NORMAL, {2, "Cut", images::kToolCut}},
    {wxID_COPY, In(Menu::Edit, 2), "&Copy", "Ctrl+C", "Copy the selected map area to the clipboard.", wxITEM_NORMAL, {2, "Copy", images::kToolCopy}},
    {wxID_PASTE, In(Menu::Edit, 2), "&Paste", "Ctrl+V", "Paste the map area from the clipboard to the current map.", wxITEM_NORMAL, {2, "Paste", images::kToolPaste}},
    {ID_EditPasteTerrain, In(Menu::Edit, 2), "Paste T&errain", "", "Paste only the terrain from the clipboard to the current map.", wxITEM_NORMAL, kNoTool},
    {ID_EditPasteUnits, In(Menu::Edit, 2), "Paste Un&its", "", "Paste only the units from the clipboard to the current map.", wxITEM_NORMAL, kNoTool},
    {wxID_SELECTALL, In(Menu::Edit, 3), "Select &All", "Ctrl+A", "Select the entire map.", wxITEM_NORMAL, kNoTool},
    {ID_EditCancelSelection, In(Menu::Edit, 3), "Cancel &Selection", "Esc", "Cancel the current selection.", wxITEM_NORMAL, kNoTool},
    {ID_EditRemoveSelection, In(Menu::Edit, 3), "Re&move Selection", "Delete", "Remove the current selection.", wxITEM_NORMAL, kNoTool},
    {ID_EditFlipHorizontal, In(Menu::Edit, 4), "Flip &Horizontally", "", "Flip the selected area horizontally.", wxITEM_NORMAL, kNoTool},
    {ID_EditFlipVertical, In(Menu::Edit, 4), "Flip &Vertically", "", "Flip the selected area vertically.", wxITEM_NORMAL, kNoTool},
    {ID_EditRotateClockwise, In(Menu::Edit, 4), "R&otate 90. Clockwise", "", "Rotate the selected area 90 degrees clockwise.", wxITEM_NORMAL, kNoTool},
    {ID_EditRotateCounterClockwise, In(Menu::Edit, 4), "Rotate 90. Cou&nter-clockwise", "", "Rotate the selected area 90 degrees counter-clockwise.", wxITEM_NORMAL, kNoTool},
    {ID_EditDeleteUnits, In(Menu::Edit, 5), "&Delete Units", "", "Delete all units from the selected map area.", wxITEM_NORMAL, kNoTool},
    {ID_EditDeleteAllUnits, In(Menu::Edit, 5), "De&lete All Units", "", "Delete all units from the map.", wxITEM_NORMAL, kNoTool},
    {ID_EditFillSelection, In(Menu::Edit, 5), "&Fill Selection", "", "Fill every cell of the selection with the current tile.", wxITEM_NORMAL, kNoTool},
    {ID_EditReplaceTiles, In(Menu::Edit, 5), "Replace &Tiles...", "Ctrl+H", "Replace every tile of one kind by another, in the selection or on the whole map.", wxITEM_NORMAL, kNoTool},
    {ID_EditSymmetry, In(Menu::Edit, 6, Menu::Symmetry), "S&ymmetry", "", "Choose how the map is drawn again at its mirror images, for a fair map.", wxITEM_NORMAL, kNoTool},
    {ID_EditSymmetryNone, In(Menu::Symmetry, 1), "&None", "", "Place tiles only where you draw.", wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryLeftRight, In(Menu::Symmetry, 1), "&Left and Right", "", "Draw on both halves at once, mirrored left and right, with the armies swapped.", wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryTopBottom, In(Menu::Symmetry, 1), "&Top and Bottom", "", "Draw on both halves at once, mirrored top and bottom, with the armies swapped.", wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryPoint, In(Menu::Symmetry, 1), "&Point (half turn)", "", "Draw on both halves at once, turned half way round the centre, with the armies swapped.", wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryFourWays, In(Menu::Symmetry, 1), "&Four Ways", "", "Draw on all four quarters at once, mirrored both ways, each quarter with its own army.", wxITEM_RADIO, kNoTool},

    {ID_ViewOverview, In(Menu::View, 1), "&Overview", "", "Show or hide a miniature of the whole map.", wxITEM_CHECK, kNoTool},
    {ID_ViewUndoHistory, In(Menu::View, 1), "Undo &History", "", "Show or hide the list of the steps that can be undone and redone.", wxITEM_CHECK, kNoTool},
    {ID_ViewProblems, In(Menu::View, 1), "&Problems", "", "Show or hide the list of the map's problems; a double click shows where one lies.", wxITEM_CHECK, kNoTool},
    {ID_ViewZoomIn, In(Menu::View, 2), "Zoom &In", "Ctrl++", "Show the map larger.", wxITEM_NORMAL, kNoTool},
    {ID_ViewZoomOut, In(Menu::View, 2), "Zoom Ou&t", "Ctrl+-", "Show the map smaller, more of it at once.", wxITEM_NORMAL, kNoTool},
    {ID_ViewActualSize, In(Menu::View, 2), "&Actual Size", "Ctrl+0", "Show the map at its own size, 16 pixels to a cell.", wxITEM_NORMAL, kNoTool},
    {ID_ViewZoomToFit, In(Menu::View, 2), "Zoom to &Fit", "Ctrl+/", "Show the whole map as large as the view allows.", wxITEM_NORMAL, kNoTool},
    {ID_ViewShowGrid, In(Menu::View, 3), "Show &Grid", "Ctrl+G", "Show or hide a line between the cells.", wxITEM_CHECK, kNoTool},
    {ID_ViewShowUnits, In(Menu::View, 3), "Show &Units", "Ctrl+U", "Show or hide the units, to see the terrain under the armies. Drawing a unit shows them again.", wxITEM_CHECK, kNoTool},
    {ID_ViewShowTerritory, In(Menu::View, 3), "Show Te&rritory", "Ctrl+T", "Show or hide which army reaches each cell first on foot: tinted in its colour, hatched where armies tie.", wxITEM_CHECK, kNoTool},

    {ID_HelpKeysMouse, In(Menu::Help, 1), "&Keys and Mouse", "", "List what the keys and the mouse do on the map.", wxITEM_NORMAL, kNoTool},
    {wxID_ABOUT, In(Menu::Help, 1), "&About...", "F1", "Show information about the map editor.", wxITEM_NORMAL, kNoTool},

    {ID_ToolPencil, kNoMenu, "", "", "Allows you to draw tiles individually while holding down the mouse button.", wxITEM_RADIO, {4, "Pencil", images::kToolPencil}},
    {ID_ToolLine, kNoMenu, "", "", "Allows you to draw lines.", wxITEM_RADIO, {4, "Line", images::kToolLine}},
    {ID_ToolSquare, kNoMenu, "", "", "Allows you to draw square and rectangle outlines.", wxITEM_RADIO, {4, "Square", images::kToolSquare}},
    {ID_ToolFilledSquare, kNoMenu, "", "", "Allows you to draw filled squares and rectangles.", wxITEM_RADIO, {4, "Filled Square", images::kToolSquarefill}},
    {ID_ToolBucket, kNoMenu, "", "", "Allows you to change a mass of tiles instantly.", wxITEM_RADIO, {4, "Paint Bucket", images::kToolBucket}},
    {ID_ToolSelection, kNoMenu, "", "", "Allows you to select a part of the map to cut, copy and move.", wxITEM_RADIO, {4, "Selection Tool", images::kToolSelector}},
    {ID_ToolMagicWand, kNoMenu, "", "", "Selects the connected cells of the clicked tile; with Ctrl every such cell of the map, with Shift added to the selection.", wxITEM_RADIO, {4, "Magic Wand", images::kToolWand}},
};

// Keys the menus cannot carry: Ctrl+= zooms in as Ctrl++ does (no Shift
// needed), the keypad's plus, minus and zero, and Ctrl+Q.
const wxAcceleratorEntry kExtraKeys[] = {
    {wxACCEL_CTRL, '=', ID_ViewZoomIn},
    {wxACCEL_CTRL, WXK_NUMPAD_ADD, ID_ViewZoomIn},
    {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ID_ViewZoomOut},
    {wxACCEL_CTRL, WXK_NUMPAD0, ID_ViewActualSize},
    // A second key for Exit, beside the menu's Alt+F4.
    {wxACCEL_CTRL, 'Q', wxID_EXIT},
};
// clang-format on

// The rows `group` picks, in the order their group numbers and then the
// table give; a null between two groups stands for a line.
template <class Group>
std::vector<const Command*> Ordered(Group group) {
    std::vector<const Command*> rows;
    for (const Command& command : kCommands)
        if (group(command) > 0) rows.push_back(&command);
    std::stable_sort(rows.begin(), rows.end(),
                     [&group](const Command* a, const Command* b) { return group(*a) < group(*b); });
    std::vector<const Command*> lines;
    for (const Command* row : rows) {
        if (!lines.empty() && group(*lines.back()) != group(*row)) lines.push_back(nullptr);
        lines.push_back(row);
    }
    return lines;
}

wxString MenuLabel(const Command& command) {
    wxString label = Tr(command.label);
    if (*command.accelerator) label << '\t' << command.accelerator;
    return label;
}

wxMenu* BuildMenu(Menu which) {
    wxMenu* menu = new wxMenu;
    for (const Command* command :
         Ordered([which](const Command& c) { return c.menu.menu == which ? c.menu.group : 0; })) {
        if (!command) {
            menu->AppendSeparator();
            continue;
        }
        // The submenu's items exist before the item it hangs from.
        wxMenu* submenu = command->menu.opens == Menu::None ? nullptr : BuildMenu(command->menu.opens);
        menu->Append(new wxMenuItem(menu, command->id, MenuLabel(*command), Tr(command->help), command->kind, submenu));
    }
    return menu;
}

// What the mouse does on the map: the buttons and modifiers the canvas and
// its tool session read, in the words of the list of keys and mouse.
struct MouseRow {
    const char* input;
    const char* action;
};
const MouseRow kMouseRows[] = {
    {"Left button", "Draws with the current tool."},
    {"Ctrl + left button", "Places the next variant of the tile already there."},
    {"Shift + left button", "Keeps the army's other HQs and labs when placing an HQ or a lab."},
    {"Ctrl + left drag inside a selection", "Stamps a copy of the selection where it lies, then moves it."},
    {"Right button", "Picks the tile under the pointer."},
    {"Middle button", "Shows the next palette page."},
    {"Space + left drag", "Moves the view (a grab cursor shows while Space is held)."},
    {"Ctrl + wheel", "Zooms in or out about the pointer."},
    {"Shift + wheel", "Scrolls the map sideways."},
};

wxString PlainLabel(const char* label) {
    wxString text = Tr(label);
    text.Replace("&", "");
    text.Replace("...", "");
    return text;
}

}  // namespace

wxString FrameMain::KeysAndMouseText() {
    wxString text = "Tools, while the map has the focus:\n";
    for (int i = 0; i < tool::ToolCount(); ++i) {
        const tool::ToolRow& row = tool::ToolRows()[i];
        text << "  " << row.key << "\t" << row.name << "\n";
    }
    text << "\nCommands:\n";
    for (const Command& command : kCommands)
        if (*command.accelerator) text << "  " << command.accelerator << "\t" << PlainLabel(command.label) << "\n";
    for (const wxAcceleratorEntry& key : kExtraKeys) {
        const Command* command = nullptr;
        for (const Command& c : kCommands)
            if (c.id == key.GetCommand()) command = &c;
        if (command) text << "  " << key.ToString() << "\t" << PlainLabel(command->label) << "\n";
    }
    text << "\nMouse:\n";
    for (const MouseRow& row : kMouseRows) text << "  " << row.input << "\t" << row.action << "\n";
    // The wheel as the preferences have it.
    if (g_infoWheelScrolls) {
        text << "  Wheel\tScrolls the map.\n"
             << "  Alt + wheel\tSwitches the army of the current building or unit.\n";
    } else {
        text << "  Wheel\tSwitches the army of the current building or unit; scrolls the map for other tiles.\n";
    }
    return text;
}

void FrameMain::EvMenuClick_HelpKeysMouse(wxCommandEvent&) {
    if (m_keysWindow) {
        m_keysWindow->Raise();
        return;
    }
    m_keysWindow = new wxDialog(this, wxID_ANY, "Keys and Mouse", wxDefaultPosition, wxSize(560, 520),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxTextCtrl* list = new wxTextCtrl(m_keysWindow, wxID_ANY, KeysAndMouseText(), wxDefaultPosition, wxDefaultSize,
                                      wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(new wxButton(m_keysWindow, wxID_CLOSE, "&Close"), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    m_keysWindow->SetSizer(sizer);
    m_keysWindow->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_keysWindow->Close(); }, wxID_CLOSE);
    m_keysWindow->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        m_keysWindow->Destroy();
        m_keysWindow = nullptr;
    });
    m_keysWindow->Show();
}

std::vector<int> FrameMain::MenuCommands() {
    std::vector<int> ids;
    for (const Command& command : kCommands)
        if (command.menu.menu != Menu::None) ids.push_back(command.id);
    return ids;
}

std::vector<int> FrameMain::ToolCommands() {
    std::vector<int> ids;
    for (const Command& command : kCommands)
        if (command.tool.group > 0) ids.push_back(command.id);
    return ids;
}

void FrameMain::BuildMenus() {
    wxMenuBar* menuBar = new wxMenuBar;
    for (const MenuTitle& menu : kMenuBar) menuBar->Append(BuildMenu(menu.menu), Tr(menu.title));
    SetMenuBar(menuBar);
    m_recentMenu = menuBar->FindItem(ID_FileOpenRecent)->GetSubMenu();
    ShowRecentMaps(io::RecentMaps::Load(io::RecentMapsFile()).Paths());
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(kExtraKeys)), kExtraKeys));
}

void FrameMain::BuildToolbar() {
    wxToolBar* toolbar = new wxToolBar(this, ID_Toolbar, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    for (const Command* command : Ordered([](const Command& c) { return c.tool.group; })) {
        if (!command) {
            toolbar->AddSeparator();
            continue;
        }
        const wxString label = Tr(command->tool.label);
        toolbar->AddTool(command->id, label, XpmToBitmap(images::ToolbarXpm(command->tool.image)), wxNullBitmap,
                         command->kind, label, Tr(command->help));
    }
    toolbar->Realize();
    toolbar->ToggleTool(ID_ToolPencil, true);
    SetToolBar(toolbar);
}
