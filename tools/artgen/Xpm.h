#pragma once
// Writes canvases as XPM data in C source form.

#include <string>

#include "Canvas.h"

namespace artgen {

enum class MaskStyle {
    kWide,    // two characters per pixel, black and white only
    kNarrow,  // one character per pixel, black and white only
    kGrey,    // one character per pixel, grey-scale entries: outline pixels #040404
};

// A sheet image: at most 256 colours, two characters per pixel; transparent
// pixels are written in the key colour #FF00FF, which the art never uses.
std::string SheetXpm(const std::string& name, const Canvas& image);
// The mask of a sheet: white where `image` is transparent, black elsewhere
// (#040404 for pixels of colour `outline` in the grey style).
std::string MaskXpm(const std::string& name, const Canvas& image, MaskStyle style, Pixel outline);
// A free-standing image whose transparent pixels (if any) are the XPM
// colour None.
std::string ImageXpm(const std::string& name, const Canvas& image);

}  // namespace artgen
