#pragma once
// The main window's status fields, each always in its place, empty when it
// has nothing to say.

enum StatusField : int {
    kStatusName = 0,   // the help texts and the map's name and author
    kStatusCell,       // the pointer's cell
    kStatusTile,       // the pointer's tile, and why the current one is refused
    kStatusSteps,      // how far each army is, while the territory shows
    kStatusSelection,  // the size of the selection drawn or floating
    kStatusSymmetry,   // the symmetry mode
    kStatusView,       // the zoom and the view switches, away from the usual view
    kStatusFieldCount
};
