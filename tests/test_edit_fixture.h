#pragma once
// Maps drawn as rows of characters for the editing tests.
//
//   .  plains 0        ~  sea 60          r  river 3        =  road 1
//   -  bridge 2        |  bridge 32       p  pipe 16        s  pipe seam 226
//   #  reef 30         o  shoal 39        w  woods 90       m  mountain 150
//   0..4  HQ of army 0..4 (300..340)      a..e  lab of army 0..4 (306..346)
//   n  neutral lab 356 !  missile silo 350
//
// Codes without a character read back as '?'; tests check those cells by code.

#include <string>
#include <vector>

#include "model/Map.h"

namespace edit_test {

struct Glyph {
    char c;
    int code;
};

inline const std::vector<Glyph>& Glyphs() {
    static const std::vector<Glyph> glyphs = {
        {'.', 0},   {'~', 60},  {'r', 3},   {'=', 1},   {'-', 2},   {'|', 32},  {'p', 16},
        {'s', 226}, {'#', 30},  {'o', 39},  {'w', 90},  {'m', 150}, {'0', 300}, {'1', 310},
        {'2', 320}, {'3', 330}, {'4', 340}, {'a', 306}, {'b', 316}, {'c', 326}, {'d', 336},
        {'e', 346}, {'n', 356}, {'!', 350},
    };
    return glyphs;
}

inline int CodeOf(char c) {
    for (const Glyph& g : Glyphs()) {
        if (g.c == c) return g.code;
    }
    return -1;
}

inline char CharOf(int code) {
    for (const Glyph& g : Glyphs()) {
        if (g.code == code) return g.c;
    }
    return '?';
}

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
