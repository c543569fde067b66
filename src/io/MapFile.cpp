#include "io/MapFile.h"

#include "io/InputFile.h"
#include "io/SafeFile.h"

#include <algorithm>
#include <memory>

namespace io {

namespace {

// Reads a map file for `decode` (a function of the bytes giving a
// DecodeResult or a SummaryResult), with the checks ReadMapFile describes.
template <class Result, class DecodeBytes>
Result ReadWith(const std::string& path, DecodeBytes decode) {
    Result result;
    // Opening without blocking: a FIFO without a writer must not hang the
    // program. Only regular files and character devices are read; a device
    // is read up to the size bound, never to its end.
    InputFile file;
    if (!file.Open(path, InputFile::Kinds::kRegularOrDevice)) {
        result.outcome = Outcome::kCannotOpen;
        return result;
    }
    // The header decides first: a file that is no map is refused after ten
    // bytes, whatever its size.
    Bytes data;
    if (!file.ReadUpTo(data, 10)) {
        result.outcome = Outcome::kReadFailed;
        return result;
    }
    const int type = IdentifyHeader(data.data(), data.size());
    if (type == kMapTypeUnknown) return decode(data);
    auto tooLarge = [&] {
        Result r;
        r.outcome = Outcome::kDamaged;
        r.damage = Damage::kTooLarge;
        r.maptype = static_cast<MapType>(type);
        return r;
    };
    if (file.IsRegular() && file.Size() > kMaxMapFileSize) return tooLarge();
    if (file.IsRegular()) data.reserve(static_cast<std::size_t>(file.Size()));
    // One byte beyond the bound tells a file that grew while it was read.
    if (!file.ReadUpTo(data, kMaxMapFileSize + 1)) {
        result.outcome = Outcome::kReadFailed;
        return result;
    }
    if (data.size() > kMaxMapFileSize) return tooLarge();
    return decode(data);
}

}  // namespace

DecodeResult ReadMapFile(const std::string& path, const MapDefaults& defaults, Map::Derive drawn) {
    return ReadWith<DecodeResult>(path,
                                  [&defaults, drawn](const Bytes& data) { return Decode(data, defaults, drawn); });
}

namespace {

// The summary of a sound regular file, reading its header block and its
// texts and skipping the grids between them (most of a map's bytes). False
// for anything else, which the whole reading then handles.
bool ReadSummarySkippingGrids(const std::string& path, const MapDefaults& defaults, SummaryResult& result) {
    InputFile file;
    if (!file.Open(path, InputFile::Kinds::kRegular)) return false;
    if (file.Size() > kMaxMapFileSize) return false;
    const std::size_t size = static_cast<std::size_t>(file.Size());
    std::uint8_t head[kHeaderBlockBytes];
    const std::size_t headSize = std::min(size, sizeof head);
    if (!file.ReadAt(head, headSize, 0)) return false;
    const std::size_t textsStart = TextsStart(head, headSize);
    if (textsStart == 0 || textsStart > size) return false;
    // The grids' part of the buffer is never written nor read, so its
    // memory is never touched.
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    std::copy(head, head + headSize, data.get());
    if (!file.ReadAt(data.get() + textsStart, size - textsStart, textsStart)) return false;
    result = DecodeSummary(data.get(), size, defaults);
    return true;
}

}  // namespace

SummaryResult ReadMapSummary(const std::string& path, const MapDefaults& defaults) {
    SummaryResult result;
    if (ReadSummarySkippingGrids(path, defaults, result)) return result;
    return ReadWith<SummaryResult>(
        path, [&defaults](const Bytes& data) { return DecodeSummary(data.data(), data.size(), defaults); });
}

Outcome WriteFileSafely(const std::string& path, const Bytes& bytes) {
    SafeFile file;
    const Outcome opened = file.Open(path);
    if (opened != Outcome::kSuccess) return opened;
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

Outcome SaveMapFile(const Map& map, const std::string& path, SaveConfirmations confirmed) {
    const EncodeResult encoded = Encode(map, MaptypeFromFileName(path), confirmed);
    if (encoded.outcome != Outcome::kSuccess) return encoded.outcome;
    return WriteFileSafely(path, encoded.bytes);
}

}  // namespace io
