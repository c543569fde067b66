#pragma once
// The map file codec: the bytes of the four map formats to and from a Map,
// in memory. It never touches the disk and never shows anything.
//
// Layout shared by all formats: a 9-byte header and a zero byte; the native
// format then holds width, height and tileset bytes, the BDDS format a
// tileset + 1 byte, the BD1 and BD2 formats nothing; then the background
// and the foreground grid, column-major, 16-bit little-endian codes (30 x 20
// for the legacy formats); then name, author and description, each a 32-bit
// little-endian length and that many bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/Outcome.h"
#include "model/Map.h"

namespace io {

using Bytes = std::vector<std::uint8_t>;

// The largest width and height the native format's size bytes can hold.
inline constexpr int kNativeMaxSize = 255;
// Size of every legacy map.
inline constexpr int kLegacyWidth = kLegacyMapWidth;
inline constexpr int kLegacyHeight = kLegacyMapHeight;

// The largest map file either reader accepts or the writer produces: a
// native 255 x 255 map (13 header bytes, two grids of 2 x 65025 bytes, three
// 4-byte lengths: 260125 bytes) plus 16 MiB of texts, far beyond what the
// editor's dialogs let anyone type (a description holds 102400 characters).
// Anything larger is damaged, and is refused before it is read.
inline constexpr std::size_t kMaxMapTextBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxMapFileSize =
    13 + 4 * std::size_t{kNativeMaxSize} * kNativeMaxSize + 12 + kMaxMapTextBytes;

// The 9-byte header written for a map type; any type other than 2, 3 and 4
// writes the native header.
const char* HeaderForMaptype(int maptype);

// The map type of the first ten bytes of a file (the text up to the first
// zero byte must be one of the four headers), or kMapTypeUnknown;
// fewer than ten bytes are never identified.
int IdentifyHeader(const std::uint8_t* data, std::size_t size);

// The map type a file name selects by its extension (that of its row of
// kMapFormats), compared without regard to letter case; the native type for
// any other extension and for none. Only the last path component counts; a leading dot there starts
// the name, not an extension.
MapType MaptypeFromFileName(const std::string& fileName);

// Which of the questions of a save the user has already answered with OK.
struct SaveConfirmations {
    bool incompatibleTiles = false;
    bool crop = false;
};

// The checks made before anything is written, in the order the user meets
// them: incompatible tiles (a question), a too small legacy map (refused), a
// larger legacy map (a question about cropping), a native map beyond
// 255 x 255 (refused). Answered questions are skipped. kSuccess when the
// map may be written.
Outcome CheckEncode(const Map& map, int maptype, SaveConfirmations confirmed = {});

// The questions of saving `map` as `maptype`, each asked once in the order
// the checks find them: `confirm` gets each question (kIncompatibleTiles,
// kTooLargeToCrop) and says whether the user confirms it. The confirmations
// once no question is left, or nothing as soon as one is declined. A
// refusal that is no question ends the asking; the save then meets it.
std::optional<SaveConfirmations> AskSaveQuestions(const Map& map, int maptype,
                                                  const std::function<bool(Outcome question)>& confirm);

struct EncodeResult {
    Outcome outcome = Outcome::kSuccess;
    Bytes bytes;  // empty unless outcome is kSuccess
};

// The file contents for `map` saved as `maptype` (anything but 2, 3, 4 is
// native), after CheckEncode. A tileset that is none of kTilesets is stored
// as the first, so that the file can always be read back; for the same
// reason texts that would make the file larger than kMaxMapFileSize give
// kWriteFailed.
EncodeResult Encode(const Map& map, int maptype, SaveConfirmations confirmed = {});

// Why a file with a known header was rejected.
enum class Damage {
    kNone,
    kZeroSize,           // a native size byte of 0
    kTilesetOutOfRange,  // native byte above 5, BDDS byte 0 or above 6
    kTruncated,          // the file ends before the end of the grids
    kBadString,          // the file ends inside a string, or a length runs past its end
    kTooLarge,           // larger than kMaxMapFileSize
};

struct DecodeResult {
    Outcome outcome = Outcome::kSuccess;
    Damage damage = Damage::kNone;
    MapType maptype = kMapTypeUnknown;
    std::optional<Map> map;  // present only on success
};

// Reads a map as the editor opens it: the header up to the first zero byte
// of the first ten bytes, a fresh map of the stored size built from
// `defaults` (which give the author a file without one keeps), the tileset, every
// background cell converted and stored without the placement rules (the
// drawn grid re-derived around each), every unit through the placement rules
// (refused units, and codes that are no units, are dropped), then the three strings if the data goes on
// (a length of 0 keeps the new map's default). The map is returned not
// modified. Lengths in the data are checked against the data before they are
// used; nothing is read or allocated beyond it. `drawn` says when the map's
// drawn grid is derived (Map::Derive): a map that is only counted, checked
// or saved again need not derive it until something reads it.
DecodeResult Decode(const std::uint8_t* data, std::size_t size, const MapDefaults& defaults = MapDefaults(),
                    Map::Derive drawn = Map::Derive::kAtOnce);
DecodeResult Decode(const Bytes& data, const MapDefaults& defaults = MapDefaults(),
                    Map::Derive drawn = Map::Derive::kAtOnce);

// What a map file says about itself, as the map Decode would build shows
// it: size, tileset and texts (a new map's where the file has none).
struct MapSummary {
    int width = 0;
    int height = 0;
    int tileset = 0;
    std::string name;
    std::string author;
    std::string description;
};

struct SummaryResult {
    Outcome outcome = Outcome::kSuccess;
    Damage damage = Damage::kNone;
    MapType maptype = kMapTypeUnknown;
    std::optional<MapSummary> summary;  // present only on success
};

// Decode's checks and outcome without building the map: the grids are
// checked to be there but not read, so nothing is derived.
SummaryResult DecodeSummary(const std::uint8_t* data, std::size_t size, const MapDefaults& defaults = MapDefaults());

// The longest header block of the four formats (the native one).
inline constexpr std::size_t kHeaderBlockBytes = 13;

// Where the texts of a map file start, after its header block and both
// grids, from the file's first kHeaderBlockBytes bytes (or all it has); 0
// when they are no sound header block. DecodeSummary reads no byte between
// the header block and that position.
std::size_t TextsStart(const std::uint8_t* head, std::size_t size);

}  // namespace io
