#include "io/MapCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "model/FileName.h"
#include "model/MapFormats.h"
#include "model/Tilesets.h"

namespace io {

namespace {

int NormalizedMaptype(int maptype) { return IsLegacyMapType(maptype) ? maptype : kMapTypeNative; }

void PutByte(Bytes& out, int value) { out.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

void PutCode(Bytes& out, int code) {
    PutByte(out, code);
    PutByte(out, code >> 8);
}

void PutString(Bytes& out, const std::string& text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8) PutByte(out, static_cast<int>(n >> shift));
    out.insert(out.end(), text.begin(), text.end());
}

// Bounds-checked reading of the data; every Take* fails instead of reading
// past the end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Remaining() const { return m_size - m_pos; }

    bool TakeByte(int& value) {
        if (Remaining() < 1) return false;
        value = m_data[m_pos++];
        return true;
    }
    // Unchecked: the caller has made sure the grids are all there.
    int CodeUnchecked() {
        const int v = m_data[m_pos] | (m_data[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    bool TakeString(std::string& text) {
        if (Remaining() < 4) return false;
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += 4;
        if (n > Remaining()) return false;
        text.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return true;
    }
    void Skip(std::size_t n) { m_pos += n; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

DecodeResult Damaged(Damage damage, MapType maptype) {
    DecodeResult r;
    r.outcome = Outcome::kDamaged;
    r.damage = damage;
    r.maptype = maptype;
    return r;
}

}  // namespace

const char* HeaderForMaptype(int maptype) { return FormatForMaptype(maptype).header; }

MapType MaptypeFromFileName(const std::string& fileName) { return MaptypeForExtension(FileExtension(fileName)); }

Outcome CheckEncode(const Map& map, int maptype, SaveConfirmations confirmed) {
    const int type = NormalizedMaptype(maptype);
    if (!IsLegacyMapType(type)) {
        if (map.GetWidth() > kNativeMaxSize || map.GetHeight() > kNativeMaxSize) {
            return Outcome::kTooLargeForNative;
        }
        return Outcome::kSuccess;
    }
    if (!confirmed.incompatibleTiles && map.IsCompatibleElements(type) == Map::kIncompatible)
        return Outcome::kIncompatibleTiles;
    const int size = map.IsCompatibleSize(type);
    if (size == Map::kTooSmall) return Outcome::kTooSmall;
    if (size == Map::kTooLarge && !confirmed.crop) return Outcome::kTooLargeToCrop;
    return Outcome::kSuccess;
}

std::optional<SaveConfirmations> AskSaveQuestions(const Map& map, int maptype,
                                                  const std::function<bool(Outcome question)>& confirm) {
    SaveConfirmations answered;
    for (;;) {
        const Outcome question = CheckEncode(map, maptype, answered);
        if (question == Outcome::kIncompatibleTiles) {
            answered.incompatibleTiles = true;
        } else if (question == Outcome::kTooLargeToCrop) {
            answered.crop = true;
        } else {
            return answered;
        }
        if (!confirm(question)) return std::nullopt;
    }
}

EncodeResult Encode(const Map& map, int maptype, SaveConfirmations confirmed) {
    EncodeResult result;
    result.outcome = CheckEncode(map, maptype, confirmed);
    if (result.outcome != Outcome::kSuccess) return result;

    // Every reader refuses a file beyond kMaxMapFileSize as damaged, so
    // such a file is never written.
    const std::size_t texts = map.GetName().size() + map.GetAuthor().size() + map.GetDescription().size();
    if (map.GetName().size() > kMaxMapTextBytes || map.GetAuthor().size() > kMaxMapTextBytes ||
        map.GetDescription().size() > kMaxMapTextBytes || texts > kMaxMapTextBytes) {
        result.outcome = Outcome::kWriteFailed;
        return result;
    }

    const int type = NormalizedMaptype(maptype);
    const bool native = !IsLegacyMapType(type);
    const int w = native ? map.GetWidth() : kLegacyWidth;
    const int h = native ? map.GetHeight() : kLegacyHeight;
    const int tileset = IsTileset(map.GetTileset()) ? map.GetTileset() : 0;

    Bytes& out = result.bytes;
    out.reserve(13 + 4 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 12 + map.GetName().size() +
                map.GetAuthor().size() + map.GetDescription().size());
    const char* header = HeaderForMaptype(type);
    out.insert(out.end(), header, header + 9);
    PutByte(out, 0);
    if (native) {
        PutByte(out, w);
        PutByte(out, h);
        PutByte(out, tileset);
    } else if (type == kMapTypeBDDS) {
        PutByte(out, tileset + 1);
    }
    // A legacy map larger than 30 x 20 keeps its top-left block.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) PutCode(out, map.GetBackground(x, y).ConvertTo(type));
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) PutCode(out, map.GetForeground(x, y).ConvertTo(type));
    }
    PutString(out, map.GetName());
    PutString(out, map.GetAuthor());
    PutString(out, map.GetDescription());
    return result;
}

int IdentifyHeader(const std::uint8_t* data, std::size_t size) {
    // The header is the text of the first ten bytes up to the first zero
    // byte; every known header has nine characters, so the tenth byte must
    // be 0.
    if (data == nullptr || size < 10) return kMapTypeUnknown;
    const auto* text = reinterpret_cast<const char*>(data);
    return MaptypeForHeader(std::string(text, strnlen(text, 10)));
}

DecodeResult Decode(const Bytes& data, const MapDefaults& defaults, Map::Derive drawn) {
    return Decode(data.data(), data.size(), defaults, drawn);
}

namespace {

// Where the parts of a map file lie and what its header block and texts
// say, with every check of the reader made; the grids are not read.
struct Layout {
    DecodeResult result;  // outcome, damage and map type; never a map
    int width = kLegacyWidth;
    int height = kLegacyHeight;
    int tileset = 0;
    std::size_t gridStart = 0;
    std::string name, author, description;
};

// The header block: the map type, the size and the tileset, checked.
Layout ReadHeaderBlock(const std::uint8_t* data, std::size_t size) {
    Layout layout;
    DecodeResult& result = layout.result;
    // The header is the text of the first ten bytes up to the first zero
    // byte; every known header has nine characters, so the tenth byte must
    // be 0.
    if (size < 10) {
        result.outcome = Outcome::kNotIdentified;
        return layout;
    }
    const auto* text = reinterpret_cast<const char*>(data);
    const std::string header(text, strnlen(text, 10));
    const MapType type = MaptypeForHeader(header);
    if (type == kMapTypeUnknown) {
        result.outcome = Outcome::kNotIdentified;
        return layout;
    }
    result.maptype = type;
    auto damaged = [&layout, type](Damage damage) {
        layout.result = Damaged(damage, type);
        return layout;
    };

    Reader in(data, size);
    in.Skip(10);
    if (type == kMapTypeNative) {
        if (!in.TakeByte(layout.width) || !in.TakeByte(layout.height)) return damaged(Damage::kTruncated);
        if (layout.width == 0 || layout.height == 0) return damaged(Damage::kZeroSize);
        if (!in.TakeByte(layout.tileset)) return damaged(Damage::kTruncated);
        if (!IsTileset(layout.tileset)) return damaged(Damage::kTilesetOutOfRange);
    } else if (type == kMapTypeBDDS) {
        int stored = 0;
        if (!in.TakeByte(stored)) return damaged(Damage::kTruncated);
        layout.tileset = stored - 1;
        if (!IsTileset(layout.tileset)) return damaged(Damage::kTilesetOutOfRange);
    } else {
        layout.tileset = (type == kMapTypeBD1) ? kTilesetBD1 : kTilesetBD2;
    }
    layout.gridStart = size - in.Remaining();
    return layout;
}

std::size_t GridBytes(const Layout& layout) {
    return 2 * static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
}

Layout ReadLayout(const std::uint8_t* data, std::size_t size) {
    Layout layout = ReadHeaderBlock(data, size);
    if (layout.result.outcome != Outcome::kSuccess) return layout;
    auto damaged = [&layout](Damage damage) {
        layout.result = Damaged(damage, layout.result.maptype);
        return layout;
    };
    Reader in(data, size);
    in.Skip(layout.gridStart);

    // Both grids must be there before the map is built.
    const std::size_t gridBytes = GridBytes(layout);
    if (in.Remaining() < 2 * gridBytes) return damaged(Damage::kTruncated);
    in.Skip(2 * gridBytes);

    // The strings are optional: a file may end right after the grids. Once
    // they start, all three must be complete.
    if (in.Remaining() > 0) {
        if (!in.TakeString(layout.name) || !in.TakeString(layout.author) || !in.TakeString(layout.description))
            return damaged(Damage::kBadString);
    }
    return layout;
}

// The background grid as stored, column by column.
Grid ReadBackground(Reader& in, int width, int height, MapType type) {
    // Every code is stored as read, without the placement rules, straight
    // into the chunks of a grid; the drawn grid is derived once for the
    // whole map, which leaves it as one refresh per cell would.
    Grid background(width, height, Element(0));
    for (int x = 0; x < width; ++x) {
        const int cx = x >> Grid::kChunkShift;
        const int i = (x & Grid::kChunkMask) << Grid::kChunkShift;
        for (int cy = 0; cy < background.ChunksY(); ++cy) {
            const int h = std::min(Grid::kChunkSide, height - (cy << Grid::kChunkShift));
            Grid::Cell* cells = background.MutableChunkCells(cx, cy) + i;
            for (int j = 0; j < h; ++j) cells[j] = Element(in.CodeUnchecked(), type);
        }
    }
    // A chunk of one code is one shared block, as in a new map.
    for (int cx = 0; cx < background.ChunksX(); ++cx)
        for (int cy = 0; cy < background.ChunksY(); ++cy) background.CompactChunk(cx, cy);
    return background;
}

// The unit grid as stored, kept where the placement rules allow each unit.
void ReadUnits(Reader& in, Map& map, const Grid& background, int width, int height, MapType type) {
    // Units the placement rules refuse on the background just read are
    // dropped; their cells stay empty. So is any code that is no unit at
    // all: the rules would let a terrain or building code into the unit
    // layer, where nothing can draw or count it. The rules for a unit read
    // only the background under it (the unit layer is still empty), so each
    // pair of unit and ground is asked about once.
    struct Answer {
        // The unit's code in the high half, the ground's in the low one; no
        // unit is asked about as 65535.
        std::uint32_t key = 0xFFFFFFFFu;
        bool allowed = false;
    };
    constexpr unsigned kAnswerBits = 11;
    std::vector<Answer> answerTable(std::size_t{1} << kAnswerBits);
    Answer* const answers = answerTable.data();
    Grid units = map.GetForeground();
    // Column by column, a chunk at a time: the ground under each unit is
    // read straight from the background's chunk, and a chunk of the unit
    // grid becomes its own only when a unit is kept in it.
    int stored[Grid::kChunkSide];
    for (int x = 0; x < width; ++x) {
        const int cx = x >> Grid::kChunkShift;
        const int i = (x & Grid::kChunkMask) << Grid::kChunkShift;
        for (int cy = 0; cy < background.ChunksY(); ++cy) {
            const int y0 = cy << Grid::kChunkShift;
            const int h = std::min(Grid::kChunkSide, height - y0);
            for (int j = 0; j < h; ++j) stored[j] = in.CodeUnchecked();
            const Grid::Cell* ground = background.ChunkCells(cx, cy) + i;
            Grid::Cell* kept = nullptr;
            for (int j = 0; j < h; ++j) {
                const Element unit(stored[j], type);
                // A new map's cells hold no unit already.
                if (!unit.IsForeground() || unit == codes::kNoUnit) continue;
                const auto code = static_cast<std::uint32_t>(ground[j].GetValue());
                const auto value = static_cast<std::uint32_t>(unit.GetValue());
                bool allowed = false;
                if (value <= 0xFFFFu) {
                    // The top bits of a multiplicative hash of both codes.
                    const std::uint32_t key = (value << 16) | code;
                    Answer& answer = answers[(key * 2654435761u) >> (32 - kAnswerBits)];
                    if (answer.key != key) answer = {key, map.AllowPlacement(x, y0 + j, unit, false)};
                    allowed = answer.allowed;
                } else {
                    allowed = map.AllowPlacement(x, y0 + j, unit, false);
                }
                if (!allowed) continue;
                if (kept == nullptr) kept = units.MutableChunkCells(cx, cy) + i;
                kept[j] = unit;
            }
        }
    }
    map.SetForeground(units);
}

}  // namespace

DecodeResult Decode(const std::uint8_t* data, std::size_t size, const MapDefaults& defaults, Map::Derive drawn) {
    Layout layout = ReadLayout(data, size);
    DecodeResult result = std::move(layout.result);
    if (result.outcome != Outcome::kSuccess) return result;
    const MapType type = result.maptype;
    const int width = layout.width;
    const int height = layout.height;

    Reader in(data, size);
    in.Skip(layout.gridStart);
    Map map(width, height, defaults);
    map.SetTileset(layout.tileset);
    const Grid background = ReadBackground(in, width, height, type);
    map.SetBackground(background, drawn);
    ReadUnits(in, map, background, width, height, type);

    // A length of 0 keeps the default of the new map.
    if (!layout.name.empty()) map.SetName(layout.name);
    if (!layout.author.empty()) map.SetAuthor(layout.author);
    if (!layout.description.empty()) map.SetDescription(layout.description);
    map.SetDirty(false);
    result.map = std::move(map);
    return result;
}

std::size_t TextsStart(const std::uint8_t* head, std::size_t size) {
    const Layout layout = ReadHeaderBlock(head, size);
    if (layout.result.outcome != Outcome::kSuccess) return 0;
    return layout.gridStart + 2 * GridBytes(layout);
}

SummaryResult DecodeSummary(const std::uint8_t* data, std::size_t size, const MapDefaults& defaults) {
    Layout layout = ReadLayout(data, size);
    SummaryResult result;
    result.outcome = layout.result.outcome;
    result.damage = layout.result.damage;
    result.maptype = layout.result.maptype;
    if (result.outcome != Outcome::kSuccess) return result;
    // What Decode's map would hold: a new map's texts (see Map's
    // constructor) unless the file carries its own.
    MapSummary summary;
    summary.width = layout.width;
    summary.height = layout.height;
    summary.tileset = layout.tileset;
    summary.name = layout.name.empty() ? Map::kNewMapName : layout.name;
    summary.author = layout.author.empty() ? defaults.author : layout.author;
    summary.description = layout.description;
    result.summary = std::move(summary);
    return result;
}

}  // namespace io
