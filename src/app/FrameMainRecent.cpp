// File > Open Recent: the maps opened or saved lately, kept in the list file
// of the state folder (io::RecentMaps), never among the preferences.

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/FrameMain.h"
#include "io/RecentMaps.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/Translate.h"

namespace {

wxString PathToWx(const std::string& path) { return wxString(path.c_str(), *wxConvFileName); }

// The submenu label of entry `index`: its number as the mnemonic, then the
// path, whose ampersands are no mnemonics.
wxString EntryLabel(std::size_t index, const std::string& path) {
    wxString shown = PathToWx(path);
    shown.Replace("&", "&&");
    return wxString::Format("&%d ", static_cast<int>(index + 1)) + shown;
}

}  // namespace

void FrameMain::ShowRecentMaps(const std::vector<std::string>& paths) {
    m_recentMaps = paths;
    if (!m_recentMenu) return;
    while (m_recentMenu->GetMenuItemCount() > 0)
        m_recentMenu->Destroy(m_recentMenu->FindItemByPosition(m_recentMenu->GetMenuItemCount() - 1));
    for (std::size_t i = 0; i < m_recentMaps.size(); ++i)
        m_recentMenu->Append(wxID_FILE1 + static_cast<int>(i), EntryLabel(i, m_recentMaps[i]),
                             "Open " + PathToWx(m_recentMaps[i]) + ".");
    if (wxMenuBar* bar = GetMenuBar()) bar->Enable(ID_FileOpenRecent, !m_recentMaps.empty());
}

void FrameMain::RememberRecentMap(const wxFileName& filename) {
    wxFileName absolute(filename);
    absolute.MakeAbsolute();
    // The file may have changed since this window last read it (another
    // editor running at the same time): the change goes onto what it holds.
    const std::string file = io::RecentMapsFile();
    io::RecentMaps list = io::RecentMaps::Load(file);
    list.Add(std::string(absolute.GetFullPath().fn_str()));
    list.Save(file);  // a list that cannot be kept is no reason to bother the user
    ShowRecentMaps(list.Paths());
}

bool FrameMain::DoOpenRecent(std::size_t index) {
    if (index >= m_recentMaps.size()) return false;
    const std::string path = m_recentMaps[index];
    const wxFileName filename(PathToWx(path));
    if (!filename.FileExists()) {
        const std::string file = io::RecentMapsFile();
        io::RecentMaps list = io::RecentMaps::Load(file);
        list.Remove(path);
        list.Save(file);
        ShowRecentMaps(list.Paths());
        wxMessageBox(wxString::Format(Tr("The map \"%s\" no longer exists. It has been removed from the recent maps."),
                                      PathToWx(path)),
                     g_messageboxTitle, wxOK | wxICON_WARNING, this);
        return false;
    }
    if (!CheckSave()) return false;
    return DoOpenRead(filename);
}

void FrameMain::EvMenuClick_FileOpenRecent(wxCommandEvent& event) {
    const int index = event.GetId() - wxID_FILE1;
    if (index >= 0) DoOpenRecent(static_cast<std::size_t>(index));
}
