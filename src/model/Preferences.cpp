#include "model/Preferences.h"

int g_infoVolume = 50;
bool g_infoVolumeEnable = true;
int g_infoDefaultWidth = 30;
int g_infoDefaultHeight = 20;
int g_infoDefaultTerrain = codes::kSea;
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
    g_infoDefaultTerrain =
        static_cast<int>((inRange(t, 0, 299) && codes::IsFillTerrain(static_cast<int>(t))) ? t : codes::kSea);
    g_infoDefaultTileset = static_cast<int>(inRange(v.defaultTileset, 0, 5) ? v.defaultTileset : 0);
    g_infoDefaultAuthor = Utf8Length(v.defaultAuthor) > 50 ? std::string("[unknown]") : v.defaultAuthor;
    const long long u = v.undoLimit;
    g_infoUndoLimit = static_cast<int>((u == 10 || u == 20 || u == 30 || u == 40 || u == 50 || u == 100) ? u : 30);
    g_infoDrawCursor = v.drawCursor;
}

MapDefaults PreferredMapDefaults() {
    MapDefaults defaults;
    defaults.width = g_infoDefaultWidth;
    defaults.height = g_infoDefaultHeight;
    defaults.terrain = g_infoDefaultTerrain;
    defaults.tileset = g_infoDefaultTileset;
    defaults.author = Utf8ToMapText(g_infoDefaultAuthor);
    return defaults;
}

std::string Utf8ToMapText(const std::string& utf8) {
    std::string text;
    text.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    auto byte = [&utf8](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    auto continuation = [&](std::size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            text += static_cast<char>(c);
            ++i;
            continue;
        }
        // Sequence length and the smallest code point it may encode.
        std::size_t length = 0;
        unsigned long cp = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, cp = c & 0x07, least = 0x10000;
        }
        bool valid = length != 0;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = continuation(i + k);
            if (valid) cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            text += '?';
            ++i;  // resynchronise on the next byte
            continue;
        }
        text += cp <= 0xFF ? static_cast<char>(static_cast<unsigned char>(cp)) : '?';
        i += length;
    }
    return text;
}
