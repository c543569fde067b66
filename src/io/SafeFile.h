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

// A program that removes the temporary file when a signal ends it learns of
// it here. kCreating comes just before a temporary file is created (the
// program may hold its signals back until kCreated), kCreated right after,
// with the file's path or nullptr when none could be created, and kGone with
// the same path once the file is renamed over the target or removed. One listener for the whole
// process; nullptr for none.
enum class TemporaryEvent { kCreating, kCreated, kGone };
using TemporaryListener = void (*)(TemporaryEvent event, const char* temporary);
void SetTemporaryListener(TemporaryListener listener);

// The refusals of SafeFile::Open that can be known without writing: kSuccess
// when the target may be replaced (or created) as far as can be told
// beforehand; a full disk still shows only when writing.
Outcome CheckWriteTarget(const std::string& path);

// Removes the temporary files that saves of `path` (links followed as a save
// follows them) left when they were killed: the user's own, held by no
// running save, untouched for a minute. Returns how many went.
int RemoveStaleSaveTemporaries(const std::string& path);

// Why the last SafeFile::Open, Write or Commit or CheckWriteTarget of this
// thread failed, in the system's words ("Permission denied", "No space left
// on device", "a named pipe (FIFO), not a regular file"); empty when the
// outcome says it all (a hard-linked target, a link of another user).
const std::string& LastWriteFailure();

class SafeFile {
public:
    SafeFile() = default;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // Without a successful Commit the temporary file is removed.
    ~SafeFile();

    // Creates the temporary file for `path`. kCannotOpen when the target is
    // not a regular file, is not writable by the user, or no temporary file
    // can be created beside it; kHardLinked when the target has several hard
    // links (replacing it would split this name from the others). An
    // existing target's permission bits carry over to the new file (only
    // once its data are written: until then only the user may read it), and its
    // owner and group where the system lets the user give them (a group the
    // user belongs to is kept even when the owner cannot be). A symbolic
    // link is followed, so the file it names is the one replaced; a dangling
    // link is replaced itself. In a folder that other users may write (its
    // group or everybody, sticky as /tmp or not) only the user's own links
    // and those of the folder's owner are followed: kUntrustedLink for a link
    // of another user there, on the way to the target or as the target itself.
    // Temporary files of earlier saves of the same target that were killed
    // before they finished (see RemoveStaleSaveTemporaries) are removed
    // first; this one stays locked while it is written.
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

private:
    bool Flush();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    unsigned m_mode = 0600;  // the mode the file gets when it is complete
    bool m_failed = false;
    std::vector<std::uint8_t> m_buffer;
};

}  // namespace io
