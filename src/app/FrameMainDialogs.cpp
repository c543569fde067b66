// The commands that open the map and preferences dialogs. Each map dialog
// works on a copy of the map; the document takes the copy over only after OK.

#include <utility>

#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPreferences.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/DialogStatus.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

void FrameMain::EvMenuClick_FilePreferences(wxCommandEvent&) {
    DialogPreferences* dialog = new DialogPreferences(this, wxID_ANY, wxDefaultPosition);
    if (dialog->ShowModal() != wxID_OK) return;
    UsePreferences();
    // The drawn shapes of the whole map are derived again and shown.
    Map redrawn = m_document.GetMap();
    redrawn.UpdateDraw();
    m_document.Replace(std::move(redrawn));
    Refresh();
}

void FrameMain::UsePreferences() { m_document.SetEraseTerrain(Element(g_infoDefaultTerrain)); }

void FrameMain::EvMenuClick_MapInformation(wxCommandEvent&) {
    Map copy = m_document.GetMap();
    DialogInformation* dialog = new DialogInformation(this, &copy, wxID_ANY, wxDefaultPosition);
    if (dialog->ShowModal() != wxID_OK) return;
    m_document.TakeOver(std::move(copy), N_("Map Information"));
    UpdateStatusName();
}

void FrameMain::EvMenuClick_MapSettings(wxCommandEvent&) {
    const wxPoint view = m_drawPanel->GetViewStart();
    Map copy = m_document.GetMap();
    DialogSettings* dialog = new DialogSettings(this, &copy, wxID_ANY, wxDefaultPosition);
    if (dialog->ShowModal() != wxID_OK) return;
    m_document.TakeOver(std::move(copy), N_("Map Settings"));
    UpdateFrameSize();
    Refresh();
    RestoreView(view);
}

void FrameMain::EvMenuClick_MapStatus(wxCommandEvent&) {
    Map copy = m_document.GetMap();
    DialogStatus* dialog = new DialogStatus(this, &copy, wxID_ANY, wxDefaultPosition, m_document.GetSymmetry());
    dialog->ShowModal();
}
