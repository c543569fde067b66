#pragma once
// What a map loses when it is exported in a legacy format, in words for the
// user, beside the writer's own questions: the cells the crop leaves out and
// the tileset the format does not keep.

#include <string>

#include "model/Map.h"
#include "model/Translatable.h"

namespace io {

// For a map larger than 30 x 20 and a legacy type: which columns and rows
// are left out. Empty when nothing is cropped. The phrases are the notes for
// the windows to show in the user's language.
Phrase CropNotePhrase(const Map& map, int maptype);
std::string CropNote(const Map& map, int maptype);

// For the two formats without a tileset byte: the tileset the file opens
// with instead of the map's. Empty when the tileset is kept.
Phrase TilesetNotePhrase(const Map& map, int maptype);
std::string TilesetNote(const Map& map, int maptype);

}  // namespace io
