// The commands that open the map and preferences dialogs, and the
// screenshot. The dialogs and the screenshot writer are not part of the
// program yet; the commands are bound and do nothing until they are.

#include "app/FrameMain.h"
#include "app/Globals.h"

void FrameMain::EvMenuClick_FilePreferences(wxCommandEvent&) {}
void FrameMain::EvMenuClick_MapInformation(wxCommandEvent&) {}
void FrameMain::EvMenuClick_MapSettings(wxCommandEvent&) {}
void FrameMain::EvMenuClick_MapStatus(wxCommandEvent&) {}

bool FrameMain::DoScreenshot() { return false; }
void FrameMain::EvMenuClick_FileScreenshot(wxCommandEvent&) { DoScreenshot(); }
