// The clipboard payload: its byte layout and the refusals of the decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "io/ClipboardPayload.h"
#include "model/Map.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins four bytes, lowest first. Each byte is widened to unsigned before its shift, so the top
// byte cannot overflow a signed int, and the outer cast restores the sign: F9 FF FF FF reads as
// -7. There is no bounds check, so the caller must know that at + 3 lies inside the vector.
std::int32_t Read32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
        (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
}

// The inverse of Read32. Going through unsigned makes the shifts of a negative value plain bit
// moves; 65535 is appended as FF FF 00 00.
void Append32(Bytes& bytes, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A header and `cells` records of (code, code, no unit), without padding.
Bytes Payload(std::int32_t width, std::int32_t height, std::size_t cells, int code = 0) {
    // The header takes width and height as given, independently of the number of records, so a
    // case can announce more or fewer cells than really follow. The refusal rows depend on this.
    Bytes bytes;
    Append32(bytes, width);
    Append32(bytes, height);
    for (std::size_t k = 0; k < cells; ++k) {
        Append32(bytes, code);
        Append32(bytes, code);
        Append32(bytes, 65535);
    }
    return bytes;
}

TEST(ClipboardPayload, TwoByOneAreaLayout) {
    Map area(2, 1);
    area.SetBackground(0, 0, Element(1), false);  // road
    area.SetBackground(1, 0, Element(0), false);  // plains
    area.SetForeground(0, 0, Element(500));
    area.SetBackgroundDraw(1, 0, Element(40000));  // any code travels as it is, above 32767 too

    const Bytes bytes = io::EncodeClipboardPayload(area);
    ASSERT_EQ(bytes.size(), 12u * 2 * 1 + 10008);
    EXPECT_EQ(Read32(bytes, 0), 2);
    EXPECT_EQ(Read32(bytes, 4), 1);
    // Cell (0, 0) at offset 8, cell (1, 0) at offset 20.
    EXPECT_EQ(Read32(bytes, 8), 1);
    EXPECT_EQ(Read32(bytes, 12), area.GetBackgroundDraw(0, 0).GetValue());
    EXPECT_EQ(Read32(bytes, 16), 500);
    EXPECT_EQ(Read32(bytes, 20), 0);
    EXPECT_EQ(Read32(bytes, 24), 40000);
    EXPECT_EQ(Read32(bytes, 28), 65535);
    // Little-endian on every platform.
    EXPECT_EQ(bytes[16], 0xF4);
    EXPECT_EQ(bytes[17], 0x01);
    for (std::size_t k = 32; k < bytes.size(); ++k) ASSERT_EQ(bytes[k], 0) << "padding byte " << k;
}

TEST(ClipboardPayload, WrittenToABufferAsToItsOwn) {
    Map area(3, 2);
    area.SetBackground(1, 1, Element(90), false);
    area.SetForeground(2, 0, Element(500));
    for (const bool shaped : {false, true}) {
        SCOPED_TRACE(shaped ? "shaped" : "rectangle");
        std::function<bool(int, int)> inArea;
        if (shaped) inArea = [](int i, int j) { return i != j; };
        const Bytes own = io::EncodeClipboardPayload(area, inArea);
        // Whatever the buffer held before, padding included, is overwritten.
        Bytes buffer(io::ClipboardPayloadSize(3, 2), 0xAB);
        io::EncodeClipboardPayload(area, inArea, buffer.data());
        EXPECT_EQ(buffer, own);
    }
}

// The area is not square and each code names its own cell, so swapped axes show up. Cell (1, 2)
// holds 912 and lies at 8 + 12 * (1 * 3 + 2) = 68.
TEST(ClipboardPayload, CellsGoColumnByColumn) {
    Map area(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) area.SetBackground(i, j, Element(900 + 10 * i + j), false);
    const Bytes bytes = io::EncodeClipboardPayload(area);
    EXPECT_EQ(bytes.size(), io::ClipboardPayloadSize(2, 3));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(Read32(bytes, 8 + 12 * (i * 3 + j)), 900 + 10 * i + j);

    const auto decoded = io::DecodeClipboardPayload(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2);
    EXPECT_EQ(decoded->height, 3);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(decoded->At(i, j).background, 900 + 10 * i + j);
            EXPECT_EQ(decoded->At(i, j).drawn, area.GetBackgroundDraw(i, j).GetValue());
            EXPECT_EQ(decoded->At(i, j).unit, 65535);
        }
    }
}

// The name becomes part of the generated test name, so it must be unique among the rows and hold
// only letters, digits or underscores.
struct DecodeCase {
    const char* name;
    Bytes bytes;
    bool accepted;
};

// Both parameterised tests share this fixture, so a row added to the table is run through the
// whole decoder and through the piecewise reader.
class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, AcceptsOrRefuses) {
    const DecodeCase& c = GetParam();
    const auto payload = io::DecodeClipboardPayload(c.bytes);
    EXPECT_EQ(payload.has_value(), c.accepted);
    // The cell count must follow the header and not the bytes present: TrailingBytesIgnored
    // carries three records for a 1 x 1 area and must give one cell. The cast widens the product
    // before it is formed.
    if (payload) {
        EXPECT_EQ(payload->cells.size(), static_cast<std::size_t>(payload->width) * payload->height);
    }
}

