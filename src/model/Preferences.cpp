#include "model/Preferences.h"

int g_infoVolume = 50;
bool g_infoVolumeEnable = true;
int g_infoDefaultWidth = 30;
int g_infoDefaultHeight = 20;
int g_infoDefaultTerrain = 60;
int g_infoDefaultTileset = 0;
std::string g_infoDefaultAuthor = "[unknown]";
int g_infoUndoLimit = 30;
bool g_infoDrawCursor = true;

std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;  // count every byte that starts a character
    }
    return n;
}

void ResetPreferences() { ApplyLoadedPreferences(0, PreferenceValues{}); }

void ApplyLoadedPreferences(long long configVersion, const PreferenceValues& loaded) {
    const PreferenceValues defaults;
    const PreferenceValues& v = (configVersion == 1) ? loaded : defaults;

    auto inRange = [](long long value, long long lo, long long hi) { return value >= lo && value <= hi; };

    g_infoVolume = static_cast<int>(inRange(v.volume, 0, 100) ? v.volume : 50);
    g_infoVolumeEnable = v.volumeEnable;
    g_infoDefaultWidth = static_cast<int>(inRange(v.defaultWidth, 1, 10000) ? v.defaultWidth : 30);
    g_infoDefaultHeight = static_cast<int>(inRange(v.defaultHeight, 1, 10000) ? v.defaultHeight : 20);
    const long long t = v.defaultTerrain;
    g_infoDefaultTerrain = static_cast<int>((t == 0 || t == 1 || t == 60 || t == 90 || t == 150) ? t : 60);
    g_infoDefaultTileset = static_cast<int>(inRange(v.defaultTileset, 0, 5) ? v.defaultTileset : 0);
    g_infoDefaultAuthor = Utf8Length(v.defaultAuthor) > 50 ? std::string("[unknown]") : v.defaultAuthor;
    const long long u = v.undoLimit;
    g_infoUndoLimit =
        static_cast<int>((u == 10 || u == 20 || u == 30 || u == 40 || u == 50 || u == 100) ? u : 30);
    g_infoDrawCursor = v.drawCursor;
}
