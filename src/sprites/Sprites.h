#pragma once
// The sprite sheets as toolkit bitmaps, shared by every window that draws
// tiles (the canvas and the palette pages). Which sprite a tile shows and
// which shore overlays a sea cell gets are the compositor's rules
// (render/Compositor.h); this class only copies the pictures onto a device
// context, at the size asked for and at the screen's own pixels: on a screen
// with a scale factor the sheets are enlarged by repeating pixels, so that
// the toolkit does not blur them.

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "model/CellSize.h"
#include "model/Element.h"
#include "render/Compositor.h"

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
    // the Normal one) to (x, y) of `dc`. The rectangle is given in the
    // sheet's pixels and drawn cellPixels / kCell times as large: enlarged
    // by repeating pixels, or reduced to the average of the pixels each
    // covers (its transparency in proportion). False, drawing nothing, for a
    // rectangle outside the sheet or a size that is no zoom of a cell.
    bool Blit(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h, int cellPixels = kCell);

    // Draws `tile` with its top-left cell at (x, y); tall sprites reach up.
    // A tile without a picture draws nothing.
    void DrawTile(wxDC& dc, int x, int y, int tileset, Element tile);
    // The same at cells of `cellPixels` window pixels.
    void DrawTileScaled(wxDC& dc, int x, int y, int tileset, Element tile, int cellPixels);

private:
    // A sheet converted to a bitmap at one size, and for every cell of the
    // sheet (row by row) whether it is opaque.
    struct Converted {
        wxBitmap bitmap;
        std::vector<bool> opaque;
        int columns = 0;
        std::unique_ptr<wxMemoryDC> source;
    };
    // A sheet of a tileset at cells of `cell` window pixels on a screen of
    // `scale` device pixels per window pixel.
    using Key = std::tuple<int, int, int, int>;  // sheet, tileset, cell, scale

    // The converted sheet, made on its first use; null for a size that is no
    // zoom of a cell.
    Converted* Prepare(int sheet, int tileset, int cell, int scale);
    // Whether the mask leaves the whole source rectangle opaque.
    static bool IsOpaque(const Converted& converted, int srcX, int srcY, int w, int h);

    // Sheets shared by several tilesets share one conversion.
    std::map<std::tuple<const void*, int, int>, std::shared_ptr<Converted>> m_converted;
    std::map<Key, std::shared_ptr<Converted>> m_sheets;
};
