#include "dialogs/PreferencesFile.h"

#include <wx/fileconf.h>

#include "ui/Globals.h"

namespace {

// Opened relative to the working directory, as the start-up found it.
class PreferencesConfig : public wxFileConfig {
public:
    PreferencesConfig()
        : wxFileConfig(g_appname, wxEmptyString, "./" + g_appname + ".ini", wxEmptyString,
                       wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH) {}
};

// Reads an integer key the way the configuration class does for a long, but
// keeps values that do not fit into an int so that the correction sees them.
long long ReadInteger(wxFileConfig& config, const wxString& key, long long fallback) {
    wxString text;
    if (!config.Read(key, &text)) return fallback;
    wxLongLong_t value = 0;
    if (!text.ToLongLong(&value, 10)) return fallback;
    return value;
}

bool ReadFlag(wxFileConfig& config, const wxString& key, bool fallback) {
    return ReadInteger(config, key, fallback ? 1 : 0) != 0;
}

// The file's values as they stand; a missing key keeps its value in `values`.
long long ReadValues(PreferenceValues& values) {
    // wxFileConfig writes only when a value was changed: nothing is written here.
    PreferencesConfig config;
    const long long version = ReadInteger(config, "ConfigVersion", 0);
    if (version != 1) return version;
    values.volume = ReadInteger(config, "Volume", values.volume);
    values.volumeEnable = ReadFlag(config, "VolumeEnable", values.volumeEnable);
    values.defaultWidth = ReadInteger(config, "DefaultWidth", values.defaultWidth);
    values.defaultHeight = ReadInteger(config, "DefaultHeight", values.defaultHeight);
    values.defaultTerrain = ReadInteger(config, "DefaultTerrain", values.defaultTerrain);
    values.defaultTileset = ReadInteger(config, "DefaultTileset", values.defaultTileset);
    wxString author;
    config.Read("DefaultAuthor", &author, Utf8ToWx(values.defaultAuthor));
    values.defaultAuthor = Utf8FromWx(author);
    values.undoLimit = ReadInteger(config, "UndoLimit", values.undoLimit);
    values.drawCursor = ReadFlag(config, "DrawCursor", values.drawCursor);
    // Added after the others: a file without it keeps the default.
    values.wheelScrolls = ReadFlag(config, "WheelScrolls", values.wheelScrolls);
    return version;
}

}  // namespace

EditorPreferences ReadPreferencesFile() {
    PreferenceValues values;
    const long long version = ReadValues(values);
    return CorrectedPreferences(version, values);
}

bool DrawCursorForNextStart(bool inForce) {
    EditorPreferences fallbacks;
    fallbacks.drawCursor = inForce;
    PreferenceValues values(fallbacks);
    return ReadValues(values) == 1 ? values.drawCursor : inForce;
}

void WritePreferencesFile(const EditorPreferences& preferences) {
    // The configuration writes the whole file anew when it is released.
    PreferencesConfig config;
    config.Write("ConfigVersion", 1L);
    config.Write("Volume", static_cast<long>(preferences.volume));
    config.Write("VolumeEnable", preferences.volumeEnable);
    config.Write("DefaultWidth", static_cast<long>(preferences.defaultWidth));
    config.Write("DefaultHeight", static_cast<long>(preferences.defaultHeight));
    config.Write("DefaultTerrain", static_cast<long>(preferences.defaultTerrain));
    config.Write("DefaultTileset", static_cast<long>(preferences.defaultTileset));
    config.Write("DefaultAuthor", Utf8ToWx(preferences.defaultAuthor));
    config.Write("UndoLimit", static_cast<long>(preferences.undoLimit));
    config.Write("DrawCursor", preferences.drawCursor);
    config.Write("WheelScrolls", preferences.wheelScrolls);
}
