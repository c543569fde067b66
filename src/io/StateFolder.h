#pragma once
// The editor's own folder for what it keeps between runs that is neither a
// map nor a preference (recovery copies, the list of recent maps):
// $XDG_STATE_HOME/BDSMapEditor, or $HOME/.local/state/BDSMapEditor when
// XDG_STATE_HOME is unset or not an absolute path.

#include <string>

namespace io {

// The folder's path, not created; empty when neither variable gives a place.
std::string StateDirectory();

// Creates `dir` and its parents (mode 0700 for new folders). False on
// failure or when `dir` is empty.
bool MakeDirectories(const std::string& dir);

}  // namespace io
