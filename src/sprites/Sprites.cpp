#include "sprites/Sprites.h"

#include <cmath>
#include <utility>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "render/Compositor.h"
#include "render/ViewPicture.h"

namespace {

// A sheet as a toolkit image. With `mask` its transparent pixels (top byte
// 0) become the mask; without, the top byte is the image's alpha.
wxImage ToImage(const render::Sheet& sheet, bool mask) {
    if (sheet.width <= 0 || sheet.height <= 0) return wxImage();
    wxImage image(sheet.width, sheet.height, false);
    unsigned char* rgb = image.GetData();
    for (std::uint32_t p : sheet.px) {
        *rgb++ = static_cast<unsigned char>(p >> 16);
        *rgb++ = static_cast<unsigned char>(p >> 8);
        *rgb++ = static_cast<unsigned char>(p);
    }
    if (mask) {
        wxImage maskImage(sheet.width, sheet.height, false);
        unsigned char* m = maskImage.GetData();
        for (std::uint32_t p : sheet.px) {
            const unsigned char level = (p >> 24) == 0 ? 255 : 0;
            *m++ = level;
            *m++ = level;
            *m++ = level;
        }
        image.SetMaskFromImage(maskImage, 255, 255, 255);
    } else {
        image.InitAlpha();
        unsigned char* alpha = image.GetAlpha();
        for (std::uint32_t p : sheet.px) *alpha++ = static_cast<unsigned char>(p >> 24);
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
        // Enlarged sheets keep their pixels whole and their mask; reduced
        // ones have edges partly transparent.
        const wxImage image = ToImage(render::ScaledSheet(source, device), device >= kCell);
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
