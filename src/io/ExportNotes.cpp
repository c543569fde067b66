#include "io/ExportNotes.h"

#include "io/MapCodec.h"
#include "model/MapFormats.h"
#include "model/Tilesets.h"

namespace io {

namespace {

Phrase Span(bool columns, int first, int last) {
    if (first == last) return {columns ? BDS_TEXT("column %d") : BDS_TEXT("row %d"), {Number(first)}};
    return {columns ? BDS_TEXT("columns %d to %d") : BDS_TEXT("rows %d to %d"), {Number(first), Number(last)}};
}

}  // namespace

Phrase CropNotePhrase(const Map& map, int maptype) {
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    if (!IsLegacyMapType(maptype) || width < kLegacyWidth || height < kLegacyHeight) return Phrase();
    if (width == kLegacyWidth && height == kLegacyHeight) return Phrase();
    Phrase lost;
    if (width > kLegacyWidth) lost = Span(true, kLegacyWidth + 1, width);
    if (height > kLegacyHeight) {
        const Phrase rows = Span(false, kLegacyHeight + 1, height);
        lost = lost.empty() ? rows : Phrase(BDS_TEXT("%s and %s"), {lost, rows});
    }
    return {BDS_TEXT("Only the top-left 30 x 20 cells of the %d x %d map are written; left out: %s."),
            {Number(width), Number(height), lost}};
}

std::string CropNote(const Map& map, int maptype) { return CropNotePhrase(map, maptype).English(); }

Phrase TilesetNotePhrase(const Map& map, int maptype) {
    const int kept = maptype == kMapTypeBD1 ? kTilesetBD1 : maptype == kMapTypeBD2 ? kTilesetBD2 : -1;
    if (kept < 0 || map.GetTileset() == kept) return Phrase();
    const char* was = TilesetName(map.GetTileset());
    const Phrase format = Verbatim(FormatForMaptype(maptype).shortName);
    if (was == nullptr)
        return {BDS_TEXT("The %s format holds no tileset: the file opens with the %s tileset instead of the map's."),
                {format, Phrase(TilesetName(kept))}};
    return {BDS_TEXT("The %s format holds no tileset: the file opens with the %s tileset instead of %s."),
            {format, Phrase(TilesetName(kept)), Phrase(was)}};
}

std::string TilesetNote(const Map& map, int maptype) { return TilesetNotePhrase(map, maptype).English(); }

}  // namespace io
