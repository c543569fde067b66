#pragma once
// Maps drawn as rows of characters for the editing tests, in the legend of
// MapFixture.h.

#include <string>
#include <vector>

#include "MapFixture.h"
#include "model/Map.h"

namespace edit_test {

using fixture::CharOf;
using fixture::CodeOf;

// A map holding the drawn background exactly (no placement rules applied),
// without units and not modified.
inline Map MapFromRows(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    Map map(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) map.SetBackground(x, y, Element(CodeOf(rows[y][x])), false);
    }
    map.SetDirty(false);
    return map;
}

inline std::vector<std::string> Rows(const Map& map) {
    std::vector<std::string> rows(map.GetHeight(), std::string(map.GetWidth(), ' '));
    for (int y = 0; y < map.GetHeight(); ++y) {
        for (int x = 0; x < map.GetWidth(); ++x) rows[y][x] = CharOf(map.GetBackground(x, y).GetValue());
    }
    return rows;
}

}  // namespace edit_test
