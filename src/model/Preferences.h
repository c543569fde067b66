#pragma once
// The editor's preferences as one value: what each holds, its default and
// the values it accepts. Reading and writing the preferences file and the
// program-wide store of the values in force belong to the editor; the core
// only gets values from them (the defaults of a new map, the undo limit, the
// terrain a cut selection leaves).

#include <array>
#include <cstddef>
#include <string>

#include "model/Map.h"
#include "model/MapDefaults.h"
#include "model/Tilesets.h"

struct EditorPreferences {
    // The accepted values; anything else read from the file takes the default.
    static constexpr int kMaxVolume = 100;                 // 0 .. 100
    static constexpr int kMinMapSide = Map::kMinSize;      // a default width or height
    static constexpr int kMaxMapSide = Map::kMaxSize;      //   in kMinMapSide .. kMaxMapSide
    static constexpr int kMaxTerrainCode = 299;            // a fill terrain up to this code
    static constexpr int kMaxTileset = kTilesetCount - 1;  // 0 onwards, each tileset
    static constexpr std::size_t kMaxAuthorLength = 50;    // in characters
    static constexpr std::array<int, 6> kUndoLimits = {10, 20, 30, 40, 50, 100};

    int volume = 50;
    bool volumeEnable = true;
    int defaultWidth = MapDefaults().width;
    int defaultHeight = MapDefaults().height;
    int defaultTerrain = MapDefaults().terrain;
    int defaultTileset = MapDefaults().tileset;
    std::string defaultAuthor = MapDefaults().author;  // UTF-8
    int undoLimit = 30;
    bool drawCursor = true;
    // The plain wheel always scrolls the map; the army switch is then on
    // Alt+wheel.
    bool wheelScrolls = false;

    // The defaults of a new map these preferences give. The author is UTF-8
    // text here; it becomes map text (see Utf8ToMapText), so a new map and a
    // map opened from a file without an author hold it the same way.
    MapDefaults NewMapDefaults() const;
};

// Values as read from the preferences file, before correction. Integers are
// kept wide so that a huge number in the file is corrected, not truncated.
// A key the file lacks keeps the default.
struct PreferenceValues {
    PreferenceValues() : PreferenceValues(EditorPreferences()) {}
    explicit PreferenceValues(const EditorPreferences& from);

    long long volume;
    bool volumeEnable;
    long long defaultWidth;
    long long defaultHeight;
    long long defaultTerrain;
    long long defaultTileset;
    std::string defaultAuthor;  // UTF-8
    long long undoLimit;
    bool drawCursor;
    bool wheelScrolls;
};

// The preferences the file's values give. Unless the file's ConfigVersion
// is 1 every preference takes its default; otherwise each value outside its
// accepted set is replaced by its own default, independently of the others.
EditorPreferences CorrectedPreferences(long long configVersion, const PreferenceValues& loaded);

// Length of a UTF-8 text in characters (code points).
std::size_t Utf8Length(const std::string& text);

// UTF-8 text as map text, one byte per character: characters up to U+00FF
// become the byte of the same number, every other character and every byte
// that is not valid UTF-8 becomes '?'.
std::string Utf8ToMapText(const std::string& utf8);
