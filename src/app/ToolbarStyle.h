#pragma once
// The toolbar's radio tools (the drawing tools) are drawn as plain buttons:
// the theme's radio mark inside them is never shown, yet the toolkit would
// load its picture, and the SVG library to draw it, as soon as the toolbar is
// first measured - a large share of the start-up. A style rule of the
// program's own gives that hidden mark no picture; nothing shown changes.

// Call once, after the toolkit has started and before the toolbar is made.
// Without a display it does nothing.
void DropHiddenToolbarRadioMarks();
