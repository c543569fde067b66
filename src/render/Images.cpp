#include "render/Images.h"

#include "render/ArtImages.h"

namespace images {

const char* const* ToolbarXpm(Tool tool) {
    static const char* const* const kTools[] = {xpmNew,    xpmOpen,       xpmSave,   xpmCut,      xpmCopy,
                                                xpmPaste,  xpmUndo,       xpmRedo,   xpmPencil,   xpmLine,
                                                xpmSquare, xpmSquarefill, xpmBucket, xpmSelector, xpmWand};
    const int index = static_cast<int>(tool);
    if (index < 0 || index >= static_cast<int>(sizeof kTools / sizeof kTools[0])) return xpmNew;
    return kTools[index];
}

const char* const* NotebookSelectedXpm() { return xpmNotebookSelected; }

const char* const* IconXpm(int size) {
    if (size == 16) return xpmIcon16;
    if (size == 48) return xpmIcon48;
    return xpmIcon32;
}

}  // namespace images