Bytes Truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// clang-format off
const DecodeCase kDecodeCases[] = {
    {"Empty", {}, false},
    {"SevenBytes", Truncated(Payload(1, 1, 1), 7), false},
    {"HeaderOnly", Payload(1, 1, 0), false},
    {"OneCellWithoutPadding", Payload(1, 1, 1), true},
    {"OneByteShortOfTheLastRecord", Truncated(Payload(2, 2, 4), 8 + 12 * 4 - 1), false},
    {"ZeroWidth", Payload(0, 1, 1), false},
    {"ZeroHeight", Payload(1, 0, 1), false},
    {"NegativeWidth", Payload(-1, 1, 1), false},
    {"NegativeBoth", Payload(-2, -3, 6), false},  // the product is positive
    {"WidthAboveTheLargestMap", Payload(10001, 1, 10001), false},
    {"HeightAboveTheLargestMap", Payload(1, 10001, 10001), false},
    {"LargestWidth", Payload(10000, 1, 10000), true},
    {"HugeAnnouncementFewBytes", Payload(0x7fffffff, 0x7fffffff, 1), false},
    {"ProductOverflowingThirtyTwoBits", Payload(65536, 65536, 1), false},
    {"HundredByHundredWithFewerBytes", Truncated(Payload(100, 100, 10000), 8 + 12 * 10000 - 12), false},
    {"HundredByHundredComplete", Payload(100, 100, 10000), true},
    {"TrailingBytesIgnored", Payload(1, 1, 3), true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Payloads, DecodeTable, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& testInfo) { return testInfo.param.name; });

// The length is not zero, so the null pointer itself has to cause the refusal.
TEST(ClipboardPayload, NullDataRefused) { EXPECT_FALSE(io::DecodeClipboardPayload(nullptr, 100)); }

// A large clipboard item arrives in pieces of the owner's choosing: every
// split of the bytes gives what the whole bytes give.
TEST_P(DecodeTable, PiecesOfAnySizeDecodeAsTheWhole) {
    const DecodeCase& c = GetParam();
    // Pieces of 1 split every field, 5 and 13 drift across field and record borders, 8 ends
    // exactly at the header, and 12 is one record long but stays 8 bytes out of step because of
    // the header.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{8}, std::size_t{12}, std::size_t{13}}) {
        SCOPED_TRACE(piece);
        io::ClipboardPayloadReader reader;
        // The last piece is shortened to what is left. For the Empty row the loop never runs, so
        // Finish is called on a reader that got no bytes.
        for (std::size_t at = 0; at < c.bytes.size(); at += piece)
            reader.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
        // Finish marks the end of the input. A refused header and a payload that stops early both
        // count as not complete here.
        ASSERT_EQ(c.accepted, reader.Finish() == io::ClipboardPayloadReader::State::kComplete);
        if (!c.accepted) continue;
        const io::ClipboardPayload pieces = reader.Take();
        const auto whole = io::DecodeClipboardPayload(c.bytes);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->width, pieces.width);
        EXPECT_EQ(whole->height, pieces.height);
        ASSERT_EQ(whole->cells.size(), pieces.cells.size());
        for (std::size_t k = 0; k < pieces.cells.size(); ++k) {
            EXPECT_EQ(whole->cells[k].background, pieces.cells[k].background) << k;
            EXPECT_EQ(whole->cells[k].drawn, pieces.cells[k].drawn) << k;
            EXPECT_EQ(whole->cells[k].unit, pieces.cells[k].unit) << k;
        }
    }
}

TEST(ClipboardPayload, ThePiecewiseReaderDecidesAsEarlyAsItCan) {
    using State = io::ClipboardPayloadReader::State;
    {
        // A bad header is refused at its eighth byte, before any cell.
        const Bytes bytes = Payload(10001, 1, 0);
        io::ClipboardPayloadReader reader;
        EXPECT_EQ(State::kReading, reader.Add(bytes.data(), 7));
        EXPECT_EQ(State::kRefused, reader.Add(bytes.data() + 7, 1));
        EXPECT_EQ(0u, reader.Needed());
    }
    {
        // A good one tells how many bytes the cells need; the reader is
        // complete at the last cell record, before the padding.
        Map area(3, 2);
        // Cell (2, 1) has index 2 * 2 + 1 = 5, the last of six, so reading it back proves that the
        // final record was decoded.
        area.SetBackground(2, 1, Element(90), false);
        const Bytes bytes = io::EncodeClipboardPayload(area);
        io::ClipboardPayloadReader reader;
        // 20 bytes are the header and one record: enough to know the total of 80, not enough to be
        // complete.
        EXPECT_EQ(State::kReading, reader.Add(bytes.data(), 20));
        EXPECT_EQ(8u + 12u * 6u, reader.Needed());
        EXPECT_EQ(20u, reader.Received());
        EXPECT_EQ(State::kComplete, reader.Add(bytes.data() + 20, reader.Needed() - 20));
        // Bytes after the last record leave the reader complete and are not counted, so Received
        // stays at 80.
        EXPECT_EQ(State::kComplete, reader.Add(bytes.data() + reader.Needed(), 100));
        EXPECT_EQ(reader.Needed(), reader.Received());
        const io::ClipboardPayload payload = reader.Take();
        EXPECT_EQ(90, payload.At(2, 1).background);
        EXPECT_EQ(0u, reader.Needed()) << "taking empties the reader";
    }
    // 10000 * 10000 * 12 + 10008 gives 1200010008, which still fits in 32 bits.
    EXPECT_EQ(io::ClipboardPayloadSize(10000, 10000), io::kLargestClipboardPayload);
    EXPECT_EQ(1200010008u, io::kLargestClipboardPayload);
}

}  // namespace
