// The main window's commands: the event table that routes them to their
// handlers, and the command table from which the menus and the toolbar are
// built. A new command is a row of the table (its menu and place, label,
// keys, help and tool), a row of the event table and its handler.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/FrameMain.h"
#include "dialogs/CommandList.h"
#include "io/KeyBindings.h"
#include "io/RecentMaps.h"
#include "render/Images.h"
#include "tool/ToolTable.h"
#include "ui/Ids.h"
#include "ui/KeyNames.h"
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
    EVT_MENU(ID_FileKeyboardShortcuts, FrameMain::EvMenuClick_FileKeyboardShortcuts)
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
    EVT_MENU(ID_HelpFindCommand, FrameMain::EvMenuClick_HelpFindCommand)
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
    {ID_FileKeyboardShortcuts, In(Menu::File, 3), N_("&Keyboard Shortcuts..."), "", N_("Choose the keys of the commands and the tools."), wxITEM_NORMAL, kNoTool},
    {wxID_EXIT, In(Menu::File, 4), N_("E&xit"), "Alt+F4", N_("Close the map editor."), wxITEM_NORMAL, kNoTool},

    {ID_MapFill, In(Menu::Map, 1, Menu::Fill), N_("&Fill"), "", "", wxITEM_NORMAL, kNoTool},
    {ID_MapFillSea, In(Menu::Fill, 1), N_("&Sea"), "", N_("Fill the whole map with sea tiles."), wxITEM_NORMAL, kNoTool},
    {ID_MapFillPlains, In(Menu::Fill, 1), N_("&Plains"), "", N_("Fill the whole map with plain tiles."), wxITEM_NORMAL, kNoTool},
    {ID_MapFillWoods, In(Menu::Fill, 1), N_("&Woods"), "", N_("Fill the whole map with wood tiles."), wxITEM_NORMAL, kNoTool},
    {ID_MapFillMountains, In(Menu::Fill, 1), N_("&Mountains"), "", N_("Fill the whole map with mountain tiles."), wxITEM_NORMAL, kNoTool},
    {ID_MapFillRoads, In(Menu::Fill, 1), N_("&Roads"), "", N_("Fill the whole map with road tiles."), wxITEM_NORMAL, kNoTool},
    {ID_MapInformation, In(Menu::Map, 2), N_("&Information..."), "Ctrl+I", N_("View and edit map information, such as name and description."), wxITEM_NORMAL, kNoTool},
    {ID_MapSettings, In(Menu::Map, 2), N_("&Settings..."), "F10", N_("View and edit map settings, such as tileset and size."), wxITEM_NORMAL, kNoTool},
    {ID_MapStatus, In(Menu::Map, 3), N_("S&tatus..."), "F8", N_("View the map status, such as number of buildings and units."), wxITEM_NORMAL, kNoTool},
    {ID_MapSwapArmies, In(Menu::Map, 1), N_("S&wap Armies..."), "", N_("Exchange two armies' buildings and units, in the selection or on the whole map."), wxITEM_NORMAL, kNoTool},
    {ID_MapBalance, In(Menu::Map, 3), N_("&Balance..."), "", N_("See which army reaches which neutral property first on foot, and whether the map is fair."), wxITEM_NORMAL, kNoTool},

    {wxID_UNDO, In(Menu::Edit, 1), N_("&Undo"), "Ctrl+Z", N_("Undo the latest action."), wxITEM_NORMAL, {3, N_("Undo"), images::kToolUndo}},
    {wxID_REDO, In(Menu::Edit, 1), N_("&Redo"), "Ctrl+Y", N_("Redo the latest undone action."), wxITEM_NORMAL, {3, N_("Redo"), images::kToolRedo}},
    {wxID_CUT, In(Menu::Edit, 2), N_("&Cu&t"), "Ctrl+X", N_("Cut the selected map area to the clipboard. The empty area will be filled with the currently selected tile."), wxITEM_NORMAL, {2, N_("Cut"), images::kToolCut}},
    {wxID_COPY, In(Menu::Edit, 2), N_("&Copy"), "Ctrl+C", N_("Copy the selected map area to the clipboard."), wxITEM_NORMAL, {2, N_("Copy"), images::kToolCopy}},
    {wxID_PASTE, In(Menu::Edit, 2), N_("&Paste"), "Ctrl+V", N_("Paste the map area from the clipboard to the current map."), wxITEM_NORMAL, {2, N_("Paste"), images::kToolPaste}},
    {ID_EditPasteTerrain, In(Menu::Edit, 2), N_("Paste T&errain"), "", N_("Paste only the terrain from the clipboard to the current map."), wxITEM_NORMAL, kNoTool},
    {ID_EditPasteUnits, In(Menu::Edit, 2), N_("Paste Un&its"), "", N_("Paste only the units from the clipboard to the current map."), wxITEM_NORMAL, kNoTool},
    {wxID_SELECTALL, In(Menu::Edit, 3), N_("Select &All"), "Ctrl+A", N_("Select the entire map."), wxITEM_NORMAL, kNoTool},
    {ID_EditCancelSelection, In(Menu::Edit, 3), N_("Cancel &Selection"), "Esc", N_("Cancel the current selection."), wxITEM_NORMAL, kNoTool},
    {ID_EditRemoveSelection, In(Menu::Edit, 3), N_("Re&move Selection"), "Delete", N_("Remove the current selection."), wxITEM_NORMAL, kNoTool},
    {ID_EditFlipHorizontal, In(Menu::Edit, 4), N_("Flip &Horizontally"), "", N_("Flip the selected area horizontally."), wxITEM_NORMAL, kNoTool},
    {ID_EditFlipVertical, In(Menu::Edit, 4), N_("Flip &Vertically"), "", N_("Flip the selected area vertically."), wxITEM_NORMAL, kNoTool},
    {ID_EditRotateClockwise, In(Menu::Edit, 4), N_("R&otate 90. Clockwise"), "", N_("Rotate the selected area 90 degrees clockwise."), wxITEM_NORMAL, kNoTool},
    {ID_EditRotateCounterClockwise, In(Menu::Edit, 4), N_("Rotate 90. Cou&nter-clockwise"), "", N_("Rotate the selected area 90 degrees counter-clockwise."), wxITEM_NORMAL, kNoTool},
    {ID_EditDeleteUnits, In(Menu::Edit, 5), N_("&Delete Units"), "", N_("Delete all units from the selected map area."), wxITEM_NORMAL, kNoTool},
    {ID_EditDeleteAllUnits, In(Menu::Edit, 5), N_("De&lete All Units"), "", N_("Delete all units from the map."), wxITEM_NORMAL, kNoTool},
    {ID_EditFillSelection, In(Menu::Edit, 5), N_("&Fill Selection"), "", N_("Fill every cell of the selection with the current tile."), wxITEM_NORMAL, kNoTool},
    {ID_EditReplaceTiles, In(Menu::Edit, 5), N_("Replace &Tiles..."), "Ctrl+H", N_("Replace every tile of one kind by another, in the selection or on the whole map."), wxITEM_NORMAL, kNoTool},
    {ID_EditSymmetry, In(Menu::Edit, 6, Menu::Symmetry), N_("S&ymmetry"), "", N_("Choose how the map is drawn again at its mirror images, for a fair map."), wxITEM_NORMAL, kNoTool},
    {ID_EditSymmetryNone, In(Menu::Symmetry, 1), N_("&None"), "", N_("Place tiles only where you draw."), wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryLeftRight, In(Menu::Symmetry, 1), N_("&Left and Right"), "", N_("Draw on both halves at once, mirrored left and right, with the armies swapped."), wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryTopBottom, In(Menu::Symmetry, 1), N_("&Top and Bottom"), "", N_("Draw on both halves at once, mirrored top and bottom, with the armies swapped."), wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryPoint, In(Menu::Symmetry, 1), N_("&Point (half turn)"), "", N_("Draw on both halves at once, turned half way round the centre, with the armies swapped."), wxITEM_RADIO, kNoTool},
    {ID_EditSymmetryFourWays, In(Menu::Symmetry, 1), N_("&Four Ways"), "", N_("Draw on all four quarters at once, mirrored both ways, each quarter with its own army."), wxITEM_RADIO, kNoTool},

    {ID_ViewOverview, In(Menu::View, 1), N_("&Overview"), "", N_("Show or hide a miniature of the whole map."), wxITEM_CHECK, kNoTool},
    {ID_ViewUndoHistory, In(Menu::View, 1), N_("Undo &History"), "", N_("Show or hide the list of the steps that can be undone and redone."), wxITEM_CHECK, kNoTool},
    {ID_ViewProblems, In(Menu::View, 1), N_("&Problems"), "", N_("Show or hide the list of the map's problems; a double click shows where one lies."), wxITEM_CHECK, kNoTool},
    {ID_ViewZoomIn, In(Menu::View, 2), N_("Zoom &In"), "Ctrl++", N_("Show the map larger."), wxITEM_NORMAL, kNoTool},
    {ID_ViewZoomOut, In(Menu::View, 2), N_("Zoom Ou&t"), "Ctrl+-", N_("Show the map smaller, more of it at once."), wxITEM_NORMAL, kNoTool},
    {ID_ViewActualSize, In(Menu::View, 2), N_("&Actual Size"), "Ctrl+0", N_("Show the map at its own size, 16 pixels to a cell."), wxITEM_NORMAL, kNoTool},
    {ID_ViewZoomToFit, In(Menu::View, 2), N_("Zoom to &Fit"), "Ctrl+/", N_("Show the whole map as large as the view allows."), wxITEM_NORMAL, kNoTool},
    {ID_ViewShowGrid, In(Menu::View, 3), N_("Show &Grid"), "Ctrl+G", N_("Show or hide a line between the cells."), wxITEM_CHECK, kNoTool},
    {ID_ViewShowUnits, In(Menu::View, 3), N_("Show &Units"), "Ctrl+U", N_("Show or hide the units, to see the terrain under the armies. Drawing a unit shows them again."), wxITEM_CHECK, kNoTool},
    {ID_ViewShowTerritory, In(Menu::View, 3), N_("Show Te&rritory"), "Ctrl+T", N_("Show or hide which army reaches each cell first on foot: tinted in its colour, hatched where armies tie."), wxITEM_CHECK, kNoTool},

    {ID_HelpFindCommand, In(Menu::Help, 1), N_("&Find a Command..."), "Ctrl+Shift+P", N_("Find a command by typing part of its name, and run it."), wxITEM_NORMAL, kNoTool},
    {ID_HelpKeysMouse, In(Menu::Help, 1), N_("&Keys and Mouse"), "", N_("List what the keys and the mouse do on the map."), wxITEM_NORMAL, kNoTool},
    {wxID_ABOUT, In(Menu::Help, 1), N_("&About..."), "F1", N_("Show information about the map editor."), wxITEM_NORMAL, kNoTool},

    {ID_ToolPencil, kNoMenu, "", "", N_("Allows you to draw tiles individually while holding down the mouse button."), wxITEM_RADIO, {4, N_("Pencil"), images::kToolPencil}},
    {ID_ToolLine, kNoMenu, "", "", N_("Allows you to draw lines."), wxITEM_RADIO, {4, N_("Line"), images::kToolLine}},
    {ID_ToolSquare, kNoMenu, "", "", N_("Allows you to draw square and rectangle outlines."), wxITEM_RADIO, {4, N_("Square"), images::kToolSquare}},
    {ID_ToolFilledSquare, kNoMenu, "", "", N_("Allows you to draw filled squares and rectangles."), wxITEM_RADIO, {4, N_("Filled Square"), images::kToolSquarefill}},
    {ID_ToolBucket, kNoMenu, "", "", N_("Allows you to change a mass of tiles instantly."), wxITEM_RADIO, {4, N_("Paint Bucket"), images::kToolBucket}},
    {ID_ToolSelection, kNoMenu, "", "", N_("Allows you to select a part of the map to cut, copy and move."), wxITEM_RADIO, {4, N_("Selection Tool"), images::kToolSelector}},
    {ID_ToolMagicWand, kNoMenu, "", "", N_("Selects the connected cells of the clicked tile; with Ctrl every such cell of the map, with Shift added to the selection."), wxITEM_RADIO, {4, N_("Magic Wand"), images::kToolWand}},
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

