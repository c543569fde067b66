#pragma once
// The pictures of the terrain whose look follows its neighbours, as tables
// indexed by masks of the sides that pass. The map derives a cell's drawn
// code from them one cell at a time or a chunk at a time; both read these
// same tables, so that a rule is written once.

#include "model/TileCodes.h"

namespace drawn {

// Neighbour masks for the shape tables.
enum : int { kN = 1, kS = 2, kW = 4, kE = 8 };

// Indexed by the mask of the neighbours that pass: N | S | W | E.
inline constexpr int kRoadShapes[16] = {
    codes::kRoad,  // none
    31,            // N
    31,            // S
    31,            // N S
    codes::kRoad,  // W
    212,           // N W
    122,           // S W
    152,           // N S W
    codes::kRoad,  // E
    211,           // N E
    121,           // S E
    151,           // N S E
    codes::kRoad,  // W E
    182,           // N W E
    181,           // S W E
    61,            // N S W E
};

inline constexpr int kRiverShapes[16] = {
    codes::kRiverWestEast,    // none
    codes::kRiverNorthSouth,  // N
    codes::kRiverNorthSouth,  // S
    codes::kRiverNorthSouth,  // N S
    codes::kRiverWestEast,    // W
    214,                      // N W
    124,                      // S W
    154,                      // N S W
    codes::kRiverWestEast,    // E
    213,                      // N E
    123,                      // S E
    153,                      // N S E
    codes::kRiverWestEast,    // W E
    184,                      // N W E
    183,                      // S W E
    63,                       // N S W E
};

inline constexpr int kPipeShapes[16] = {
    codes::kPipe,  // none
    166,           // N
    136,           // S
    46,            // N S
    106,           // W
    107,           // N W
    47,            // S W
    46,            // N S W
    76,            // E
    77,            // N E
    17,            // S E
    46,            // N S E
    codes::kPipe,  // W E
    codes::kPipe,  // N W E
    codes::kPipe,  // S W E
    codes::kPipe,  // N S W E
};

// Sea closed in by land on three or four sides, by the mask of the land
// sides; 0 where the sea is open on two sides or more.
inline constexpr int kSeaEnclosures[16] = {
    0,   0, 0, 0, 0, 0, 0,
    37,  // N S W: open to the east
    0,   0, 0,
    67,  // N S E: open to the west
    0,
    97,   // N W E: open to the south
    127,  // S W E: open to the north
    7,    // all four sides
};

// The shoal picture for the masks of its land sides and shoal sides. The
// first row whose land sides are all land decides.
inline int ShoalShape(int land, int shoal) {
    auto has = [land](int bits) { return (land & bits) == bits; };
    // Shapes for the two open sides tested: both shoal, only the first, only
    // the second, neither.
    auto pick = [shoal](int first, int second, int both, int onlyFirst, int onlySecond, int neither) {
        const bool a = shoal & first, c = shoal & second;
        return a ? (c ? both : onlyFirst) : (c ? onlySecond : neither);
    };
    if (has(kS | kW | kE)) return 219;
    if (has(kN | kW | kE)) return 189;
    if (has(kN | kS | kE)) return 159;
    if (has(kN | kS | kW)) return 129;
    if (has(kN | kW)) return pick(kS, kE, 73, 71, 13, 11);
    if (has(kN | kE)) return pick(kS, kW, 72, 14, 74, 12);
    if (has(kS | kW)) return pick(kN, kE, 101, 103, 43, 41);
    if (has(kS | kE)) return pick(kN, kW, 102, 104, 44, 42);
    if (has(kN)) return pick(kW, kE, 39, 131, 132, 99);
    if (has(kS)) return pick(kW, kE, 40, 161, 162, 100);
    if (has(kW)) return pick(kN, kS, 9, 191, 221, 69);
    if (has(kE)) return pick(kN, kS, 10, 192, 222, 70);
    return codes::kShoal;
}

// River mouths: a sea cell whose river neighbour runs straight into it, with
// open sea on its other three sides and on the two diagonals facing away,
// shows the mouth when the river cell draws as `required`.
struct Mouth {
    int rx, ry;                        // the river neighbour
    int o1x, o1y, o2x, o2y, o3x, o3y;  // the other orthogonal sides
    int d1x, d1y, d2x, d2y;            // the diagonals facing away
    int required;
    int result;
};
// clang-format off
inline constexpr Mouth kMouths[4] = {
    {1, 0, 0, -1, 0, 1, -1, 0, -1, -1, -1, 1, codes::kRiverWestEast, codes::kMouthFromEast},
    {-1, 0, 0, -1, 0, 1, 1, 0, 1, -1, 1, 1, codes::kRiverWestEast, codes::kMouthFromWest},
    {0, 1, 0, -1, -1, 0, 1, 0, -1, -1, 1, -1, codes::kRiverNorthSouth, codes::kMouthFromSouth},
    {0, -1, 0, 1, -1, 0, 1, 0, -1, 1, 1, 1, codes::kRiverNorthSouth, codes::kMouthFromNorth},
};
// clang-format on

// The mouth a sea cell shows, or open sea: `river(dx, dy)` and `sea(dx, dy)`
// tell whether the cell at that offset is river-like or sea, `shape(dx, dy)`
// gives the picture of the river-like cell found (asked once, for the first
// river neighbour with open sea around).
template <class River, class Sea, class Shape>
int MouthShape(River river, Sea sea, Shape shape) {
    for (const Mouth& m : kMouths) {
        if (!river(m.rx, m.ry)) continue;
        if (!sea(m.o1x, m.o1y) || !sea(m.o2x, m.o2y) || !sea(m.o3x, m.o3y)) continue;
        if (!sea(m.d1x, m.d1y) || !sea(m.d2x, m.d2y)) continue;
        return shape(m.rx, m.ry) == m.required ? m.result : codes::kSea;
    }
    return codes::kSea;
}

// Whether a seam may stand in a pipe, by the masks of the sides that hold a
// pipe and of those that hold a plain pipe: with no pipe beside it, or
// between two pipes on opposite sides with plain pipe on both ends of a line.
constexpr bool SeamFits(int pipes, int plainPipes) {
    auto all = [](int mask, int bits) { return (mask & bits) == bits; };
    if (pipes == 0) return true;
    if (!all(pipes, kW | kE) && !all(pipes, kN | kS)) return false;
    return all(plainPipes, kW | kE) || all(plainPipes, kN | kS);
}

// The picture of a broken seam: where a seam fits, the line of plain pipe it
// lies in (north-south first); elsewhere, and across no line, its own.
constexpr int BrokenSeamShape(int pipes, int plainPipes) {
    auto all = [](int mask, int bits) { return (mask & bits) == bits; };
    if (!SeamFits(pipes, plainPipes)) return codes::kBrokenSeam;
    if (all(plainPipes, kN | kS)) return codes::kBrokenSeamNorthSouth;
    if (all(plainPipes, kW | kE)) return codes::kBrokenSeamWestEast;
    return codes::kBrokenSeam;
}

}  // namespace drawn
