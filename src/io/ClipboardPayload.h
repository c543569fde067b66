#pragma once
// The clipboard payload of a map area: the floating selection as bytes that
// another running editor can paste. All integers are 32-bit signed and
// little-endian on every platform:
//
//   offset 0                      width W in cells
//   offset 4                      height H in cells
//   offset 8 + 12 * (i * H + j)   stored background code of cell (i, j)
//   offset 12 + 12 * (i * H + j)  drawn background code of cell (i, j)
//   offset 16 + 12 * (i * H + j)  unit code of cell (i, j)
//   offset 8 + 12 * W * H         10000 zero bytes of padding
//
// Cells go column by column (i = 0 .. W - 1, within a column j = 0 .. H - 1).
// Codes travel as the floating map holds them, unconverted and unchecked;
// the placement rules judge them when the area is stamped onto a map.
//
// An area of any shape travels as its bounding rectangle: a cell of the
// rectangle outside the area is the record (65533, -1, 65535), the
// no-terrain marker with no unit and a drawn code no tile has, so that the
// map keeps that cell as it is when the area is stamped. An area that fills
// its rectangle has no such record: its bytes are those of a rectangle.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/Map.h"

namespace io {

// Zero bytes after the cell records.
inline constexpr std::size_t kClipboardPadding = 10000;
// Bytes before the cell records and per cell.
inline constexpr std::size_t kClipboardHeaderSize = 8;
inline constexpr std::size_t kClipboardCellSize = 12;

// One cell of a payload.
struct ClipboardCell {
    std::int32_t background = 0;
    std::int32_t drawn = 0;
    std::int32_t unit = 0;
};

// The drawn code of a cell of the rectangle outside the area.
inline constexpr std::int32_t kOutsideAreaDrawn = -1;

// Whether a cell record stands for a cell outside the area.
bool IsOutsideArea(const ClipboardCell& cell);

// A decoded payload: width x height cells, column by column.
struct ClipboardPayload {
    int width = 0;
    int height = 0;
    std::vector<ClipboardCell> cells;  // cell (i, j) at index i * height + j

    const ClipboardCell& At(int i, int j) const {
        return cells[static_cast<std::size_t>(i) * static_cast<std::size_t>(height) + static_cast<std::size_t>(j)];
    }
    // Whether cell (i, j) belongs to the area (every cell of a rectangle does).
    bool InArea(int i, int j) const { return !IsOutsideArea(At(i, j)); }
    // Whether some cell of the rectangle lies outside the area.
    bool IsShaped() const;
};

// The length of the payload of a width x height area: 12 * W * H + 10008.
constexpr std::size_t ClipboardPayloadSize(int width, int height) {
    return kClipboardHeaderSize +
           kClipboardCellSize * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + kClipboardPadding;
}

// The longest payload of any map area (10000 x 10000 cells). A clipboard item
// announcing more cannot be a map area and need not be read.
inline constexpr std::size_t kLargestClipboardPayload = ClipboardPayloadSize(Map::kMaxSize, Map::kMaxSize);

// Decodes a payload that arrives in pieces, as a large clipboard item does.
// It holds the decoded cells and at most one partial cell record, never the
// bytes themselves, and refuses as soon as the header is known to be bad.
// The refusals are those of DecodeClipboardPayload below.
class ClipboardPayloadReader {
public:
    enum class State {
        kReading,   // more bytes are needed
        kComplete,  // every cell record came; later bytes are ignored
        kRefused,   // the bytes cannot be a map area
    };

    // Takes the next piece of the bytes. The cells of an accepted header are
    // allocated here, so this may throw std::bad_alloc.
    State Add(const std::uint8_t* data, std::size_t size);
    // The bytes ended: refused unless every cell record came.
    State Finish();
    State GetState() const { return m_state; }

    // The bytes up to the end of the cell records (header included) once
    // the header is known, else 0; and how many of them came so far.
    std::size_t Needed() const { return m_needed; }
    std::size_t Received() const { return m_received; }

    // The payload, once complete; the reader is empty afterwards.
    ClipboardPayload Take();

private:
    State m_state = State::kReading;
    std::size_t m_needed = 0;
    std::size_t m_received = 0;
    // The header or the cell record that a piece ended in the middle of.
    std::uint8_t m_partial[kClipboardCellSize] = {};
    std::size_t m_partialSize = 0;
    ClipboardPayload m_payload;
};

// The payload of a whole map (the floating selection), padding included.
std::vector<std::uint8_t> EncodeClipboardPayload(const Map& area);
// The same for an area of any shape: cell (i, j) of the map belongs to it
// when inArea(i, j); the others are written as outside the area.
std::vector<std::uint8_t> EncodeClipboardPayload(const Map& area, const std::function<bool(int, int)>& inArea);
// The same bytes written to `out`, which holds ClipboardPayloadSize(width,
// height) bytes; an empty inArea holds every cell.
void EncodeClipboardPayload(const Map& area, const std::function<bool(int, int)>& inArea, std::uint8_t* out);

// Reads a payload. Refused, with nothing returned, when it is shorter than 8
// bytes, W or H is below 1 or above the largest map side (10000), or it is
// shorter than 8 + 12 * W * H bytes. Bytes after the cell records, padding or
// not, are ignored.
std::optional<ClipboardPayload> DecodeClipboardPayload(const std::uint8_t* data, std::size_t size);
inline std::optional<ClipboardPayload> DecodeClipboardPayload(const std::vector<std::uint8_t>& bytes) {
    return DecodeClipboardPayload(bytes.data(), bytes.size());
}

}  // namespace io