// The name the keys file knows a command by: its English label without
// the mnemonic mark and the dots (the tool's label for a tool).
std::string CommandName(const Command& command) {
    if (!*command.label) return command.tool.label ? command.tool.label : "";
    std::string name = wxStripMenuCodes(command.label, wxStrip_Mnemonics).ToStdString();
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0) name.resize(name.size() - 3);
    return name;
}

// Whether the user may give a command a key: every command but the items
// that open a submenu.
bool HasKey(const Command& command) { return command.menu.opens == Menu::None && !CommandName(command).empty(); }

// The key a command has by default: its accelerator, or its tool's key.
std::string DefaultKey(const Command& command) {
    if (*command.accelerator) return command.accelerator;
    for (const tool::ToolRow* row = tool::ToolRows(); row != tool::ToolRows() + tool::ToolCount(); ++row)
        if (CommandOfTool(row->tool) == command.id) return std::string(1, row->key);
    return "";
}

// The row of command `id`, null for none.
const Command* FindCommand(int id) {
    for (const Command& command : kCommands)
        if (command.id == id) return &command;
    return nullptr;
}

// The key in force for `tool`, empty for none.
std::string KeyOfTool(const io::KeyBindings& keys, edit::Tool tool) {
    const Command* command = FindCommand(CommandOfTool(tool));
    return command ? keys.KeyOf(CommandName(*command)) : "";
}

