#include "ui/PreferenceStore.h"

int g_infoVolume = EditorPreferences().volume;
bool g_infoVolumeEnable = EditorPreferences().volumeEnable;
int g_infoDefaultWidth = EditorPreferences().defaultWidth;
int g_infoDefaultHeight = EditorPreferences().defaultHeight;
int g_infoDefaultTerrain = EditorPreferences().defaultTerrain;
int g_infoDefaultTileset = EditorPreferences().defaultTileset;
std::string g_infoDefaultAuthor = EditorPreferences().defaultAuthor;
int g_infoUndoLimit = EditorPreferences().undoLimit;
bool g_infoDrawCursor = EditorPreferences().drawCursor;
bool g_infoWheelScrolls = EditorPreferences().wheelScrolls;

void StorePreferences(const EditorPreferences& preferences) {
    g_infoVolume = preferences.volume;
    g_infoVolumeEnable = preferences.volumeEnable;
    g_infoDefaultWidth = preferences.defaultWidth;
    g_infoDefaultHeight = preferences.defaultHeight;
    g_infoDefaultTerrain = preferences.defaultTerrain;
    g_infoDefaultTileset = preferences.defaultTileset;
    g_infoDefaultAuthor = preferences.defaultAuthor;
    g_infoUndoLimit = preferences.undoLimit;
    g_infoDrawCursor = preferences.drawCursor;
    g_infoWheelScrolls = preferences.wheelScrolls;
}

EditorPreferences StoredPreferences() {
    EditorPreferences preferences;
    preferences.volume = g_infoVolume;
    preferences.volumeEnable = g_infoVolumeEnable;
    preferences.defaultWidth = g_infoDefaultWidth;
    preferences.defaultHeight = g_infoDefaultHeight;
    preferences.defaultTerrain = g_infoDefaultTerrain;
    preferences.defaultTileset = g_infoDefaultTileset;
    preferences.defaultAuthor = g_infoDefaultAuthor;
    preferences.undoLimit = g_infoUndoLimit;
    preferences.drawCursor = g_infoDrawCursor;
    preferences.wheelScrolls = g_infoWheelScrolls;
    return preferences;
}

void ResetPreferences() { StorePreferences(EditorPreferences()); }

// Gathered afresh on each call, so it follows the latest change.
MapDefaults PreferredMapDefaults() { return StoredPreferences().NewMapDefaults(); }
