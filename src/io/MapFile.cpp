#include "io/MapFile.h"

#include "io/InputFile.h"
#include "io/SafeFile.h"

namespace io {

DecodeResult ReadMapFile(const std::string& path, const MapDefaults& defaults) {
    DecodeResult result;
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
    if (type == kMapTypeUnknown) return Decode(data, defaults);
    auto tooLarge = [&] {
        DecodeResult r;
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
    return Decode(data, defaults);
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
