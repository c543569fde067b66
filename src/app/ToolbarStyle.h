#pragma once
// The program's own style rules for the toolkit's widgets.

// Adds a style rule for every widget of the display, once per rule; without
// a display it does nothing (and adds the rule on a later call that has one).
void AddScreenStyleRule(const char* rule);

// The toolbar's radio tools (the drawing tools) are drawn as plain buttons:
// the theme's radio mark inside them is never shown, yet the toolkit would
// load its picture, and the SVG library to draw it, as soon as the toolbar is
// first measured - a large share of the start-up. A style rule of the
// program's own gives that hidden mark no picture; nothing shown changes.
//
// Call once, after the toolkit has started and before the toolbar is made.
// Without a display it does nothing.
void DropHiddenToolbarRadioMarks();
