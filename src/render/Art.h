#pragma once
// The embedded images: sprite sheets and masks, the misc cursor sheet, the
// toolbar images, the palette highlight and the program icon. All are XPM
// data compiled into the program, generated at build time from resources/.

namespace art {

// Sheets: 0 terrain, 1 building, 2 unit, 3 extra, 4 misc. Tilesets 0..5; any
// other tileset id falls back to tileset 0, any other sheet id to sheet 0.
const char* const* SheetImageXpm(int sheet, int tileset);
const char* const* SheetMaskXpm(int sheet, int tileset);

// Toolbar images (16 x 15) in toolbar order: 0 New, 1 Open, 2 Save, 3 Cut,
// 4 Copy, 5 Paste, 6 Undo, 7 Redo, 8 Pencil, 9 Line, 10 Square,
// 11 Filled Square, 12 Paint Bucket, 13 Selection Tool; any other index
// gives New.
const char* const* ToolbarXpm(int tool);
// The palette highlight, 23 x 23.
const char* const* NotebookSelectedXpm();
// The program icon of side 16, 32 or 48; any other size gives 32.
const char* const* IconXpm(int size);

}  // namespace art
