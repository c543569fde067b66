#pragma once
// What a palette page needs from the window around it.

class PaletteHost {
public:
    // The tileset whose pictures the pages show (the map's).
    virtual int GetPaletteTileset() const = 0;
    // The user clicked a tile of a page.
    virtual void PaletteTileClicked() = 0;

protected:
    ~PaletteHost() = default;
};
