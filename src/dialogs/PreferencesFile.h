#pragma once
// The preferences file: "<program name>.ini" in the working directory, in
// the toolkit's configuration format. Reading never creates or changes the
// file; writing sets every preference's key, in a fixed order, and keeps
// whatever else the file holds.

#include "model/Preferences.h"

// The preferences the file gives, corrected (see CorrectedPreferences): the
// defaults for a missing file or one whose ConfigVersion is not 1.
EditorPreferences ReadPreferencesFile();

// Whether the file asks for the styled cursors at the next start; `inForce`
// when the file does not say.
bool DrawCursorForNextStart(bool inForce);

// Writes ConfigVersion 1 and every preference.
void WritePreferencesFile(const EditorPreferences& preferences);
