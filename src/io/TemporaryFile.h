#pragma once
// Temporary files beside the file they will replace, as both the safe save
// and the recovery copies write them: "." + the target's name (shortened so
// that the whole stays within the file system's limit) + ".tmp" + 8 random
// letters or digits, created anew, locked while they are written, and swept
// away later when a write was killed half-way.

#include <cstddef>
#include <functional>
#include <string>

#include <sys/types.h>

namespace io {

constexpr std::size_t kTemporaryRandomLength = 8;

// The folder of a path ("." for a bare name), and its last component.
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// The name of every temporary file of `target`, less its random part.
std::string TemporaryPrefix(const std::string& target);
// Whether `name` is `prefix` followed by the random part of a temporary name.
bool IsTemporaryName(const std::string& name, const std::string& prefix);

// Creates a new temporary file for `target` in its folder (mode `mode` less
// the umask), open for writing and locked, so that a later sweep can tell a
// write that was killed from one still running. Its path goes to `tempPath`.
// -1 when none can be created, with errno telling why (EEXIST when every
// name tried was taken).
int CreateTemporary(const std::string& target, mode_t mode, std::string& tempPath);

// Removes from `dir` the temporary files that `isTemporary` accepts by name
// and that a killed write left: the user's own regular files, held by no
// running write, not written to for `quietSeconds`. Returns how many went.
int RemoveStaleTemporaries(const std::string& dir, const std::function<bool(const std::string& name)>& isTemporary,
                           int quietSeconds = 5);

// Flushes a folder's entries to disk. True also where a folder cannot be
// flushed at all (one the user may write but not read, or a file system
// without it); false when the flush itself failed.
bool SyncDirectory(const std::string& dir);

}  // namespace io
