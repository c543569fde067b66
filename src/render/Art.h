#pragma once
// The embedded sprite sheets and masks, with the misc cursor sheet: XPM data
// compiled into the program, generated at build time from resources/. The
// toolbar images, the palette highlight and the program icon are reached
// through render/Images.h.

namespace art {

// Sheets: 0 terrain, 1 building, 2 unit, 3 extra, 4 misc; a set for each
// tileset. Any other tileset id falls back to tileset 0, any other sheet id
// to sheet 0.
const char* const* SheetImageXpm(int sheet, int tileset);
const char* const* SheetMaskXpm(int sheet, int tileset);

}  // namespace art
