#pragma once
// The program's own command and window identifiers, and what the commands
// mean to the core: the tool, the symmetry mode, the fill, the layers of a
// paste, the axis of a flip and the way of a turn. The commands that have a
// standard identifier (wxID_NEW, wxID_UNDO, ...) use that one instead.

#include <cstddef>

#include "doc/Document.h"
#include "edit/Selection.h"
#include "edit/Shapes.h"

enum {
    ID_FileScreenshot = 0,
    ID_MapFill,
    ID_MapFillSea,
    ID_MapFillPlains,
    ID_MapFillWoods,
    ID_MapFillMountains,
    ID_MapFillRoads,
    ID_MapInformation,
    ID_MapSettings,
    ID_MapStatus,
    ID_EditPasteTerrain,
    ID_EditPasteUnits,
    ID_EditCancelSelection,
    ID_EditRemoveSelection,
    ID_EditFlipHorizontal,
    ID_EditFlipVertical,
    ID_EditRotateClockwise,
    ID_EditRotateCounterClockwise,
    ID_EditDeleteUnits,
    ID_EditDeleteAllUnits,
    ID_Toolbar,
    ID_ToolPencil,
    ID_ToolLine,
    ID_ToolSquare,
    ID_ToolFilledSquare,
    ID_ToolBucket,
    ID_ToolSelection,
    ID_StatusBar,
    ID_Notebook,
    ID_PageTerrain,
    ID_PageUnit,
    ID_PageExtra
};

// Commands added later, in a block well above the ones before, so that the
// identifiers above never move. The entries of the Open Recent submenu use
// the toolkit's file history identifiers, wxID_FILE1 onwards.
enum {
    ID_FileOpenRecent = 200,
    ID_ViewOverview,
    // Edit > Symmetry and its radio items, in the order of edit::Symmetry.
    ID_EditSymmetry,
    ID_EditSymmetryNone,
    ID_EditSymmetryLeftRight,
    ID_EditSymmetryTopBottom,
    ID_EditSymmetryPoint,
    ID_EditSymmetryFourWays,
    // The View menu's zoom and what the canvas shows.
    ID_ViewZoomIn,
    ID_ViewZoomOut,
    ID_ViewActualSize,
    ID_ViewShowGrid,
    ID_ViewShowUnits,
    // View > Problems: the problem list below the palette.
    ID_ViewProblems,
    // View > Show Territory and Map > Balance: who reaches what first.
    ID_ViewShowTerritory,
    ID_MapBalance,
};

// The view's fitting zoom, the undo history panel and the help on keys and
// mouse, in a block of their own.
enum {
    ID_ViewZoomToFit = 240,
    ID_ViewUndoHistory,
    ID_HelpKeysMouse,
};

// File > Export: the map in another format or as a picture, leaving the
// document's file alone.
enum {
    ID_FileExport = 260,
};

// The magic wand and the commands on the selection or the whole map by
// what the cells hold.
enum {
    ID_ToolMagicWand = 280,
    ID_EditReplaceTiles,
    ID_EditFillSelection,
    ID_MapSwapArmies,
};

// The keys the user chooses and the command finder.
enum {
    ID_FileKeyboardShortcuts = 300,
    ID_HelpFindCommand,
};

static_assert(ID_ViewZoomIn == 208 && ID_ViewShowUnits == 212, "the later commands run on without a gap");
static_assert(ID_Toolbar == 20 && ID_ToolPencil == 21 && ID_ToolSelection == 26 && ID_PageExtra == 31,
              "the identifiers are part of the interface between the windows");

// A command and the value it stands for in the core. The first row of a
// table is what any other identifier, and any other value, stands for.
template <class Value>
struct CommandValue {
    int id;
    Value value;
};

template <class Value, std::size_t N>
Value ValueOfCommand(const CommandValue<Value> (&table)[N], int id) {
    for (const CommandValue<Value>& row : table)
        if (row.id == id) return row.value;
    return table[0].value;
}

template <class Value, std::size_t N>
int CommandOfValue(const CommandValue<Value> (&table)[N], Value value) {
    for (const CommandValue<Value>& row : table)
        if (row.value == value) return row.id;
    return table[0].id;
}

// The drawing tools are toolbar commands; the canvas and the core know them
// as edit::Tool.
inline constexpr CommandValue<edit::Tool> kToolCommands[] = {
    {ID_ToolPencil, edit::Tool::Pencil},       {ID_ToolLine, edit::Tool::Line},
    {ID_ToolSquare, edit::Tool::Square},       {ID_ToolFilledSquare, edit::Tool::FilledSquare},
    {ID_ToolBucket, edit::Tool::PaintBucket},  {ID_ToolSelection, edit::Tool::Selection},
    {ID_ToolMagicWand, edit::Tool::MagicWand},
};
inline edit::Tool ToolOfCommand(int id) { return ValueOfCommand(kToolCommands, id); }
inline int CommandOfTool(edit::Tool tool) { return CommandOfValue(kToolCommands, tool); }

// The mode of symmetric drawing a command of Edit > Symmetry chooses, and
// the command of a mode.
inline constexpr CommandValue<edit::Symmetry> kSymmetryCommands[] = {
    {ID_EditSymmetryNone, edit::Symmetry::None},           {ID_EditSymmetryLeftRight, edit::Symmetry::LeftRight},
    {ID_EditSymmetryTopBottom, edit::Symmetry::TopBottom}, {ID_EditSymmetryPoint, edit::Symmetry::Point},
    {ID_EditSymmetryFourWays, edit::Symmetry::FourWays},
};
inline edit::Symmetry SymmetryOfCommand(int id) { return ValueOfCommand(kSymmetryCommands, id); }
inline int CommandOfSymmetry(edit::Symmetry mode) { return CommandOfValue(kSymmetryCommands, mode); }

// The terrain of a Fill command; any identifier but plains, woods,
// mountains and roads fills with sea.
inline constexpr CommandValue<doc::FillTerrain> kFillCommands[] = {
    {ID_MapFillSea, doc::FillTerrain::Sea},     {ID_MapFillPlains, doc::FillTerrain::Plains},
    {ID_MapFillWoods, doc::FillTerrain::Woods}, {ID_MapFillMountains, doc::FillTerrain::Mountains},
    {ID_MapFillRoads, doc::FillTerrain::Roads},
};
inline doc::FillTerrain FillTerrainOfCommand(int id) { return ValueOfCommand(kFillCommands, id); }

// The layers a paste command takes: Paste Terrain and Paste Units their own,
// any other identifier (Paste) all of them.
inline edit::PasteLayers PasteLayersOfCommand(int id) {
    switch (id) {
        case ID_EditPasteTerrain: return edit::PasteLayers::Terrain;
        case ID_EditPasteUnits: return edit::PasteLayers::Units;
        default: return edit::PasteLayers::All;
    }
}

// Flip Horizontally mirrors left and right; any other identifier top and
// bottom.
inline edit::FlipAxis FlipAxisOfCommand(int id) {
    return id == ID_EditFlipHorizontal ? edit::FlipAxis::Horizontal : edit::FlipAxis::Vertical;
}

// Rotate Clockwise turns clockwise; any other identifier counter-clockwise.
inline edit::Turn TurnOfCommand(int id) {
    return id == ID_EditRotateClockwise ? edit::Turn::Clockwise : edit::Turn::CounterClockwise;
}
