// The keys the user chooses for the commands and the tools, and the command
// finder that runs a command found by typing part of its name.

#include <string>

#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/FileFailureBox.h"
#include "app/FrameMain.h"
#include "dialogs/CommandFinder.h"
#include "dialogs/CommandList.h"
#include "dialogs/DialogShortcuts.h"
#include "io/KeyBindings.h"
#include "ui/Ids.h"
#include "ui/Translate.h"

void FrameMain::ShowKeysProblem() {
    if (m_keysLoaded == io::KeyBindings::Loaded::kDamaged)
        SetStatusText(Tr(N_("The keys file cannot be used; the default keys apply.")), 0);
}

bool FrameMain::DoKeyboardShortcuts() {
    DialogShortcuts dialog(this, CommandEntries(), m_keys);
    if (dialog.ShowModal() != wxID_OK) return false;
    UseKeys(dialog.GetKeys());
    const std::string file = io::KeyBindingsFile();
    std::string reason;
    if (m_keys.Save(file, &reason) != io::Outcome::kSuccess) {
        ShowFileFailure(Tr(N_("The keys could not be kept for the next start.")), file, reason);
        return false;
    }
    return true;
}

bool FrameMain::DoFindCommand() {
    // The menus' items say which commands can run right now.
    if (wxMenuBar* menuBar = GetMenuBar()) menuBar->UpdateMenus();
    if (wxToolBar* toolbar = GetToolBar()) toolbar->UpdateWindowUI();
    CommandFinder finder(this, CommandEntries());
    if (finder.ShowModal() != wxID_OK || finder.GetChosen() == wxID_NONE) return false;
    RunCommand(finder.GetChosen());
    return true;
}

void FrameMain::RunCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(this);
    const wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(id) : nullptr;
    // A check item takes the other state, a radio item (or tool) is chosen.
    event.SetInt(item && item->IsCheck() && item->IsChecked() ? 0 : 1);
    GetEventHandler()->ProcessEvent(event);
}

void FrameMain::EvMenuClick_FileKeyboardShortcuts(wxCommandEvent&) { DoKeyboardShortcuts(); }

void FrameMain::EvMenuClick_HelpFindCommand(wxCommandEvent&) { DoFindCommand(); }
