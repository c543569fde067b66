#pragma once
// A map cell is kCell x kCell pixels in every picture of the map at its own
// size: the sprites, the canvas at 100 %, screenshots and thumbnails.

constexpr int kCell = 16;

// a / b rounded down rather than toward zero (b > 0): the cell of pixel a
// when cells are b pixels wide, -1 for the pixels just left of or above the
// map.
constexpr long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
