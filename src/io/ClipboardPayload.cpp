#include "io/ClipboardPayload.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/TileCodes.h"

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

bool IsOutsideArea(const ClipboardCell& cell) {
    return cell.drawn == kOutsideAreaDrawn && cell.background == codes::kNoTerrain && cell.unit == codes::kNoUnit;
}

bool ClipboardPayload::IsShaped() const {
    for (const ClipboardCell& cell : cells) {
        if (IsOutsideArea(cell)) return true;
    }
    return false;
}

std::vector<std::uint8_t> EncodeClipboardPayload(const Map& area) { return EncodeClipboardPayload(area, {}); }

std::vector<std::uint8_t> EncodeClipboardPayload(const Map& area, const std::function<bool(int, int)>& inArea) {
    // One buffer: the payload is built where it stays.
    std::vector<std::uint8_t> bytes(ClipboardPayloadSize(area.GetWidth(), area.GetHeight()));
    EncodeClipboardPayload(area, inArea, bytes.data());
    return bytes;
}

void EncodeClipboardPayload(const Map& area, const std::function<bool(int, int)>& inArea, std::uint8_t* out) {
    const int width = area.GetWidth();
    const int height = area.GetHeight();
    Put32(out, width);
    Put32(out + 4, height);
    std::uint8_t* at = out + kClipboardHeaderSize;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j, at += kClipboardCellSize) {
            if (inArea && !inArea(i, j)) {
                Put32(at, codes::kNoTerrain);
                Put32(at + 4, kOutsideAreaDrawn);
                Put32(at + 8, codes::kNoUnit);
                continue;
            }
            Put32(at, area.GetBackground(i, j).GetValue());
            Put32(at + 4, area.GetBackgroundDraw(i, j).GetValue());
            Put32(at + 8, area.GetForeground(i, j).GetValue());
        }
    }
    std::fill(at, at + kClipboardPadding, std::uint8_t{0});
}

ClipboardPayloadReader::State ClipboardPayloadReader::Add(const std::uint8_t* data, std::size_t size) {
    if (m_state != State::kReading || data == nullptr) return m_state;
    if (m_needed == 0) {
        // The header, perhaps spread over several pieces.
        const std::size_t take = std::min(size, kClipboardHeaderSize - m_partialSize);
        std::copy(data, data + take, m_partial + m_partialSize);
        m_partialSize += take;
        m_received += take;
        data += take;
        size -= take;
        if (m_partialSize < kClipboardHeaderSize) return m_state;
        m_partialSize = 0;
        const std::int32_t width = Get32(m_partial);
        const std::int32_t height = Get32(m_partial + 4);
        // A payload may announce any size; a side above the largest map
        // would make the paste allocate gigabytes, so it is refused like a
        // short one.
        if (width < Map::kMinSize || height < Map::kMinSize || width > Map::kMaxSize || height > Map::kMaxSize) {
            m_state = State::kRefused;
            return m_state;
        }
        // With both sides at most 10000 the product fits easily in 64 bits.
        const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // Only reserved: the pages are touched as the cells arrive, not all
        // at once before the first one.
        m_payload.cells.reserve(cells);
        m_payload.width = width;
        m_payload.height = height;
        m_needed = kClipboardHeaderSize + kClipboardCellSize * cells;
    }
    // Only the bytes up to the end of the cell records count.
    size = std::min(size, m_needed - m_received);
    m_received += size;
    std::vector<ClipboardCell>& cells = m_payload.cells;
    auto decode = [&cells](const std::uint8_t* at) { cells.push_back({Get32(at), Get32(at + 4), Get32(at + 8)}); };
    if (m_partialSize > 0) {
        const std::size_t take = std::min(size, kClipboardCellSize - m_partialSize);
        std::copy(data, data + take, m_partial + m_partialSize);
        m_partialSize += take;
        data += take;
        size -= take;
        if (m_partialSize == kClipboardCellSize) {
            decode(m_partial);
            m_partialSize = 0;
        }
    }
    for (; size >= kClipboardCellSize; size -= kClipboardCellSize, data += kClipboardCellSize) decode(data);
    std::copy(data, data + size, m_partial + m_partialSize);
    m_partialSize += size;
    if (m_received == m_needed) m_state = State::kComplete;
    return m_state;
}

ClipboardPayloadReader::State ClipboardPayloadReader::Finish() {
    if (m_state == State::kReading) {
        m_state = State::kRefused;
        m_payload = ClipboardPayload();
    }
    return m_state;
}

ClipboardPayload ClipboardPayloadReader::Take() {
    ClipboardPayload payload;
    if (m_state == State::kComplete) payload = std::move(m_payload);
    *this = ClipboardPayloadReader();
    return payload;
}

std::optional<ClipboardPayload> DecodeClipboardPayload(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    ClipboardPayloadReader reader;
    reader.Add(data, size);
    if (reader.Finish() != ClipboardPayloadReader::State::kComplete) return std::nullopt;
    return reader.Take();
}

}  // namespace io
