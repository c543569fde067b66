#include "render/Compositor.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "model/TileCodes.h"
#include "render/Art.h"
#include "render/Xpm.h"

namespace render {

namespace {

constexpr std::uint32_t kPureWhite = 0xFFFFFFFFu;

// Merges picture and mask into one sheet. A pixel is clear when the mask is pure white or
// transparent there, or when the picture itself is transparent. The result is either 0 or has a
// top byte of 0xFF, so drawing needs only a test of the top byte and no alpha blending.
Sheet Decode(const char* const* image, const char* const* mask) {
    RgbaImage pic, cover;
    Sheet s;
    if (!DecodeXpm(image, pic) || !DecodeXpm(mask, cover) || pic.width != cover.width || pic.height != cover.height)
        return s;  // an empty sheet draws nothing
    s.width = pic.width;
    s.height = pic.height;
    s.px.resize(pic.px.size());
    for (std::size_t i = 0; i < pic.px.size(); ++i) {
        bool clear = cover.px[i] == kPureWhite || (cover.px[i] >> 24) == 0 || (pic.px[i] >> 24) == 0;
        s.px[i] = clear ? 0u : (pic.px[i] | 0xFF000000u);
    }
    return s;
}

// Sheets are decoded when first asked for (a program drawing one tileset
// decodes only its sheets); an image shared by several tilesets is decoded
// once.
class SheetTable {
public:
    // Each sheet and tileset pair has its own once_flag, so after the first call a lookup takes no
    // mutex. Both indexes must already be in range.
    const Sheet& Get(int sheet, int ts) {
        const Sheet*& slot = m_at[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(ts)];
        std::call_once(m_done[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(ts)], [&] {
            const auto key = std::make_pair(art::SheetImageXpm(sheet, ts), art::SheetMaskXpm(sheet, ts));
            // Different slots may be filled at the same time but share m_decoded. Holding the lock
            // through the decoding also keeps two tilesets with the same art from decoding it
            // twice.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_decoded.find(key);
            if (it == m_decoded.end()) it = m_decoded.emplace(key, Decode(key.first, key.second)).first;
            // Elements of a std::map stay in place when others are inserted, so the pointer
            // remains valid.
            slot = &it->second;
        });
        return *slot;
    }

private:
    std::array<std::array<const Sheet*, kTilesets>, kSheets> m_at{};
    std::array<std::array<std::once_flag, kTilesets>, kSheets> m_done;
    std::mutex m_mutex;
    std::map<std::pair<const char* const*, const char* const*>, Sheet> m_decoded;
};

SheetTable& Table() {
    static SheetTable table;
    return table;
}

// Copies the opaque pixels of a w x h sheet rectangle to (dx, dy), clipped.
void Blit(Image& dst, const Sheet& src, int sx, int sy, int w, int h, int dx, int dy) {
    // A rectangle that leaves the sheet is skipped whole, not clipped. This also covers the empty
    // sheet left by a failed decode.
    if (sx < 0 || sy < 0 || sx + w > src.width || sy + h > src.height) return;
    // Clipping gives the range of source offsets to copy. With w = 16, dx = -5 starts at column 5,
    // and dx = 90 in an image 100 wide ends before column 10. If nothing is visible the range is
    // empty and the loops do not run.
    int x0 = dx < 0 ? -dx : 0, y0 = dy < 0 ? -dy : 0;
    int x1 = dx + w > dst.width ? dst.width - dx : w;
    int y1 = dy + h > dst.height ? dst.height - dy : h;
    if (x0 == 0 && x1 == kCell) {
        // A whole cell width: a fixed count the compiler turns into vector
        // blends.
        for (int j = y0; j < y1; ++j) {
            const std::uint32_t* s = &src.px[static_cast<std::size_t>(sy + j) * src.width + sx];
            std::uint32_t* d = &dst.px[static_cast<std::size_t>(dy + j) * dst.width + dx];
            for (int i = 0; i < kCell; ++i) {
                const std::uint32_t v = s[i];
                // Writes the old value back where the source is clear, so the loop has no branch
                // around the store.
                d[i] = (v >> 24) ? v : d[i];
            }
        }
        return;
    }
    for (int j = y0; j < y1; ++j) {
        const std::uint32_t* s = &src.px[static_cast<std::size_t>(sy + j) * src.width + sx];
        std::uint32_t* d = &dst.px[static_cast<std::size_t>(dy + j) * dst.width + dx];
        for (int i = x0; i < x1; ++i)
            if (s[i] >> 24) d[i] = s[i];
    }
}

// For a cell on the map's border the neighbour tests ask for coordinates one step outside the map,
// so GetBackground must accept them.
bool LandAt(const Map& map, int x, int y) { return map.GetBackground(x, y).IsLand(); }

}  // namespace

// Fixed sizes let sprite rectangles be checked without decoding any art. They have to agree with
// the embedded sheets; Blit checks again against the decoded size.
void SheetSize(int sheet, int& width, int& height) {
    static const int sizes[kSheets][2] = {{288, 128}, {112, 192}, {208, 160}, {304, 128}, {80, 128}};
    if (sheet < 0 || sheet >= kSheets) sheet = 0;
    width = sizes[sheet][0];
    height = sizes[sheet][1];
}

namespace {

// Leaves `out` untouched when it returns false, either for a code that is not drawable or for a
// rectangle outside its sheet.
bool ComputeSprite(Element tile, SpriteRect& out) {
    if (!tile.Drawable()) return false;
    SpriteRect r;
    r.sheet = tile.GetSpritesheet();
    r.x = kCell * tile.GetDrawX();
    r.y = kCell * tile.GetDrawY();
    // A tall picture takes two cells of the sheet and starts one cell higher, so its lower half
    // lies on the tile's own cell and its upper half covers the cell above.
    if (tile.DoubleHeight()) {
        r.height = 2 * kCell;
        r.offsetY = -kCell;
    }
    int w, h;
    SheetSize(r.sheet, w, h);
    if (r.x < 0 || r.y < 0 || r.x + r.width > w || r.y + r.height > h) return false;
    out = r;
    return true;
}

// The pictures of the codes 0 .. kTableCodes - 1 (every drawable code but
// the eraser), worked out once: drawing looks one up for every cell.
constexpr int kTableCodes = 1300;
struct SpriteTable {
    SpriteRect rect[kTableCodes];
    bool found[kTableCodes];
    // rect[code] means something only where found[code] is true.
    SpriteTable() {
        for (int code = 0; code < kTableCodes; ++code) found[code] = ComputeSprite(Element(code), rect[code]);
    }
};

const SpriteTable& Sprites() {
    static const SpriteTable table;
    return table;
}

}  // namespace

bool FindSprite(Element tile, SpriteRect& out) {
    const int code = tile.GetValue();
    // Codes outside the table are still valid input and are worked out on each call.
    if (code >= 0 && code < kTableCodes) {
        const SpriteTable& table = Sprites();
        if (!table.found[code]) return false;
        out = table.rect[code];
        return true;
    }
    return ComputeSprite(tile, out);
}

// Decodes afresh into the caller's own sheet, without using or filling the shared cache. Returns
// false with an empty `out` when the art cannot be decoded.
bool DecodeSheet(int sheet, int tileset, Sheet& out) {
    if (sheet < 0 || sheet >= kSheets) sheet = 0;
    tileset = DrawTileset(tileset);
    out = Decode(art::SheetImageXpm(sheet, tileset), art::SheetMaskXpm(sheet, tileset));
    return out.width > 0;
}

int DrawTileset(int tileset) { return IsTileset(tileset) ? tileset : 0; }

// The table never drops a sheet, so callers may keep the reference, as TilesetSheets does.
const Sheet& GetSheet(int sheet, int tileset) {
    if (sheet < 0 || sheet >= kSheets) sheet = 0;
    return Table().Get(sheet, DrawTileset(tileset));
}

// Fills `overlays` with terrain codes in drawing order and returns how many. Sides come before the
// corners where two sides meet, because later overlays cover earlier ones. With land only to the
// north and west the result is 125, 155, 5 and a count of 3. There are twelve tests, each adding
// at most one code, so the array cannot overflow.
int SeaEdgeOverlays(const Map& map, int x, int y, int overlays[12]) {
    bool nw = LandAt(map, x - 1, y - 1), n = LandAt(map, x, y - 1), ne = LandAt(map, x + 1, y - 1);
    bool w = LandAt(map, x - 1, y), e = LandAt(map, x + 1, y);
    bool sw = LandAt(map, x - 1, y + 1), s = LandAt(map, x, y + 1), se = LandAt(map, x + 1, y + 1);
    int count = 0;
    // The diagonal tests read W for the south-east corner and E for the
    // south-west one, as the sheets were laid out for.
    if (nw && !n && !w) overlays[count++] = 96;
    if (ne && !n && !e) overlays[count++] = 95;
    if (se && !s && !w) overlays[count++] = 65;
    if (sw && !s && !e) overlays[count++] = 66;
    if (w) overlays[count++] = 125;
    if (n) overlays[count++] = 155;
    if (e) overlays[count++] = 126;
    if (s) overlays[count++] = 156;
    if (n && w) overlays[count++] = 5;
    if (n && e) overlays[count++] = 6;
    if (s && w) overlays[count++] = 35;
    if (s && e) overlays[count++] = 36;
    return count;
}

namespace {

// Renderer pictures of the terrain sheet: a bridge's deck alone, clear
// around it, laid over the river piece under a bridge that crosses a river.
constexpr int kDeckWestEast = 8;
constexpr int kDeckNorthSouth = 38;
constexpr int kRiverWestEast = codes::kRiver;
constexpr int kRiverNorthSouth = 33;
// How many bridges side by side a crossing may hold and still be seen as
// one (more is no map a game could use).
constexpr int kBridgesInLine = 8;

// Whether the cells from (x, y) on in direction (dx, dy), over bridges of
// code `bridge`, reach a river.
bool RiverBeyond(const Map& map, int x, int y, int dx, int dy, Element bridge) {
    for (int i = 1; i <= kBridgesInLine; ++i) {
        const Element cell = map.GetBackground(x + i * dx, y + i * dy);
        // The first cell that is not the same bridge decides. Two bridges followed by a river give
        // true when starting from the first; two bridges followed by other ground give false.
        if (cell != bridge) return tile::Base(cell.GetValue()) == codes::kRiver;
    }
    return false;
}

}  // namespace

// Looks across the bridge, not along it: north and south for a west-east bridge, west and east for
// a north-south one. Both sides must reach a river. Returns the terrain code of the river piece to
// lay underneath, or 0 when there is none or `bridge` is some other tile.
int RiverUnderBridge(const Map& map, int x, int y, Element bridge) {
    if (bridge == codes::kBridgeWestEast) {
        return RiverBeyond(map, x, y, 0, -1, bridge) && RiverBeyond(map, x, y, 0, 1, bridge) ? kRiverNorthSouth : 0;
    }
    if (bridge == codes::kBridgeNorthSouth) {
        return RiverBeyond(map, x, y, -1, 0, bridge) && RiverBeyond(map, x, y, 1, 0, bridge) ? kRiverWestEast : 0;
    }
    return 0;
}

namespace {

using SheetGetter = const Sheet& (*)(int sheet, int tileset);

// The sheets of one tileset, each fetched on its first use in a drawing.
class TilesetSheets {
public:
    // The getter decides between plain and tagged sheets, so the same drawing code serves both.
    TilesetSheets(SheetGetter get, int tileset) : m_get(get), m_tileset(DrawTileset(tileset)) {}
    // Keeps the pointer after the first fetch, which spares a call_once check for every cell
    // drawn. The index is not checked here.
    const Sheet& operator()(int sheet) {
        const Sheet*& at = m_at[static_cast<std::size_t>(sheet)];
        if (!at) at = &m_get(sheet, m_tileset);
        return *at;
    }

private:
    SheetGetter m_get;
    int m_tileset;
    std::array<const Sheet*, kSheets> m_at{};
};

// Draws `tile` at pixel (x, y) of `dst`; with `edges`, the sea edges and the
// river under a bridge come from cell (cellX, cellY) of that map.
void DrawElementFrom(TilesetSheets& sheets, Image& dst, int x, int y, Element tile, const Map* edges, int cellX,
                     int cellY) {
    SpriteRect r;
    if (!FindSprite(tile, r)) return;
    if (edges && (tile == codes::kBridgeWestEast || tile == codes::kBridgeNorthSouth)) {
        const int river = RiverUnderBridge(*edges, cellX, cellY, tile);
        if (river != 0) {
            const Sheet& terrain = sheets(0);
            const Element deck(tile == codes::kBridgeWestEast ? kDeckWestEast : kDeckNorthSouth);
            const Element under(river);
            // The river must go first, since the deck picture is clear around the deck and lets it
            // show through. The return then skips the ordinary bridge picture, which would cover
            // both.
            Blit(dst, terrain, kCell * under.GetDrawX(), kCell * under.GetDrawY(), kCell, kCell, x, y);
            Blit(dst, terrain, kCell * deck.GetDrawX(), kCell * deck.GetDrawY(), kCell, kCell, x, y);
            return;
        }
    }
    Blit(dst, sheets(r.sheet), r.x, r.y, r.width, r.height, x, y + r.offsetY);
    // Edges are laid over the sea picture just drawn. Without a map there are no neighbours to
    // look at, so the sea stays plain.
    if (edges && tile == codes::kSea) {
        int overlays[12];
        int n = SeaEdgeOverlays(*edges, cellX, cellY, overlays);
        const Sheet& terrain = sheets(0);
        for (int i = 0; i < n; ++i) {
            Element o(overlays[i]);
            Blit(dst, terrain, kCell * o.GetDrawX(), kCell * o.GetDrawY(), kCell, kCell, x, y);
        }
    }
}

// The sheets of a tileset with every opaque pixel's top byte set to 1 + the
// position of its colour in TilesetColours (tilesets of at most 255 colours).
const Sheet& GetTaggedSheet(int sheet, int tileset) {
    static std::array<std::array<Sheet, kTilesets>, kSheets> tagged;
    static std::array<std::once_flag, kTilesets> done;
    if (sheet < 0 || sheet >= kSheets) sheet = 0;
    const int ts = DrawTileset(tileset);
    // One flag per tileset covers all its sheets. TilesetColours and GetSheet use flags of their
    // own, so calling them from inside this call_once does not deadlock.
    std::call_once(done[static_cast<std::size_t>(ts)], [ts] {
        const std::vector<std::uint32_t>& colours = TilesetColours(ts);
        for (int s = 0; s < kSheets; ++s) {
            // A copy, because the cached sheet must keep its real alpha for ordinary drawing.
            Sheet copy = GetSheet(s, ts);
            for (std::uint32_t& p : copy.px) {
                if (!(p >> 24)) continue;
                // Binary search relies on TilesetColours being sorted. A colour at position 4 gets
                // tag 5; a colour not in the list gets tag 1. Tag 0 is left for clear pixels, so
                // Blit's top-byte test works on tagged sheets unchanged.
                const auto at = std::lower_bound(colours.begin(), colours.end(), p);
                const std::uint32_t tag =
                    at != colours.end() && *at == p ? static_cast<std::uint32_t>(at - colours.begin()) + 1 : 1;
                p = (tag << 24) | (p & 0xFFFFFFu);
            }
            tagged[static_cast<std::size_t>(s)][static_cast<std::size_t>(ts)] = std::move(copy);
        }
    });
    return tagged[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(ts)];
}

void DrawBandFrom(SheetGetter get, std::uint32_t black, Image& band, const Map& map, int row,
                  const std::vector<int>* columns) {
    // The whole band is blackened even when `columns` names only a few, so the columns left out
    // come back black.
    std::fill(band.px.begin(), band.px.end(), black);
    TilesetSheets sheets(get, map.GetTileset());
    const bool below = row + 1 < map.GetHeight();
    auto drawColumn = [&](int x) {
        // Background first, then the unit over it. Only the background gets the map, since edges
        // and rivers belong to it.
        DrawElementFrom(sheets, band, kCell * x, 0, map.GetBackgroundDraw(x, row), &map, x, row);
        DrawElementFrom(sheets, band, kCell * x, 0, map.GetForeground(x, row), nullptr, 0, 0);
        if (!below) return;
        // Only a tall picture of the row below reaches into this band.
        const Element back = map.GetBackgroundDraw(x, row + 1);
        // Drawn one cell down, so that the picture's upward offset puts its top half in this band.
        if (back.DoubleHeight()) DrawElementFrom(sheets, band, kCell * x, kCell, back, nullptr, 0, 0);
        const Element unit = map.GetForeground(x, row + 1);
        if (unit.DoubleHeight()) DrawElementFrom(sheets, band, kCell * x, kCell, unit, nullptr, 0, 0);
    };
    if (columns) {
        for (int x : *columns)
            if (x >= 0 && x < map.GetWidth()) drawColumn(x);
    } else {
        for (int x = 0; x < map.GetWidth(); ++x) drawColumn(x);
    }
}

}  // namespace

bool DrawElement(Image& dst, int x, int y, int tileset, Element tile, const Map* edges, int originX, int originY) {
    TilesetSheets sheets(GetSheet, tileset);
    // The cell is found from the pixel position: x = 5 * kCell with originX = 2 means map column
    // 3. The origin is therefore counted in cells, not pixels.
    DrawElementFrom(sheets, dst, x, y, tile, edges, x / kCell - originX, y / kCell - originY);
    return true;
}

bool DrawMap(Image& dst, const Map& map) {
    DrawCells(dst, map, map.GetTileset(), 0, 0, map.GetWidth(), map.GetHeight(), 0, 0);
    return true;
}

// The end cells are exclusive, and the shifts move the output by whole cells. The tileset is
// passed separately and may differ from the map's own.
void DrawCells(Image& dst, const Map& map, int tileset, int firstX, int firstY, int endX, int endY, int shiftX,
               int shiftY, bool units) {
    TilesetSheets sheets(GetSheet, tileset);
    // Within a column, rows run from top to bottom, so a tall picture is drawn after the cell
    // above it and covers that cell's lower layers.
    for (int x = firstX; x < endX; ++x)
        for (int y = firstY; y < endY; ++y) {
            const int px = kCell * (x + shiftX);
            const int py = kCell * (y + shiftY);
            DrawElementFrom(sheets, dst, px, py, map.GetBackgroundDraw(x, y), &map, x, y);
            if (units) DrawElementFrom(sheets, dst, px, py, map.GetForeground(x, y), nullptr, 0, 0);
        }
}

void DrawBand(Image& band, const Map& map, int row, const std::vector<int>* columns) {
    DrawBandFrom(GetSheet, 0xFF000000u, band, map, row, columns);
}

bool DrawTaggedBand(Image& band, const Map& map, int row, const std::vector<int>* columns) {
    const std::vector<std::uint32_t>& colours = TilesetColours(map.GetTileset());
    // The tag is position + 1 and has to fit in one byte, so 255 colours is the limit. On false
    // the band has not been touched.
    if (colours.size() > 255) return false;
    // Black is the first colour of every list.
    DrawBandFrom(GetTaggedSheet, 0x01000000u, band, map, row, columns);
    return true;
}

const std::vector<std::uint32_t>& TilesetColours(int tileset) {
    static std::array<std::vector<std::uint32_t>, kTilesets> colours;
    static std::array<std::once_flag, kTilesets> done;
    const int ts = DrawTileset(tileset);
    std::call_once(done[static_cast<std::size_t>(ts)], [ts] {
        // Black is put in first because bands are filled with it, even if no sheet contains it.
        std::unordered_set<std::uint32_t> seen{0xFF000000u};
        // Reads sheets 0 to 3 only; colours found only in the misc sheet are not listed.
        for (int sheet = 0; sheet < 4; ++sheet)
            for (std::uint32_t p : GetSheet(sheet, ts).px)
                if (p >> 24) seen.insert(p);
        std::vector<std::uint32_t>& list = colours[static_cast<std::size_t>(ts)];
        list.assign(seen.begin(), seen.end());
        // Every entry has top byte 0xFF, so sorting puts black, 0xFF000000, at position 0. That is
        // why the tagged fill uses tag 1. Sorting also makes positions independent of the set's
        // iteration order.
        std::sort(list.begin(), list.end());
    });
    return colours[static_cast<std::size_t>(ts)];
}

Image RenderMap(const Map& map) {
    Image img(kCell * map.GetWidth(), kCell * map.GetHeight());
    DrawMap(img, map);
    return img;
}

Image ScaleNearest(const Image& src, int width, int height) {
    Image out(width, height);
    // Prevents division by zero below and sampling from an empty source.
    if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return out;
    // 16.16 fixed-point steps, sampling from the top-left of each source span
    const unsigned long long xStep = (static_cast<unsigned long long>(src.width) << 16) / width;
    // Steps are rounded down, so the last sample stays inside the source. Going from 10 pixels to
    // 4 gives a step of 2.5 and samples 0, 2, 5 and 7.
    const unsigned long long yStep = (static_cast<unsigned long long>(src.height) << 16) / height;
    unsigned long long fy = 0;
    for (int y = 0; y < height; ++y, fy += yStep) {
        int sy = static_cast<int>(fy >> 16);
        unsigned long long fx = 0;
        for (int x = 0; x < width; ++x, fx += xStep) out.Set(x, y, src.At(static_cast<int>(fx >> 16), sy));
    }
    return out;
}

// Returns whether the resulting size has any pixels. Integer division can reach zero: a width of
// 10 with divisor 16 gives 0 and so false. Divisors other than -1 and those above 1 keep the full
// size.
bool ScreenshotSize(int width, int height, int divisor, int& outWidth, int& outHeight) {
    if (divisor > 1) {
        outWidth = width / divisor;
        outHeight = height / divisor;
    } else if (divisor == -1) {
        if (width <= 0 || height <= 0) return false;
        double w = width, h = height;
        // The side that needs more shrinking sets the scale, so the picture fits in 255 x 127 with
        // its proportions kept. For 1000 x 400 the width decides, giving 255 x 102. Smaller maps
        // are enlarged the same way, and the other side is kept to at least 1.
        if (w / 255.0 > h / 127.0) {
            outWidth = 255;
            outHeight = std::max(1, static_cast<int>(h * 255.0 / w));
        } else {
            outWidth = std::max(1, static_cast<int>(w * 127.0 / h));
            outHeight = 127;
        }
    } else {
        outWidth = width;
        outHeight = height;
    }
    return outWidth > 0 && outHeight > 0;
}

}  // namespace render
