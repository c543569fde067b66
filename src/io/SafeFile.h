#pragma once
// A file written in pieces that replaces its target only when complete: the
// bytes go to a new temporary file in the target's directory, and only a
// checked, flushed and closed temporary file is renamed over the target.
// Until then the target stays exactly as it was, and a write that fails or
// is abandoned removes the temporary file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/Outcome.h"

namespace io {

class SafeFile {
public:
    SafeFile() = default;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // Without a successful Commit the temporary file is removed.
    ~SafeFile();

    // Creates the temporary file for `path`. kCannotOpen when the target is
    // not a regular file, is not writable by the user, or no temporary file
    // can be created beside it. An existing target's permission bits (and,
    // where allowed, owner and group) carry over to the new file; a symbolic
    // link is followed, so the file it names is the one replaced.
    Outcome Open(const std::string& path);

    // Appends bytes (buffered). False once anything has failed; the failure
    // sticks, so a writer may check only at the end.
    bool Write(const void* data, std::size_t size);
    bool Failed() const { return m_failed; }

    // Flushes, syncs and closes the temporary file and renames it over the
    // target, then flushes the directory. kWriteFailed on any failure, with
    // the target untouched (unless only the directory flush failed) and the
    // temporary file removed.
    Outcome Commit();

    // Gives up: removes the temporary file, leaves the target as it was.
    void Abort();

    // The temporary file's path while one is open (for tests and messages).
    const std::string& TemporaryPath() const { return m_temp; }

private:
    bool Flush();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_failed = false;
    std::vector<std::uint8_t> m_buffer;
};

}  // namespace io
