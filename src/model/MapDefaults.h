#pragma once
// What a new map is made of, and the terrain of the cells that enlarging a
// map adds. The editor takes these values from its preferences
// (PreferredMapDefaults in model/Preferences.h); the codec and the tools get
// them as an argument, so that nothing they build depends on process state.

#include <string>

#include "model/TileCodes.h"

struct MapDefaults {
    int width = 30;
    int height = 20;
    int terrain = codes::kSea;
    int tileset = 0;
    std::string author = "[unknown]";  // map text: one byte per character, as in the files
};
