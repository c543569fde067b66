#pragma once
// How long a screenshot works before the main window shows its progress
// dialog with the Cancel button, in seconds (tests set 0 to see it at once).
extern double g_screenshotProgressDelay;
