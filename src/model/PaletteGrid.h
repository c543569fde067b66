#pragma once
// The size of a palette page: the grid of tiles the palette's pages hold
// and the page window lays out.

struct PaletteGrid {
    static constexpr int kColumns = 7;
    static constexpr int kRows = 9;
};