bool IsToolCommand(int id) {
    for (const CommandValue<edit::Tool>& row : kToolCommands)
        if (row.id == id) return true;
    return false;
}

wxString MenuLabel(const Command& command, const std::string& key) {
    wxString label = Tr(command.label);
    if (!key.empty()) label << '\t' << key;
    return label;
}

wxMenu* BuildMenu(Menu which, const io::KeyBindings& keys) {
    wxMenu* menu = new wxMenu;
    for (const Command* command :
         Ordered([which](const Command& c) { return c.menu.menu == which ? c.menu.group : 0; })) {
        if (!command) {
            menu->AppendSeparator();
            continue;
        }
        // The submenu's items exist before the item it hangs from.
        wxMenu* submenu = command->menu.opens == Menu::None ? nullptr : BuildMenu(command->menu.opens, keys);
        menu->Append(new wxMenuItem(menu, command->id, MenuLabel(*command, keys.KeyOf(CommandName(*command))),
                                    Tr(command->help), command->kind, submenu));
    }
    return menu;
}

// A label shown outside the menus loses its mnemonic, written "&New" or,
// in the languages that write it after the label, "新規(&N)" (before the
// dots of a label that opens a dialog: "開く(&O)...").
wxString WithoutMnemonic(const wxString& label) {
    wxString text;
    const bool dots = label.EndsWith("...", &text);
    if (!dots) text = label;
    text = wxStripMenuCodes(text, wxStrip_Mnemonics | wxStrip_CJKMnemonics);
    return dots ? text + "..." : text;
}

