#pragma once
// The sheet builders of the sprite generator.

#include <string>

#include "Canvas.h"
#include "Palette.h"

namespace artgen {

struct Art {
    const Palette& palette;
    const SpriteBook& sprites;
};

// Deterministic per-pixel noise in 0..255.
int Noise(int x, int y, int seed);

// Adds a one-pixel outline of colour `ink` around the opaque pixels: every
// transparent pixel with an opaque orthogonal neighbour becomes `ink`.
void AddOutline(Canvas& c, Pixel ink);

// The plains and open-sea textures of a tileset at pixel (x, y) of a cell;
// pictures that replace the terrain stand on them.
Pixel GroundPixel(const Palette& palette, int tileset, int x, int y);
Pixel SeaPixel(const Palette& palette, int tileset, int x, int y);

// Terrain sheet of a tileset: 288 x 128, 18 x 8 cells.
Canvas BuildTerrain(const Art& art, int tileset);
// Building sheet: 112 x 192, 7 kinds x 6 armies of 16 x 32.
bool BuildBuildings(const Art& art, int tileset, Canvas& out, std::string& error);
// Unit sheet: 208 x 160, 13 columns, two rows per army.
bool BuildUnits(const Art& art, int tileset, Canvas& out, std::string& error);
// Extra sheet: 304 x 128, 19 x 8 cells.
bool BuildExtras(const Art& art, int tileset, Canvas& out, std::string& error);
// Misc sheet (cursors): 80 x 128.
Canvas BuildMisc(const Art& art, int tileset);

}  // namespace artgen
