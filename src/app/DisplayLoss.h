#pragma once
// What the editor does when its connection to the display is lost (the X
// server ended or went away): the toolkit then ends the program at once,
// so `last` runs first, once, and must not use the display.

void CallOnDisplayLoss(void (*last)());
