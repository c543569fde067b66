#pragma once
// The program's own command and window identifiers, and what the commands
// mean to the core: the tool, the symmetry mode, the fill, the layers of a
// paste, the axis of a flip and the way of a turn. The commands that have a
// standard identifier (wxID_NEW, wxID_UNDO, ...) use that one instead.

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
};

static_assert(ID_ViewZoomIn == 208 && ID_ViewShowUnits == 212, "the later commands run on without a gap");
static_assert(ID_Toolbar == 20 && ID_ToolPencil == 21 && ID_ToolSelection == 26 && ID_PageExtra == 31,
              "the identifiers are part of the interface between the windows");

// The drawing tools are toolbar commands; the canvas and the core know them
// as edit::Tool.
inline edit::Tool ToolOfCommand(int id) {
    switch (id) {
        case ID_ToolLine: return edit::Tool::Line;
        case ID_ToolSquare: return edit::Tool::Square;
        case ID_ToolFilledSquare: return edit::Tool::FilledSquare;
        case ID_ToolBucket: return edit::Tool::PaintBucket;
        case ID_ToolSelection: return edit::Tool::Selection;
        default: return edit::Tool::Pencil;
    }
}

inline int CommandOfTool(edit::Tool tool) {
    switch (tool) {
        case edit::Tool::Line: return ID_ToolLine;
        case edit::Tool::Square: return ID_ToolSquare;
        case edit::Tool::FilledSquare: return ID_ToolFilledSquare;
        case edit::Tool::PaintBucket: return ID_ToolBucket;
        case edit::Tool::Selection: return ID_ToolSelection;
        case edit::Tool::Pencil: break;
    }
    return ID_ToolPencil;
}

// The mode of symmetric drawing a command of Edit > Symmetry chooses, and
// the command of a mode.
inline edit::Symmetry SymmetryOfCommand(int id) {
    switch (id) {
        case ID_EditSymmetryLeftRight: return edit::Symmetry::LeftRight;
        case ID_EditSymmetryTopBottom: return edit::Symmetry::TopBottom;
        case ID_EditSymmetryPoint: return edit::Symmetry::Point;
        case ID_EditSymmetryFourWays: return edit::Symmetry::FourWays;
        default: return edit::Symmetry::None;
    }
}

inline int CommandOfSymmetry(edit::Symmetry mode) {
    switch (mode) {
        case edit::Symmetry::LeftRight: return ID_EditSymmetryLeftRight;
        case edit::Symmetry::TopBottom: return ID_EditSymmetryTopBottom;
        case edit::Symmetry::Point: return ID_EditSymmetryPoint;
        case edit::Symmetry::FourWays: return ID_EditSymmetryFourWays;
        case edit::Symmetry::None: break;
    }
    return ID_EditSymmetryNone;
}

// The terrain of a Fill command; any identifier but plains, woods,
// mountains and roads fills with sea.
inline doc::FillTerrain FillTerrainOfCommand(int id) {
    switch (id) {
        case ID_MapFillPlains: return doc::FillTerrain::Plains;
        case ID_MapFillWoods: return doc::FillTerrain::Woods;
        case ID_MapFillMountains: return doc::FillTerrain::Mountains;
        case ID_MapFillRoads: return doc::FillTerrain::Roads;
        default: return doc::FillTerrain::Sea;
    }
}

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
