#include "model/Preferences.h"

#include <algorithm>

#include "model/TileCodes.h"

MapDefaults EditorPreferences::NewMapDefaults() const {
    MapDefaults defaults;
    defaults.width = defaultWidth;
    defaults.height = defaultHeight;
    defaults.terrain = defaultTerrain;
    defaults.tileset = defaultTileset;
    defaults.author = Utf8ToMapText(defaultAuthor);
    return defaults;
}

PreferenceValues::PreferenceValues(const EditorPreferences& from)
    : volume(from.volume),
      volumeEnable(from.volumeEnable),
      defaultWidth(from.defaultWidth),
      defaultHeight(from.defaultHeight),
      defaultTerrain(from.defaultTerrain),
      defaultTileset(from.defaultTileset),
      defaultAuthor(from.defaultAuthor),
      undoLimit(from.undoLimit),
      drawCursor(from.drawCursor),
      wheelScrolls(from.wheelScrolls) {}

std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        // Continuation bytes look like 10xxxxxx and are skipped, so the two bytes C3 A9 count as
        // one character. The text is not validated on the way.
        if ((c & 0xC0) != 0x80) ++n;  // count every byte that starts a character
    }
    return n;
}

EditorPreferences CorrectedPreferences(long long configVersion, const PreferenceValues& loaded) {
    using P = EditorPreferences;
    const P defaults;
    if (configVersion != 1) return defaults;

    // The value when it lies in lo .. hi, else the default.
    auto inRange = [](long long value, long long lo, long long hi, int fallback) {
        return value >= lo && value <= hi ? static_cast<int>(value) : fallback;
    };
    P p;
    p.volume = inRange(loaded.volume, 0, P::kMaxVolume, defaults.volume);
    p.volumeEnable = loaded.volumeEnable;
    p.defaultWidth = inRange(loaded.defaultWidth, P::kMinMapSide, P::kMaxMapSide, defaults.defaultWidth);
    p.defaultHeight = inRange(loaded.defaultHeight, P::kMinMapSide, P::kMaxMapSide, defaults.defaultHeight);
    p.defaultTerrain = inRange(loaded.defaultTerrain, 0, P::kMaxTerrainCode, defaults.defaultTerrain);
    if (!codes::IsFillTerrain(p.defaultTerrain)) p.defaultTerrain = defaults.defaultTerrain;
    p.defaultTileset = inRange(loaded.defaultTileset, 0, P::kMaxTileset, defaults.defaultTileset);
    p.defaultAuthor =
        Utf8Length(loaded.defaultAuthor) > P::kMaxAuthorLength ? defaults.defaultAuthor : loaded.defaultAuthor;
    const bool knownLimit =
        std::find(P::kUndoLimits.begin(), P::kUndoLimits.end(), loaded.undoLimit) != P::kUndoLimits.end();
    p.undoLimit = knownLimit ? static_cast<int>(loaded.undoLimit) : defaults.undoLimit;
    p.drawCursor = loaded.drawCursor;
    p.wheelScrolls = loaded.wheelScrolls;
    return p;
}

std::string Utf8ToMapText(const std::string& utf8) {
    std::string text;
    text.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    auto byte = [&utf8](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text
    // counts as invalid.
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
        // `least` exposes overlong forms: C1 81 would decode to 0x41, an "A", but two bytes must
        // encode at least 0x80.
        unsigned long cp = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, cp = c & 0x07, least = 0x10000;
        }
        // The length is still 0 for a stray continuation byte or a byte from F8 up, neither of
        // which can start a character.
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
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9, stored as that byte. A valid character above U+00FF
        // becomes a single '?', since all its bytes are passed over together.
        text += cp <= 0xFF ? static_cast<char>(static_cast<unsigned char>(cp)) : '?';
        i += length;
    }
    return text;
}
