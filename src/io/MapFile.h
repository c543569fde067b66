#pragma once
// Map files on disk: reading a whole file into the codec, and the safe save
// that never destroys the user's existing file.

#include <string>

#include "io/MapCodec.h"

namespace io {

// Reads the file and decodes it (see Decode). kCannotOpen when the file
// cannot be opened or is neither a regular file nor a character device (a
// FIFO, a socket, a directory; nothing waits for a writer), kReadFailed when
// the system fails while reading it. The ten header bytes are checked
// before anything else is read, so a file that is no map is refused at once
// whatever its size; a file (or the data of a device) larger than
// kMaxMapFileSize is kDamaged (Damage::kTooLarge) without being read.
DecodeResult ReadMapFile(const std::string& path);

// Replaces the file at `path` with `bytes`, or leaves it exactly as it was:
// the bytes go to a new temporary file in the same directory, every write,
// the flush to disk and the close are checked, and only then the temporary
// file is renamed over the target (atomic on POSIX) and the directory is
// flushed. On any failure the temporary file is removed. An existing
// target keeps its permission bits and, where the system allows the user to
// give them (fchown), its owner and group: a group the user belongs to is
// kept even when the owner cannot be. A symbolic link is followed, so the
// file it names is replaced. A target with several hard links is refused
// (kHardLinked): replacing it would split this name from the others.
// Temporary files of earlier saves of the same target that were killed
// before they finished (the user's own, unlocked, untouched for a few
// seconds) are removed first.
// kCannotOpen when the target is not a regular file, is not writable by the
// user, or no temporary file can be created beside it; kWriteFailed for
// every later failure.
Outcome WriteFileSafely(const std::string& path, const Bytes& bytes);

// The refusals of WriteFileSafely that can be known without writing: kSuccess
// when the target may be replaced (or created) as far as can be told
// beforehand; a full disk still shows only when writing.
Outcome CheckWriteTarget(const std::string& path);

// Saves `map` as the editor does: the map type from the file name's
// extension, the checks of CheckEncode (a refused or unanswered check writes
// nothing), then WriteFileSafely.
Outcome SaveMapFile(const Map& map, const std::string& path, SaveConfirmations confirmed = {});

}  // namespace io
