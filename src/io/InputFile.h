#pragma once
// A file opened for reading the way every reader of the program opens one:
// without blocking (a FIFO without a writer, a device that waits, must never
// hang the program) and only when it is a regular file or, where the reader
// allows it, a character device. Reads are bounded by the caller, so a file
// larger than anything the reader can use is refused by its size, never read
// to its end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/MapCodec.h"

namespace io {

// Why a map file could not be opened for reading, in the system's words
// ("No such file or directory", "not a regular file"); empty when that
// cannot be told (it could be opened by now).
std::string OpenFailureReason(const std::string& path);

class InputFile {
public:
    enum class Kinds {
        kRegular,          // regular files only
        kRegularOrDevice,  // also character devices (read up to the caller's bound)
    };
    enum class Links {
        kFollow,  // a symbolic link is followed
        kRefuse,  // a symbolic link as the last part of the path is refused
    };

    InputFile() = default;
    ~InputFile() { Close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the file cannot be opened or is of a kind not allowed (a
    // FIFO, a socket, a directory: nothing waits for a writer).
    bool Open(const std::string& path, Kinds kinds = Kinds::kRegular, Links links = Links::kFollow);
    bool IsOpen() const { return m_fd >= 0; }
    bool IsRegular() const { return m_regular; }
    // The size of a regular file when it was opened; 0 for a device.
    std::uint64_t Size() const { return m_size; }
    // The file's owner, for callers that trust only the user's own files.
    unsigned Owner() const { return m_owner; }

    // Appends until `out` holds `limit` bytes or the data end. False when
    // the system fails (for a device, also when it has nothing to give at
    // once).
    bool ReadUpTo(Bytes& out, std::size_t limit);
    // Reads at most `size` bytes: the number read, 0 at the end of the data,
    // -1 when the system fails.
    long long Read(void* buffer, std::size_t size);
    // Reads exactly `size` bytes at `offset` of a regular file, leaving the
    // position of Read alone; false on a failure or a file that ends sooner.
    bool ReadAt(void* buffer, std::size_t size, std::uint64_t offset);

    void Close();

private:
    int m_fd = -1;
    bool m_regular = false;
    std::uint64_t m_size = 0;
    unsigned m_owner = 0;
};

}  // namespace io
