#include "sprites/Sprites.h"

#include <utility>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "model/CellSize.h"
#include "model/Map.h"
#include "render/Compositor.h"

namespace {

// A decoded sheet as a toolkit image with its mask: the sheet's transparent
// pixels (pure white in its mask image) become the mask.
wxImage ToMaskedImage(const render::Sheet& sheet) {
    if (sheet.width <= 0 || sheet.height <= 0) return wxImage();
    wxImage image(sheet.width, sheet.height, false);
    wxImage mask(sheet.width, sheet.height, false);
    unsigned char* rgb = image.GetData();
    unsigned char* m = mask.GetData();
    for (std::uint32_t p : sheet.px) {
        *rgb++ = static_cast<unsigned char>(p >> 16);
        *rgb++ = static_cast<unsigned char>(p >> 8);
        *rgb++ = static_cast<unsigned char>(p);
        const unsigned char level = (p >> 24) == 0 ? 255 : 0;
        *m++ = level;
        *m++ = level;
        *m++ = level;
    }
    image.SetMaskFromImage(mask, 255, 255, 255);
    return image;
}

// For every cell of a sheet (row by row), whether every pixel is
// opaque. Such a cell is copied without the mask: the picture is the same
// and the copy is much cheaper.
std::vector<bool> OpaqueCells(const render::Sheet& sheet) {
    const int columns = sheet.width / kCell;
    const int rows = sheet.height / kCell;
    std::vector<bool> opaque(static_cast<std::size_t>(columns) * rows, true);
    for (int y = 0; y < rows * kCell; ++y)
        for (int x = 0; x < columns * kCell; ++x)
            if (!sheet.Opaque(x, y)) opaque[static_cast<std::size_t>(y / kCell) * columns + x / kCell] = false;
    return opaque;
}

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

void Sprites::Prepare(int sheet, int tileset) {
    if (m_sprites[sheet][tileset]) return;
    const render::Sheet& source = render::GetSheet(sheet, tileset);
    auto found = m_converted.find(&source);
    if (found == m_converted.end()) {
        const wxImage image = ToMaskedImage(source);
        Converted entry;
        entry.opaque = OpaqueCells(source);
        entry.bitmap = image.IsOk() ? wxBitmap(image, -1) : wxBitmap(1, 1);
        found = m_converted.emplace(&source, std::move(entry)).first;
    }
    m_sprites[sheet][tileset] = std::make_unique<wxMemoryDC>(found->second.bitmap);
    m_spriteSize[sheet][tileset] = found->second.bitmap.GetSize();
    m_opaqueCells[sheet][tileset] = found->second.opaque;
}

Sprites::~Sprites() {
    for (auto& sheet : m_sprites)
        for (auto& source : sheet)
            if (source) source->SelectObject(wxNullBitmap);
}

bool Sprites::Blit(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h) {
    if (sheet < 0 || sheet >= kSheets) return false;
    tileset = render::DrawTileset(tileset);
    Prepare(sheet, tileset);
    const wxSize& size = m_spriteSize[sheet][tileset];
    // A sprite position outside its sheet has no picture.
    if (srcX < 0 || srcY < 0 || srcX + w > size.x || srcY + h > size.y) return false;
    return dc.Blit(x, y, w, h, m_sprites[sheet][tileset].get(), srcX, srcY, wxCOPY,
                   !IsOpaque(sheet, tileset, srcX, srcY, w, h));
}

bool Sprites::IsOpaque(int sheet, int tileset, int srcX, int srcY, int w, int h) const {
    const std::vector<bool>& opaque = m_opaqueCells[sheet][tileset];
    if (opaque.empty() || srcX % kCell || srcY % kCell || w % kCell || h % kCell) return false;
    const int columns = m_spriteSize[sheet][tileset].x / kCell;
    for (int cy = srcY / kCell; cy < (srcY + h) / kCell; ++cy)
        for (int cx = srcX / kCell; cx < (srcX + w) / kCell; ++cx)
            if (!opaque[static_cast<std::size_t>(cy) * columns + cx]) return false;
    return true;
}

void Sprites::DrawTile(wxDC& dc, int x, int y, int tileset, Element tile) {
    render::SpriteRect sprite;
    if (!render::FindSprite(tile, sprite)) return;
    Blit(dc, x, y + sprite.offsetY, sprite.sheet, tileset, sprite.x, sprite.y, sprite.width, sprite.height);
}

void Sprites::DrawSeaEdges(wxDC& dc, int x, int y, int tileset, const Map& map, int cellX, int cellY) {
    int overlays[12];
    const int count = render::SeaEdgeOverlays(map, cellX, cellY, overlays);
    for (int i = 0; i < count; ++i) {
        const Element overlay(overlays[i]);
        Blit(dc, x, y, 0, tileset, kCell * overlay.GetDrawX(), kCell * overlay.GetDrawY(), kCell, kCell);
    }
}
