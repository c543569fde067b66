#pragma once
// A map cell is kCell x kCell pixels in every picture of the map at its own
// size: the sprites, the canvas at 100 %, screenshots and thumbnails.

constexpr int kCell = 16;
