#include "sprites/Sprites.h"

#include <cmath>
#include <utility>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "model/Map.h"
#include "render/Compositor.h"

namespace {

// A decoded sheet as a toolkit image, each pixel repeated `up` times each
// way, with its mask: the sheet's transparent pixels (pure white in its
// mask image) become the mask.
wxImage EnlargedImage(const render::Sheet& sheet, int up) {
    if (sheet.width <= 0 || sheet.height <= 0) return wxImage();
    const int width = sheet.width * up, height = sheet.height * up;
    wxImage image(width, height, false);
    wxImage mask(width, height, false);
    unsigned char* rgb = image.GetData();
    unsigned char* m = mask.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = sheet.px[static_cast<std::size_t>(y / up) * sheet.width + x / up];
            *rgb++ = static_cast<unsigned char>(p >> 16);
            *rgb++ = static_cast<unsigned char>(p >> 8);
            *rgb++ = static_cast<unsigned char>(p);
            const unsigned char level = (p >> 24) == 0 ? 255 : 0;
            *m++ = level;
            *m++ = level;
            *m++ = level;
        }
    }
    image.SetMaskFromImage(mask, 255, 255, 255);
    return image;
}

// A decoded sheet reduced: each pixel the average colour of the opaque
// pixels of a down x down box, as opaque as the share of them.
wxImage ReducedImage(const render::Sheet& sheet, int down) {
    const int width = sheet.width / down, height = sheet.height / down;
    if (width <= 0 || height <= 0) return wxImage();
    wxImage image(width, height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const unsigned n = static_cast<unsigned>(down * down);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned r = 0, g = 0, b = 0, count = 0;
            for (int j = 0; j < down; ++j)
                for (int i = 0; i < down; ++i) {
                    const std::uint32_t p =
                        sheet.px[static_cast<std::size_t>(y * down + j) * sheet.width + x * down + i];
                    if ((p >> 24) == 0) continue;
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++count;
                }
            const unsigned c = count ? count : 1;
            *rgb++ = static_cast<unsigned char>((r + c / 2) / c);
            *rgb++ = static_cast<unsigned char>((g + c / 2) / c);
            *rgb++ = static_cast<unsigned char>((b + c / 2) / c);
            *alpha++ = static_cast<unsigned char>((255 * count + n / 2) / n);
        }
    }
    return image;
}

// For every cell of a sheet (row by row), whether every pixel is opaque.
// Such a cell is copied without the mask: the picture is the same and the
// copy is much cheaper.
std::vector<bool> OpaqueCells(const render::Sheet& sheet) {
    const int columns = sheet.width / kCell;
    const int rows = sheet.height / kCell;
    std::vector<bool> opaque(static_cast<std::size_t>(columns) * rows, true);
    for (int y = 0; y < rows * kCell; ++y)
        for (int x = 0; x < columns * kCell; ++x)
            if (!sheet.Opaque(x, y)) opaque[static_cast<std::size_t>(y / kCell) * columns + x / kCell] = false;
    return opaque;
}

int ScaleOf(const wxDC& dc) { return std::max(1, static_cast<int>(std::lround(dc.GetContentScaleFactor()))); }

}  // namespace

std::shared_ptr<Sprites> Sprites::Shared() {
    static std::weak_ptr<Sprites> shared;
    std::shared_ptr<Sprites> sprites = shared.lock();
    if (!sprites) {
        sprites = std::make_shared<Sprites>();
        shared = sprites;
    }
    return sprites;
}

Sprites::Sprites() = default;

Sprites::~Sprites() {
    for (auto& entry : m_converted)
        if (entry.second->source) entry.second->source->SelectObject(wxNullBitmap);
}

Sprites::Converted* Sprites::Prepare(int sheet, int tileset, int cell, int scale) {
    const Key key(sheet, tileset, cell, scale);
    const auto known = m_sheets.find(key);
    if (known != m_sheets.end()) return known->second.get();
    // Device pixels per kCell pixels of the sheet: a multiple of kCell, or
    // a whole fraction of it.
    const int device = cell * scale;
    if (device <= 0 || (device % kCell != 0 && kCell % device != 0)) return nullptr;
    const render::Sheet& source = render::GetSheet(sheet, tileset);
    const auto shareKey = std::make_tuple(static_cast<const void*>(&source), cell, scale);
    auto found = m_converted.find(shareKey);
    if (found == m_converted.end()) {
        auto entry = std::make_shared<Converted>();
        entry->opaque = OpaqueCells(source);
        entry->columns = source.width / kCell;
        const wxImage image =
            device >= kCell ? EnlargedImage(source, device / kCell) : ReducedImage(source, kCell / device);
        // A bitmap of the screen's own pixels: one of its pixels per device pixel.
        entry->bitmap = image.IsOk() ? wxBitmap(image, -1, scale) : wxBitmap(1, 1);
        entry->source = std::make_unique<wxMemoryDC>(entry->bitmap);
        found = m_converted.emplace(shareKey, std::move(entry)).first;
    }
    m_sheets.emplace(key, found->second);
    return found->second.get();
}

bool Sprites::Blit(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h, int cellPixels) {
    if (sheet < 0 || sheet >= kSheets || cellPixels <= 0) return false;
    tileset = render::DrawTileset(tileset);
    int sheetWidth = 0, sheetHeight = 0;
    render::SheetSize(sheet, sheetWidth, sheetHeight);
    // A sprite position outside its sheet has no picture.
    if (srcX < 0 || srcY < 0 || srcX + w > sheetWidth || srcY + h > sheetHeight) return false;
    Converted* converted = Prepare(sheet, tileset, cellPixels, ScaleOf(dc));
    if (!converted) return false;
    // Window pixels of the converted bitmap per kCell pixels of the sheet.
    const auto size = [cellPixels](int v) { return v * cellPixels / kCell; };
    return dc.Blit(x, y, size(w), size(h), converted->source.get(), size(srcX), size(srcY), wxCOPY,
                   !IsOpaque(*converted, srcX, srcY, w, h));
}

bool Sprites::IsOpaque(const Converted& converted, int srcX, int srcY, int w, int h) {
    const std::vector<bool>& opaque = converted.opaque;
    if (opaque.empty() || srcX % kCell || srcY % kCell || w % kCell || h % kCell) return false;
    for (int cy = srcY / kCell; cy < (srcY + h) / kCell; ++cy)
        for (int cx = srcX / kCell; cx < (srcX + w) / kCell; ++cx)
            if (!opaque[static_cast<std::size_t>(cy) * converted.columns + cx]) return false;
    return true;
}

void Sprites::DrawTile(wxDC& dc, int x, int y, int tileset, Element tile) {
    DrawTileScaled(dc, x, y, tileset, tile, kCell);
}

void Sprites::DrawTileScaled(wxDC& dc, int x, int y, int tileset, Element tile, int cellPixels) {
    render::SpriteRect sprite;
    if (!render::FindSprite(tile, sprite)) return;
    Blit(dc, x, y + sprite.offsetY * cellPixels / kCell, sprite.sheet, tileset, sprite.x, sprite.y, sprite.width,
         sprite.height, cellPixels);
}

void Sprites::DrawSeaEdges(wxDC& dc, int x, int y, int tileset, const Map& map, int cellX, int cellY) {
    int overlays[12];
    const int count = render::SeaEdgeOverlays(map, cellX, cellY, overlays);
    for (int i = 0; i < count; ++i) {
        const Element overlay(overlays[i]);
        Blit(dc, x, y, 0, tileset, kCell * overlay.GetDrawX(), kCell * overlay.GetDrawY(), kCell, kCell);
    }
}
