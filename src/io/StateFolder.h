#pragma once
// The editor's own folder for what it keeps between runs that is neither a
// map nor a preference (recovery copies, the list of recent maps):
// $XDG_STATE_HOME/BDSMapEditor, or $HOME/.local/state/BDSMapEditor when
// XDG_STATE_HOME is unset or not an absolute path.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "io/Outcome.h"

namespace io {

// The folder's path, not created; empty when neither variable gives a place.
std::string StateDirectory();

// Creates `dir` and its parents (mode 0700 for new folders). False on
// failure or when `dir` is empty.
bool MakeDirectories(const std::string& dir);

// The path of `name` in the folder; empty when there is no folder.
std::string StateFile(const std::string& name);

// The text of a small file kept there, read as the map reader reads: only
// a regular file, without waiting on it (a FIFO or a device in its place
// never holds up the start), at most `maxBytes` of it. Nothing when it
// cannot be read.
std::optional<std::string> ReadStateText(const std::string& file, std::size_t maxBytes);

// Replaces the file safely with `text`, creating its folder when needed.
Outcome WriteStateText(const std::string& file, const std::string& text);

// The lines of a text, without their ends ("\n" or "\r\n"); a last line
// without an end counts too.
std::vector<std::string> TextLines(const std::string& text);

}  // namespace io
