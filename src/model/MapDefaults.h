#pragma once
// What a new map is made of, and the terrain of the cells that enlarging a
// map adds. The values below are the built-in ones; the editor gives the
// core the values of its preferences (EditorPreferences::NewMapDefaults) as
// an argument, so that nothing the core builds depends on process state.

#include <string>

#include "model/TileCodes.h"

struct MapDefaults {
    int width = 30;
    int height = 20;
    int terrain = codes::kSea;
    int tileset = 0;
    std::string author = "[unknown]";  // map text: one byte per character, as in the files
};
