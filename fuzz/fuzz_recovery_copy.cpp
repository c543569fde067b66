// libFuzzer target for the recovery copy reader: any bytes must give either
// a refusal or a map the editor can hold; the summary the start's question
// reads agrees with the whole copy; and an accepted copy, written again,
// reads back the same.
//
// Copies carry checksums (and the first form a compressed payload), so
// that mutations of the bytes alone seldom get past the checks. Half of the
// mutations are therefore made on the body (the first form's unpacked
// payload, packed again) with the lengths and checksums that fit: they
// reach the decoder.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "recovery/RecoveryFile.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::size_t kMaxUnpacked = 1 << 20;

void Put(std::uint8_t* p, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Get(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Mutates the unpacked payload of a copy and packs it again; 0 when the
// bytes are no copy whose payload unpacks.
std::size_t MutatePayload(std::uint8_t* data, std::size_t size, std::size_t maxSize) {
    const std::size_t header = recovery::kHeaderSize;
    if (size < header || std::memcmp(data, recovery::kMagic, 10) != 0) return 0;
    const std::uint64_t claimed = Get(data + 16, 8);
    if (claimed == 0 || claimed > kMaxUnpacked) return 0;
    // Room for the mutation to grow the payload.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(std::min<std::uint64_t>(2 * claimed + 64, kMaxUnpacked)));
    uLongf unpacked = static_cast<uLongf>(claimed);
    uLong packedSize = static_cast<uLong>(size - header);
    if (uncompress2(raw.data(), &unpacked, data + header, &packedSize) != Z_OK) return 0;
    const std::size_t mutated = LLVMFuzzerMutate(raw.data(), unpacked, raw.size());
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(mutated)));
    uLongf packedLength = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedLength, raw.data(), static_cast<uLong>(mutated), 1) != Z_OK) return 0;
    if (header + packedLength > maxSize) return 0;
    Put(data + 16, mutated, 8);
    Put(data + 24, packedLength, 8);
    Put(data + 32, crc32(crc32(0, nullptr, 0), raw.data(), static_cast<uInt>(mutated)), 4);
    Put(data + 36, crc32(crc32(0, nullptr, 0), data, 36), 4);
    std::memcpy(data + header, packed.data(), packedLength);
    return header + packedLength;
}

// Mutates the body of a copy and gives it the length and checksum that
// fit; 0 when the bytes are no copy of the current form.
std::size_t MutateBody(std::uint8_t* data, std::size_t size, std::size_t maxSize) {
    const std::size_t header = recovery::kHeaderSize;
    if (size < header || std::memcmp(data, recovery::kMagic, 10) != 0 || Get(data + 10, 2) != recovery::kVersion)
        return 0;
    const std::size_t body = LLVMFuzzerMutate(data + header, size - header, maxSize - header);
    Put(data + 16, body, 8);
    Put(data + 32, crc32(crc32(0, nullptr, 0), data + header, static_cast<uInt>(body)), 4);
    Put(data + 36, crc32(crc32(0, nullptr, 0), data, 36), 4);
    return header + body;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    if (seed % 2 == 1) {
        std::size_t mutated = MutateBody(data, size, maxSize);
        if (mutated == 0) mutated = MutatePayload(data, size, maxSize);
        if (mutated > 0) return mutated;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    recovery::MemorySource start(data, size);
    const recovery::CopySummary summary = recovery::ReadRecoverySummary(start, size);
    const recovery::DecodedRecovery read = recovery::DecodeRecovery(data, size);
    if (!read.recovered) {
        if (read.error == recovery::ReadError::kNone) std::abort();
        // What the question refused, the whole read refuses for the same reason.
        if (summary.error != recovery::ReadError::kNone && summary.error != read.error) std::abort();
        return 0;
    }
    const recovery::RecoveredMap& copy = *read.recovered;
    if (read.error != recovery::ReadError::kNone || summary.error != recovery::ReadError::kNone ||
        summary.fileName != copy.fileName || summary.writtenAt != copy.writtenAt ||
        summary.width != copy.map.GetWidth() || summary.height != copy.map.GetHeight()) {
        std::abort();
    }
    const Map& map = copy.map;
    if (map.GetWidth() < Map::kMinSize || map.GetWidth() > Map::kMaxSize || map.GetHeight() < Map::kMinSize ||
        map.GetHeight() > Map::kMaxSize || !map.IsDirty()) {
        std::abort();
    }
    // Written again, it reads back the same, layer by layer.
    const io::Bytes again = recovery::EncodeRecovery(map, copy.fileName, copy.writtenAt);
    const recovery::DecodedRecovery back = recovery::DecodeRecovery(again);
    if (!back.recovered) std::abort();
    const Map& other = back.recovered->map;
    if (other.GetBackground() != map.GetBackground() || other.GetBackgroundDraw() != map.GetBackgroundDraw() ||
        other.GetForeground() != map.GetForeground() || other.GetName() != map.GetName() ||
        other.GetAuthor() != map.GetAuthor() || other.GetDescription() != map.GetDescription() ||
        other.GetTileset() != map.GetTileset() || back.recovered->fileName != copy.fileName ||
        back.recovered->writtenAt != copy.writtenAt) {
        std::abort();
    }
    return 0;
}
