#pragma once
// The sprite sheets as toolkit bitmaps, shared by every window that draws
// tiles (the canvas and the palette pages). Which sprite a tile shows and
// which shore overlays a sea cell gets are the compositor's rules
// (render/Compositor.h); this class only copies the pictures onto a device
// context.

#include <map>
#include <memory>
#include <vector>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "model/Element.h"
#include "render/Compositor.h"

class Map;

class Sprites {
public:
    static constexpr int kSheets = render::kSheets;
    static constexpr int kTilesets = render::kTilesets;
    static constexpr int kMiscSheet = 4;

    // The sheets of the running program, each sheet of each tileset
    // converted on its first use and kept while any window holds them. Only
    // call this with the toolkit running.
    static std::shared_ptr<Sprites> Shared();

    Sprites();
    ~Sprites();
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    // Copies a rectangle of a sheet of a tileset (an unknown tileset draws
    // the Normal one) to (x, y) of `dc`. False, drawing nothing, for a
    // rectangle outside the sheet.
    bool Blit(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h);

    // Draws `tile` with its top-left cell at (x, y); tall sprites reach up.
    // A tile without a picture draws nothing.
    void DrawTile(wxDC& dc, int x, int y, int tileset, Element tile);
    // The shore overlays of the sea cell (cellX, cellY) of `map`, at (x, y).
    void DrawSeaEdges(wxDC& dc, int x, int y, int tileset, const Map& map, int cellX, int cellY);

private:
    // A sheet converted to a bitmap, and for every cell (row by
    // row) whether it is opaque.
    struct Converted {
        wxBitmap bitmap;
        std::vector<bool> opaque;
    };

    // Converts a sheet of a tileset unless done already.
    void Prepare(int sheet, int tileset);
    // Whether the mask leaves the whole source rectangle opaque.
    bool IsOpaque(int sheet, int tileset, int srcX, int srcY, int w, int h) const;

    // Sheets shared by several tilesets share one bitmap.
    std::map<const void*, Converted> m_converted;
    // Made with the sheet, on its first use: every memory context costs
    // the toolkit a drawing context of its own.
    std::unique_ptr<wxMemoryDC> m_sprites[kSheets][kTilesets];
    wxSize m_spriteSize[kSheets][kTilesets];
    std::vector<bool> m_opaqueCells[kSheets][kTilesets];  // per cell, row by row
};
