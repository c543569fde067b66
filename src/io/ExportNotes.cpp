#include "io/ExportNotes.h"

#include "io/MapCodec.h"
#include "model/MapFormats.h"
#include "model/Tilesets.h"

namespace io {

namespace {

std::string Span(const char* what, int first, int last) {
    return first == last ? std::string(what) + " " + std::to_string(first)
                         : std::string(what) + "s " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

std::string CropNote(const Map& map, int maptype) {
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    if (!IsLegacyMapType(maptype) || width < kLegacyWidth || height < kLegacyHeight) return "";
    if (width == kLegacyWidth && height == kLegacyHeight) return "";
    std::string lost;
    if (width > kLegacyWidth) lost = Span("column", kLegacyWidth + 1, width);
    if (height > kLegacyHeight) lost += (lost.empty() ? "" : " and ") + Span("row", kLegacyHeight + 1, height);
    return "Only the top-left 30 x 20 cells of the " + std::to_string(width) + " x " + std::to_string(height) +
           " map are written; left out: " + lost + ".";
}

std::string TilesetNote(const Map& map, int maptype) {
    const int kept = maptype == kMapTypeBD1 ? kTilesetBD1 : maptype == kMapTypeBD2 ? kTilesetBD2 : -1;
    if (kept < 0 || map.GetTileset() == kept) return "";
    const char* was = TilesetName(map.GetTileset());
    return std::string("The ") + FormatForMaptype(maptype).shortName +
           " format holds no tileset: the file opens with the " + TilesetName(kept) + " tileset instead of " +
           (was ? was : "the map's") + ".";
}

}  // namespace io
