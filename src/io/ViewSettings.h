#pragma once
// How the user last looked at maps: the canvas's zoom, whether the grid,
// the unit layer and the armies' territory show, and whether the problem
// list does. Kept between runs in a small text file of its own
// in the state folder, beside the list of recent maps (never among the
// preferences, whose keys are fixed): a first line naming the format, then
// "key=value" lines. Reading takes the lines that make sense and keeps the
// defaults for the rest.

#include <string>

#include "io/Outcome.h"

namespace io {

struct ViewSettings {
    int zoom = 100;  // percent
    bool grid = false;
    bool units = true;
    // The panels beside the palette, and the mode of symmetric drawing
    // (edit::Symmetry's order, 0 for none).
    bool overview = false;
    bool history = false;
    int symmetry = 0;
    // The main window's place on the screen (a width of 0 for none kept)
    // and whether it was maximised.
    int windowX = 0;
    int windowY = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool maximized = false;
    bool problems = false;  // the problem list is shown
    bool territory = false;

    std::string Encode() const;
    // The settings a file's text holds; `validZoom` says which zooms count.
    static ViewSettings Decode(const std::string& text, bool (*validZoom)(int));

    // Reads the file without waiting on it (only a regular file, only so
    // much of it); a missing or damaged file gives the defaults.
    static ViewSettings Load(const std::string& file, bool (*validZoom)(int));
    // Replaces the file safely, creating its folder when needed.
    Outcome Save(const std::string& file) const;

    friend bool operator==(const ViewSettings& a, const ViewSettings& b) {
        return a.zoom == b.zoom && a.grid == b.grid && a.units == b.units && a.problems == b.problems &&
               a.territory == b.territory && a.overview == b.overview && a.history == b.history &&
               a.symmetry == b.symmetry && a.windowX == b.windowX && a.windowY == b.windowY &&
               a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.maximized == b.maximized;
    }
    friend bool operator!=(const ViewSettings& a, const ViewSettings& b) { return !(a == b); }
};

// The settings file in the state folder; empty when there is no state folder.
std::string ViewSettingsFile();

}  // namespace io
