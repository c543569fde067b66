#pragma once
// The dialogs' fixed layouts, grown where the toolkit needs more room. Each
// dialog places its controls at fixed pixel positions on rows of 20 or 25
// pixels; a platform whose fields, spin controls and buttons are taller
// than that would squeeze them below their least size. Here every control
// gets at least the size the toolkit needs, rows grow to hold their tallest
// control and move down the rows below them, controls lined up in a column
// stay lined up, and the dialog grows by what its rows and columns grew.
// Nothing changes where the fixed layout already fits.

#include <vector>

#include "layout/Layout.h"

namespace layout {

struct DialogControl {
    enum Kind {
        kControl,  // takes part in rows and columns
        kFrame,    // a group box: spans the rows inside it
        kLine,     // a separating line: moves with the rows above it
    };
    // Where the fixed layout puts the control; a width or height of 0 or
    // less stands for the control's natural size (`need`).
    Rect fixed{};
    // The least size at which the toolkit draws the control whole.
    int needWidth = 0;
    int needHeight = 0;
    Kind kind = kControl;
    // A control with a visible box (a field, spin control, list or button):
    // boxes on neighbouring rows that grew keep kRowGap apart.
    bool boxed = false;
};

// Least room between two boxes on rows that grew, and between two controls
// side by side on a row.
constexpr int kRowGap = 4;
constexpr int kColumnGap = 4;

struct DialogFitResult {
    std::vector<Rect> rects;  // one per control, in the order given
    int clientWidth = 0;
    int clientHeight = 0;
};

// Grows the fixed layout of a dialog whose client area is
// clientWidth x clientHeight, to at least leastClientWidth wide (the room
// its title needs, say); group boxes and lines reaching its right margin
// grow with it.
DialogFitResult FitDialog(const std::vector<DialogControl>& controls, int clientWidth, int clientHeight,
                          int leastClientWidth = 0);

}  // namespace layout
