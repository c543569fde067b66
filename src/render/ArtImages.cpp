#include "render/ArtImages.h"
#include "model/Tilesets.h"
#include "render/Art.h"

namespace art {

namespace {

// A picture and its mask are chosen together because masks are shared more widely than pictures:
// terrain tilesets 0 to 3 have four pictures but one mask.
struct Source {
    const char* const* image;
    const char* const* mask;
};

// The sprite source of every sheet (terrain, building, unit, extra, misc)
// and tileset (in the order of kTilesets).
// clang-format off
const Source kSources[5][kTilesetCount] = {
    {{terrain_00_xpm, terrain_00m_xpm}, {terrain_01_xpm, terrain_00m_xpm}, {terrain_02_xpm, terrain_00m_xpm},
     {terrain_03_xpm, terrain_00m_xpm}, {terrain_04_xpm, terrain_04m_xpm}, {terrain_05_xpm, terrain_04m_xpm}},
    {{building_00_xpm, building_00m_xpm}, {building_01_xpm, building_00m_xpm},
     {building_02_xpm, building_00m_xpm}, {building_02_xpm, building_00m_xpm},
     {building_04_xpm, building_04m_xpm}, {building_05_xpm, building_05m_xpm}},
    {{unit_00_xpm, unit_00m_xpm}, {unit_00_xpm, unit_00m_xpm}, {unit_00_xpm, unit_00m_xpm},
     {unit_00_xpm, unit_00m_xpm}, {unit_04_xpm, unit_04m_xpm}, {unit_04_xpm, unit_04m_xpm}},
    {{extra_00_xpm, extra_00m_xpm}, {extra_01_xpm, extra_00m_xpm}, {extra_02_xpm, extra_00m_xpm},
     {extra_03_xpm, extra_00m_xpm}, {extra_04_xpm, extra_00m_xpm}, {extra_04_xpm, extra_00m_xpm}},
    {{misc_00_xpm, misc_00m_xpm}, {misc_00_xpm, misc_00m_xpm}, {misc_00_xpm, misc_00m_xpm},
     {misc_00_xpm, misc_00m_xpm}, {misc_04_xpm, misc_04m_xpm}, {misc_05_xpm, misc_05m_xpm}},
};
// clang-format on

const Source& Lookup(int sheet, int tileset) {
    if (sheet < 0 || sheet > 4) sheet = 0;
    if (!IsTileset(tileset)) tileset = 0;
    return kSources[sheet][tileset];
}

}  // namespace

const char* const* SheetImageXpm(int sheet, int tileset) { return Lookup(sheet, tileset).image; }
const char* const* SheetMaskXpm(int sheet, int tileset) { return Lookup(sheet, tileset).mask; }

}  // namespace art
