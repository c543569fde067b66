#pragma once
// Every embedded image by name, as XPM data generated from resources/ at
// build time. Sheets and masks are looked up per sheet and tileset through
// art::SheetImageXpm and art::SheetMaskXpm (render/Art.h).

// Sprite sheets and their masks.
extern const char* const terrain_00_xpm[];
extern const char* const terrain_01_xpm[];
extern const char* const terrain_02_xpm[];
extern const char* const terrain_03_xpm[];
extern const char* const terrain_04_xpm[];
extern const char* const terrain_05_xpm[];
extern const char* const terrain_00m_xpm[];
extern const char* const terrain_04m_xpm[];

extern const char* const building_00_xpm[];
extern const char* const building_01_xpm[];
extern const char* const building_02_xpm[];
extern const char* const building_04_xpm[];
extern const char* const building_05_xpm[];
extern const char* const building_00m_xpm[];
extern const char* const building_04m_xpm[];
extern const char* const building_05m_xpm[];

extern const char* const unit_00_xpm[];
extern const char* const unit_04_xpm[];
extern const char* const unit_00m_xpm[];
extern const char* const unit_04m_xpm[];

extern const char* const extra_00_xpm[];
extern const char* const extra_01_xpm[];
extern const char* const extra_02_xpm[];
extern const char* const extra_03_xpm[];
extern const char* const extra_04_xpm[];
extern const char* const extra_00m_xpm[];

extern const char* const misc_00_xpm[];
extern const char* const misc_04_xpm[];
extern const char* const misc_05_xpm[];
extern const char* const misc_00m_xpm[];
extern const char* const misc_04m_xpm[];
extern const char* const misc_05m_xpm[];

// Toolbar images, 16 x 15, transparent where the XPM colour is None.
extern const char* const xpmNew[];
extern const char* const xpmOpen[];
extern const char* const xpmSave[];
extern const char* const xpmCut[];
extern const char* const xpmCopy[];
extern const char* const xpmPaste[];
extern const char* const xpmUndo[];
extern const char* const xpmRedo[];
extern const char* const xpmPencil[];
extern const char* const xpmLine[];
extern const char* const xpmSquare[];
extern const char* const xpmSquarefill[];
extern const char* const xpmBucket[];
extern const char* const xpmSelector[];
extern const char* const xpmWand[];

// The palette's highlight behind the current tile, 23 x 23.
extern const char* const xpmNotebookSelected[];

// The program icon in 16 x 16, 32 x 32 and 48 x 48.
extern const char* const xpmIcon16[];
extern const char* const xpmIcon32[];
extern const char* const xpmIcon48[];
