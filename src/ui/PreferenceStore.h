#pragma once
// The preferences in force in this run of the editor, kept in the
// program-wide values below. The start-up fills them from the preferences
// file, the preferences dialog changes them; the windows read them and hand
// the core the values it needs.

#include <string>

#include "model/MapDefaults.h"
#include "model/Preferences.h"

extern int g_infoVolume;
extern bool g_infoVolumeEnable;
extern int g_infoDefaultWidth;
extern int g_infoDefaultHeight;
extern int g_infoDefaultTerrain;
extern int g_infoDefaultTileset;
extern std::string g_infoDefaultAuthor;
extern int g_infoUndoLimit;
extern bool g_infoDrawCursor;
extern bool g_infoWheelScrolls;

// Puts `preferences` in force.
void StorePreferences(const EditorPreferences& preferences);

// The preferences in force.
EditorPreferences StoredPreferences();

// Puts every default in force.
void ResetPreferences();

// The defaults of a new map as the preferences in force say.
MapDefaults PreferredMapDefaults();
