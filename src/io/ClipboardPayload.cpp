#include "io/ClipboardPayload.h"

namespace io {

namespace {

void Put32(std::uint8_t* at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
    at[2] = static_cast<std::uint8_t>(v >> 16);
    at[3] = static_cast<std::uint8_t>(v >> 24);
}

std::int32_t Get32(const std::uint8_t* at) {
    const std::uint32_t v = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                            (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::size_t ClipboardPayloadSize(int width, int height) {
    return kClipboardHeaderSize +
           kClipboardCellSize * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + kClipboardPadding;
}

std::vector<std::uint8_t> EncodeClipboardPayload(const Map& area) {
    const int width = area.GetWidth();
    const int height = area.GetHeight();
    // One buffer, zeroed, so the padding needs no second pass.
    std::vector<std::uint8_t> bytes(ClipboardPayloadSize(width, height), 0);
    Put32(&bytes[0], width);
    Put32(&bytes[4], height);
    std::uint8_t* at = bytes.data() + kClipboardHeaderSize;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j, at += kClipboardCellSize) {
            Put32(at, area.GetBackground(i, j).GetValue());
            Put32(at + 4, area.GetBackgroundDraw(i, j).GetValue());
            Put32(at + 8, area.GetForeground(i, j).GetValue());
        }
    }
    return bytes;
}

std::optional<ClipboardPayload> DecodeClipboardPayload(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kClipboardHeaderSize) return std::nullopt;
    const std::int32_t width = Get32(data);
    const std::int32_t height = Get32(data + 4);
    // A payload may announce any size; a side above the largest map would
    // make the paste allocate gigabytes, so it is refused like a short one.
    if (width < Map::kMinSize || height < Map::kMinSize || width > Map::kMaxSize || height > Map::kMaxSize) {
        return std::nullopt;
    }
    // With both sides at most 10000 the product fits easily in 64 bits.
    const std::uint64_t cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t needed = kClipboardHeaderSize + kClipboardCellSize * cells;
    if (static_cast<std::uint64_t>(size) < needed) return std::nullopt;

    ClipboardPayload payload;
    payload.width = width;
    payload.height = height;
    payload.cells.resize(static_cast<std::size_t>(cells));
    const std::uint8_t* at = data + kClipboardHeaderSize;
    for (ClipboardCell& cell : payload.cells) {
        cell.background = Get32(at);
        cell.drawn = Get32(at + 4);
        cell.unit = Get32(at + 8);
        at += kClipboardCellSize;
    }
    return payload;
}

}  // namespace io