// Where a menu stands, as the keys dialog shows it: "Map > Fill".
wxString MenuPath(Menu which) {
    for (const MenuTitle& title : kMenuBar)
        if (title.menu == which) return WithoutMnemonic(Tr(title.title));
    for (const Command& command : kCommands)
        if (command.menu.opens == which)
            return MenuPath(command.menu.menu) + " > " + WithoutMnemonic(Tr(command.label));
    return "";
}

// What the mouse does on the map: the buttons and modifiers the canvas and
// its tool session read, in the words of the list of keys and mouse.
struct MouseRow {
    const char* input;
    const char* action;
};
const MouseRow kMouseRows[] = {
    {N_("Left button"), N_("Draws with the current tool.")},
    {N_("Ctrl + left button"), N_("Places the next variant of the tile already there.")},
    {N_("Shift + left button"), N_("Keeps the army's other HQs and labs when placing an HQ or a lab.")},
    {N_("Ctrl + left drag inside a selection"), N_("Stamps a copy of the selection where it lies, then moves it.")},
    {N_("Ctrl + left button (magic wand)"), N_("Selects every cell of the map holding the clicked tile.")},
    {N_("Shift + left button (magic wand)"), N_("Adds the cells of the clicked tile to the selection.")},
    {N_("Right button"), N_("Picks the tile under the pointer.")},
    {N_("Middle button"), N_("Shows the next palette page.")},
    {N_("Space + left drag"), N_("Moves the view (a grab cursor shows while Space is held).")},
    {N_("Ctrl + wheel"), N_("Zooms in or out about the pointer.")},
    {N_("Shift + wheel"), N_("Scrolls the map sideways.")},
};

