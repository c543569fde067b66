#pragma once
// The preferences file: "<program name>.ini" in the working directory, plain
// Key=Value lines in the toolkit's configuration format. Reading never
// creates or changes the file; writing sets every preference's key, in a
// fixed order, and keeps whatever else the file holds.
//
// The file may come from anyone who can write the working folder, so it is
// read with the bounded reader of the map files and parsed here, never by
// the toolkit's configuration class (which stops on a line without a key
// and warns about repeated keys): a line without a key is skipped, the last
// of repeated keys counts, lines the program does not know are kept as they
// are, and a file larger than any preferences file can be is not read.

#include <string>

#include "model/Preferences.h"
#include "model/Translatable.h"

// The largest file taken for a preferences file.
inline constexpr std::size_t kMaxPreferencesFileBytes = std::size_t{1} << 20;

// The preferences the file gives, corrected (see CorrectedPreferences): the
// defaults for a missing file or one whose ConfigVersion is not 1. When the
// file is there but cannot be used (too large, unreadable) `problem` gets
// what the status bar says about it; otherwise it is emptied.
EditorPreferences ReadPreferencesFile(Phrase* problem = nullptr);

// Whether the file asks for the styled cursors at the next start; `inForce`
// when the file does not say.
bool DrawCursorForNextStart(bool inForce);

// Writes ConfigVersion 1 and every preference: a key the file holds gets its
// new value on its own line, a missing one a line after the file's last key
// outside any section. False when the file cannot be written.
bool WritePreferencesFile(const EditorPreferences& preferences);
