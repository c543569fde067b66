#pragma once
// The large-map warnings of the settings and preferences dialogs as message
// boxes.

#include "model/Translatable.h"

// Shown first for a size wider or higher than any map file can hold.
inline constexpr const char* kUnsavableSizeWarning = BDS_TEXT(
    "A map wider or higher than 255 cells cannot be saved in any map format. Only screenshots and recovery "
    "copies can keep it.");

// The message of a large-map warning of level 1, 2 or 3 (the core's
// prefs::LargeMapWarnings), from the mildest to the gravest; empty for any
// other level.
const char* LargeMapWarningMessage(int level);

// Asks the warnings that a width x height map calls for, each in a message
// box with OK and Cancel: first that no map format can hold it, when wider
// or higher than 255 cells, then those about speed and memory. False as
// soon as one is cancelled.
bool AskLargeMapWarnings(int width, int height);
