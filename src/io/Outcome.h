#pragma once
// Results of reading and writing map files. The codec and the disk layer
// return them as values and never show anything; the caller picks the words
// (io/Messages.h) and the kind of message box.

namespace io {

enum class Outcome {
    kSuccess,
    kCannotOpen,         // the file (or a temporary file beside it) could not be opened
    kNotIdentified,      // no known header in the first ten bytes
    kIncompatibleTiles,  // a legacy type cannot hold some tiles: to be confirmed
    kTooSmall,           // narrower than 30 or lower than 20 for a legacy type: refused
    kTooLargeToCrop,     // larger than 30 x 20 for a legacy type: to be confirmed
    kTooLargeForNative,  // wider or higher than 255 for the native type: refused
    kDamaged,            // a known header but contents that cannot be a map
    kReadFailed,         // the system failed while reading an opened file
    kWriteFailed,        // writing, flushing or replacing the file failed
    kHardLinked,         // the target has other names (hard links) a replacement would split off
    kUntrustedLink,      // the way to the target is a link another user made in a shared folder
};

}  // namespace io
