#pragma once
// Editor preferences, program-wide. The editor loads them from its settings
// file at start-up; the model reads the defaults for new maps from here.

#include <cstddef>
#include <string>

#include "model/MapDefaults.h"

extern int g_infoVolume;
extern bool g_infoVolumeEnable;
extern int g_infoDefaultWidth;
extern int g_infoDefaultHeight;
extern int g_infoDefaultTerrain;
extern int g_infoDefaultTileset;
extern std::string g_infoDefaultAuthor;
extern int g_infoUndoLimit;
extern bool g_infoDrawCursor;

// Values as read from the settings file, before correction. Integers are kept
// wide so that a huge number in the file is corrected, not truncated.
struct PreferenceValues {
    long long volume = 50;
    bool volumeEnable = true;
    long long defaultWidth = 30;
    long long defaultHeight = 20;
    long long defaultTerrain = 60;
    long long defaultTileset = 0;
    std::string defaultAuthor = "[unknown]";  // UTF-8
    long long undoLimit = 30;
    bool drawCursor = true;
};

// Length of a UTF-8 text in characters (code points).
std::size_t Utf8Length(const std::string& text);

// Stores the loaded values into the globals. Unless the file's ConfigVersion
// is 1 every preference takes its default; otherwise each value outside its
// accepted set is replaced by its own default, independently of the others.
void ApplyLoadedPreferences(long long configVersion, const PreferenceValues& loaded);

// Restores every preference global to its default.
void ResetPreferences();

// The defaults of a new map as the preferences say now. The preferred author
// is UTF-8 text; it becomes map text (see Utf8ToMapText), so a new map and a
// map opened from a file without an author hold it the same way.
MapDefaults PreferredMapDefaults();

// UTF-8 text as map text, one byte per character: characters up to U+00FF
// become the byte of the same number, every other character and every byte
// that is not valid UTF-8 becomes '?'.
std::string Utf8ToMapText(const std::string& utf8);
