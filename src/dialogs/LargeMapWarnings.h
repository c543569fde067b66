#pragma once
// The large-map warnings of the settings and preferences dialogs as message
// boxes.

// Asks the warnings that a width x height map calls for, each in a message
// box with OK and Cancel; false as soon as one is cancelled.
bool AskLargeMapWarnings(int width, int height);
