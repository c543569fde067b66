#pragma once
// The picture types the editor writes, as the screenshot and export dialogs
// list them: the name, the format and the size divisor (full size, half
// size, or -1 for the miniature icon).

#include <wx/string.h>

#include "render/Screenshot.h"

struct ScreenshotType {
    const char* label;
    render::ImageFormat format;
    int divisor;
};
constexpr int kScreenshotTypeCount = 6;
extern const ScreenshotType kScreenshotTypes[kScreenshotTypeCount];

// The type list in the toolkit's "label (*.ext)|*.ext|..." form.
wxString ScreenshotWildcard();
// The size divisor of the list's entry `index`; 1 outside the list.
int DivisorOfFilter(int index);
