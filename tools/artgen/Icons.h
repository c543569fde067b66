#pragma once
// The desktop icons: the program icon and the map-file icon as PNG files in
// the layout of the hicolor icon theme.

#include <string>

#include "Sheets.h"

namespace artgen {

// Writes DIR/<N>x<N>/apps/<appId>.png and DIR/<N>x<N>/mimetypes/<mimeIcon>.png
// for N = 16, 32, 48, 64, 128 and 256.
bool WriteDesktopIcons(const Art& art, const std::string& dir, const std::string& appId, const std::string& mimeIcon,
                       std::string& error);

}  // namespace artgen
