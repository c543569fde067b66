#pragma once
// The embedded images: sprite sheets and masks, the misc cursor sheet, the
// toolbar images, the palette highlight and the program icon. All are XPM
// data compiled into the program, generated at build time from resources/.

namespace art {

// Sheets: 0 terrain, 1 building, 2 unit, 3 extra, 4 misc. Tilesets 0..5; any
// other tileset id falls back to tileset 0, any other sheet id to sheet 0.
const char* const* SheetImageXpm(int sheet, int tileset);
const char* const* SheetMaskXpm(int sheet, int tileset);

}  // namespace art
