#pragma once
// The tilesets in one table: the number a map stores and the name the
// settings and preferences dialogs and the bdsmap tool show. The codec, the
// sprite sheets, the dialogs and the tool read their tileset facts from here.

#include <array>
#include <cstddef>

#include "model/Translatable.h"

struct Tileset {
    int id;            // as a map stores it
    const char* name;  // as the user reads it
};

// In the order of their numbers, 0 onwards.
inline constexpr std::array<Tileset, 6> kTilesets = {{
    {0, BDS_TEXT("Normal")},
    {1, BDS_TEXT("Snow")},
    {2, BDS_TEXT("Desert")},
    {3, BDS_TEXT("Wasteland")},
    {4, "BD1"},
    {5, "BD2"},
}};
inline constexpr int kTilesetCount = static_cast<int>(kTilesets.size());

// The tileset every map of the first and the second legacy format has.
inline constexpr int kTilesetBD1 = kTilesets[4].id;
inline constexpr int kTilesetBD2 = kTilesets[5].id;

// Whether a map may store `id` as its tileset.
constexpr bool IsTileset(int id) { return id >= 0 && id < kTilesetCount; }

// The name of a tileset, or null for a number that is none.
constexpr const char* TilesetName(int id) {
    return IsTileset(id) ? kTilesets[static_cast<std::size_t>(id)].name : nullptr;
}
