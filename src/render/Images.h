#pragma once
// Access to the embedded toolbar images, palette highlight and program icon
// (the XPM data generated from resources/). The sprite sheets are reached
// through render/Art.h.

namespace images {

enum Tool : int {
    kToolNew,
    kToolOpen,
    kToolSave,
    kToolCut,
    kToolCopy,
    kToolPaste,
    kToolUndo,
    kToolRedo,
    kToolPencil,
    kToolLine,
    kToolSquare,
    kToolSquarefill,
    kToolBucket,
    kToolSelector,
    kToolWand
};

const char* const* ToolbarXpm(Tool tool);  // 16 x 15
const char* const* NotebookSelectedXpm();  // 23 x 23
const char* const* IconXpm(int size);      // 16, 32 or 48; other sizes give 32

}  // namespace images
