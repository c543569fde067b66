#pragma once
// The program's own command and window identifiers. The commands that have a
// standard identifier (wxID_NEW, wxID_UNDO, ...) use that one instead.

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

static_assert(ID_Toolbar == 20 && ID_ToolPencil == 21 && ID_ToolSelection == 26 && ID_PageExtra == 31,
              "the identifiers are part of the interface between the windows");
