// The commands that open the map and preferences dialogs. The dialogs are
// not part of the program yet; the commands are bound and do nothing until
// they are.

#include "app/FrameMain.h"
#include "app/Globals.h"

void FrameMain::EvMenuClick_FilePreferences(wxCommandEvent&) {}
void FrameMain::EvMenuClick_MapInformation(wxCommandEvent&) {}
void FrameMain::EvMenuClick_MapSettings(wxCommandEvent&) {}
void FrameMain::EvMenuClick_MapStatus(wxCommandEvent&) {}
