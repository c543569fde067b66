#pragma once
// Heights of the controls on the dialogs' fixed 25-pixel rows. The theme's
// natural entry, spin and drop-down heights (about 34 pixels) would make the
// controls of neighbouring rows overlap, and its radio buttons are 2 pixels
// taller than the 20-pixel rows of the tileset choice (the music check box
// stands on such a row above the slider).
constexpr int kFieldHeight = 25;
constexpr int kRadioHeight = 20;