// Lines up the second columns of a list of "first\tsecond" lines: each
// block of lines (the blocks part at a blank line) gets a tab stop after
// its widest first column, so that keys as long as "Ctrl+Shift+E" and
// buttons as long as "Ctrl + left drag inside a selection" stand before
// texts that start in one column. Answers the width of the widest line.
int AlignColumns(wxTextCtrl& list) {
    const wxString text = list.GetValue();
    // The toolkit takes tab stops in tenths of a millimetre of the screen.
    const int ppi = wxGetDisplayPPI().x > 0 ? wxGetDisplayPPI().x : 96;
    const int gap = list.GetTextExtent("    ").x;
    int widest = 0;
    long blockStart = 0;
    int firstWidest = 0, secondWidest = 0;
    const auto endBlock = [&](long end) {
        if (firstWidest > 0) {
            const int stop = firstWidest + gap;
            wxArrayInt tabs;
            tabs.Add(static_cast<int>(std::ceil(stop * 254.0 / ppi)));
            wxTextAttr attr;
            attr.SetTabs(tabs);
            list.SetStyle(blockStart, end, attr);
            widest = std::max(widest, stop + secondWidest);
        }
        firstWidest = secondWidest = 0;
    };
    long lineStart = 0;
    while (lineStart <= static_cast<long>(text.size())) {
        std::size_t lineEnd = text.find('\n', static_cast<std::size_t>(lineStart));
        if (lineEnd == wxString::npos) lineEnd = text.size();
        const wxString line = text.substr(static_cast<std::size_t>(lineStart), lineEnd - lineStart);
        if (line.empty()) {
            endBlock(lineStart);
            blockStart = lineStart + 1;
        }
        const std::size_t tab = line.find('\t');
        if (tab == wxString::npos) {
            widest = std::max(widest, list.GetTextExtent(line).x);
        } else {
            firstWidest = std::max(firstWidest, list.GetTextExtent(line.substr(0, tab)).x);
            secondWidest = std::max(secondWidest, list.GetTextExtent(line.substr(tab + 1)).x);
        }
        lineStart = static_cast<long>(lineEnd) + 1;
    }
    endBlock(static_cast<long>(text.size()));
    return widest;
}

wxString PlainLabel(const char* label) {
    wxString text = WithoutMnemonic(Tr(label));
    text.Replace("...", "");
    return text;
}

}  // namespace

wxString FrameMain::KeysAndMouseText() const {
    // The keys in force, as the user may have chosen them.
    wxString text = Tr(N_("Tools, while the map has the focus:")) + "\n";
    for (int i = 0; i < tool::ToolCount(); ++i) {
        const tool::ToolRow& row = tool::ToolRows()[i];
        const std::string key = KeyOfTool(m_keys, row.tool);
        if (!key.empty()) text << "  " << ShownKey(key) << "\t" << Tr(row.name) << "\n";
    }
    text << "\n" << Tr(N_("Commands:")) << "\n";
    for (const Command& command : kCommands) {
        const std::string key = HasKey(command) && !IsToolCommand(command.id) ? m_keys.KeyOf(CommandName(command)) : "";
        if (!key.empty()) text << "  " << ShownKey(key) << "\t" << PlainLabel(command.label) << "\n";
    }
    for (const wxAcceleratorEntry& key : kExtraKeys) {
        if (const Command* command = FindCommand(key.GetCommand()))
            text << "  " << key.ToString() << "\t" << PlainLabel(command->label) << "\n";
    }
    text << "\n" << Tr(N_("Mouse:")) << "\n";
    for (const MouseRow& row : kMouseRows) text << "  " << Tr(row.input) << "\t" << Tr(row.action) << "\n";
    // The wheel as the preferences have it.
    if (g_infoWheelScrolls) {
        text << "  " << Tr(N_("Wheel")) << "\t" << Tr(N_("Scrolls the map.")) << "\n"
             << "  " << Tr(N_("Alt + wheel")) << "\t" << Tr(N_("Switches the army of the current building or unit."))
             << "\n";
    } else {
        text << "  " << Tr(N_("Wheel")) << "\t"
             << Tr(N_("Switches the army of the current building or unit; scrolls the map for other tiles.")) << "\n";
    }
    return text;
}

