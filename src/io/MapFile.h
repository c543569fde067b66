#pragma once
// Map files on disk: reading a whole file into the codec, and the safe save
// that never destroys the user's existing file.

#include <string>

#include "io/MapCodec.h"
#include "io/SafeFile.h"

namespace io {

// Reads the file and decodes it with `defaults` (see Decode). kCannotOpen
// when the file cannot be opened or is neither a regular file nor a
// character device (a FIFO, a socket, a directory; nothing waits for a
// writer), kReadFailed when the system fails while reading it. The ten
// header bytes are checked before anything else is read, so a file that is
// no map is refused at once whatever its size; a file (or the data of a
// device) larger than kMaxMapFileSize is kDamaged (Damage::kTooLarge)
// without being read. `drawn` says when the map derives its drawn grid, as
// for Decode.
DecodeResult ReadMapFile(const std::string& path, const MapDefaults& defaults = MapDefaults(),
                         Map::Derive drawn = Map::Derive::kAtOnce);

// ReadMapFile's reading and checks, with the file's summary instead of its
// map (see DecodeSummary).
SummaryResult ReadMapSummary(const std::string& path, const MapDefaults& defaults = MapDefaults());

// Replaces the file at `path` with `bytes`, or leaves it exactly as it was:
// the bytes go to a new temporary file in the same directory, every write,
// the flush to disk and the close are checked, and only then the temporary
// file is renamed over the target (atomic on POSIX) and the directory is
// flushed. On any failure the temporary file is removed. An existing
// target keeps what SafeFile::Open keeps (io/SafeFile.h); a symbolic link
// is followed, so the file it names is replaced. kCannotOpen when the target
// is not a regular file, is not writable by the user, or no temporary file
// can be created beside it; kHardLinked for a target with several hard
// links; kUntrustedLink for a link another user made in a shared folder
// (see SafeFile::Open); kWriteFailed for every later failure.
Outcome WriteFileSafely(const std::string& path, const Bytes& bytes);

// The refusals of WriteFileSafely that can be known without writing.
using io::CheckWriteTarget;

// Saves `map` as the editor does: the map type from the file name's
// extension, the checks of CheckEncode (a refused or unanswered check writes
// nothing), then WriteFileSafely.
Outcome SaveMapFile(const Map& map, const std::string& path, SaveConfirmations confirmed = {});

}  // namespace io
