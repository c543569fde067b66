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
    using namespace codes;
    // clang-format off
    static const std::vector<Glyph> glyphs = {
        {'.', kPlains},
        {'~', kSea},
        {'r', kRiver},
        {'=', kRoad},
        {'-', kBridgeWestEast},
        {'|', kBridgeNorthSouth},
        {'p', kPipe},
        {'s', kPipeSeam},
        {'#', kReef},
        {'o', kShoal},
        {'w', kWoods},
        {'m', kMountain},
        {'0', Building(kHeadquarters, 0)},
        {'1', Building(kHeadquarters, 1)},
        {'2', Building(kHeadquarters, 2)},
        {'3', Building(kHeadquarters, 3)},
        {'4', Building(kHeadquarters, 4)},
        {'a', Building(kLab, 0)},
        {'b', Building(kLab, 1)},
        {'c', Building(kLab, 2)},
        {'d', Building(kLab, 3)},
        {'e', Building(kLab, 4)},
        {'n', Building(kLab, kNeutral)},
        {'!', kMissileSilo},
    };
    // clang-format on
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