void FrameMain::EvMenuClick_HelpKeysMouse(wxCommandEvent&) {
    if (m_keysWindow) {
        m_keysWindow->Raise();
        return;
    }
    m_keysWindow = new wxDialog(this, wxID_ANY, Tr(N_("Keys and Mouse")), wxDefaultPosition, wxSize(560, 520),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxTextCtrl* list = new wxTextCtrl(m_keysWindow, wxID_ANY, KeysAndMouseText(), wxDefaultPosition, wxDefaultSize,
                                      wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    const int widest = AlignColumns(*list);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(new wxButton(m_keysWindow, wxID_CLOSE, Tr(N_("&Close"))), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    m_keysWindow->SetSizer(sizer);
    // As wide as the widest line (with the list's borders and a vertical
    // scroll bar), on the screen.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const int wide = std::min(area.width, widest + 2 * 8 + 48);
    if (wide > m_keysWindow->GetSize().x) m_keysWindow->SetSize(wide, -1);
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
    for (const MenuTitle& menu : kMenuBar) menuBar->Append(BuildMenu(menu.menu, m_keys), Tr(menu.title));
    SetMenuBar(menuBar);
    m_recentMenu = menuBar->FindItem(ID_FileOpenRecent)->GetSubMenu();
    ShowRecentMaps(io::RecentMaps::Load(io::RecentMapsFile()).Paths());
    UseKeyTable();
}

io::KeyBindings FrameMain::DefaultKeys() {
    std::vector<io::KeyCommand> commands;
    for (const Command& command : kCommands)
        if (HasKey(command)) commands.push_back({CommandName(command), DefaultKey(command)});
    // The second keys of the table above stand beside the chosen ones.
    std::vector<io::FixedKey> fixed;
    for (const wxAcceleratorEntry& entry : kExtraKeys) {
        const std::optional<std::string> key = io::CanonicalKey(entry.ToRawString().ToStdString());
        const Command* command = FindCommand(entry.GetCommand());
        if (key && command) fixed.push_back({*key, CommandName(*command)});
    }
    return io::KeyBindings(std::move(commands), std::move(fixed));
}

std::vector<CommandEntry> FrameMain::CommandEntries() const {
    std::vector<CommandEntry> entries;
    const wxMenuBar* menuBar = GetMenuBar();
    const wxToolBar* toolbar = GetToolBar();
    for (const Command& command : kCommands) {
        if (!HasKey(command)) continue;
        CommandEntry entry;
        entry.id = command.id;
        entry.name = CommandName(command);
        entry.label = WithoutMnemonic(Tr(*command.label ? command.label : command.tool.label));
        entry.where = command.menu.menu == Menu::None ? Tr(N_("Toolbar")) : MenuPath(command.menu.menu);
        entry.help = Tr(command.help);
        entry.englishKey = wxString::FromUTF8(m_keys.KeyOf(entry.name));
        entry.key = ShownKey(m_keys.KeyOf(entry.name));
        if (const wxMenuItem* item = menuBar ? menuBar->FindItem(command.id) : nullptr)
            entry.enabled = item->IsEnabled();
        else if (toolbar && toolbar->FindById(command.id))
            entry.enabled = toolbar->GetToolEnabled(command.id);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void FrameMain::UseKeys(const io::KeyBindings& keys) {
    m_keys = keys;
    if (wxMenuBar* menuBar = GetMenuBar()) {
        for (const Command& command : kCommands) {
            wxMenuItem* item = HasKey(command) ? menuBar->FindItem(command.id) : nullptr;
            if (item) item->SetItemLabel(MenuLabel(command, m_keys.KeyOf(CommandName(command))));
        }
    }
    UseKeyTable();
}

void FrameMain::UseKeyTable() {
    // The second keys, and the tools' keys with a modifier, which work
    // wherever the focus is (those without one only on the canvas).
    std::vector<wxAcceleratorEntry> entries(std::begin(kExtraKeys), std::end(kExtraKeys));
    for (const Command& command : kCommands) {
        if (!HasKey(command) || !IsToolCommand(command.id)) continue;
        const std::string key = m_keys.KeyOf(CommandName(command));
        wxAcceleratorEntry entry;
        if (!key.empty() && !io::IsPlainKey(key) && entry.FromString(wxString::FromUTF8(key))) {
            entry.Set(entry.GetFlags(), entry.GetKeyCode(), command.id);
            entries.push_back(entry);
        }
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

Phrase FrameMain::ToolKeysPhrase() const {
    Phrase text;
    for (const tool::ToolRow* row = tool::ToolRows(); row != tool::ToolRows() + tool::ToolCount(); ++row) {
        const std::string key = KeyOfTool(m_keys, row->tool);
        if (key.empty()) continue;
        const Phrase item(N_("%s %s"), {Verbatim(ShownKey(key).utf8_string()), Phrase(row->name)});
        text = text.empty() ? item : Phrase(N_("%s, %s"), {text, item});
    }
    return text;
}

std::string FrameMain::ToolKeysText() const { return Tr(ToolKeysPhrase()).utf8_string(); }

std::optional<edit::Tool> FrameMain::ToolOfKey(int keyCode) const {
    for (const Command& command : kCommands) {
        if (!HasKey(command) || !IsToolCommand(command.id)) continue;
        const std::string key = m_keys.KeyOf(CommandName(command));
        wxAcceleratorEntry entry;
        if (io::IsPlainKey(key) && entry.FromString(wxString::FromUTF8(key)) && entry.GetFlags() == wxACCEL_NORMAL &&
            entry.GetKeyCode() == keyCode)
            return ToolOfCommand(command.id);
    }
    return std::nullopt;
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
