// The main window and other programs' changes of the map's file: the
// question before a save over a changed file, the reload when the window
// regains the focus, and the word that another editor has the map open.

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include <wx/msgdlg.h>

#include "app/FrameMain.h"
#include "io/MapFile.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

namespace {

wxString FileNameOf(const std::string& path) { return wxFileName(wxString(path.c_str(), wxConvFile)).GetFullName(); }

}  // namespace

void FrameMain::ShowAlsoOpenElsewhere() {
    wxMessageBox(Tr("This map is also open in another editor window."), g_messageboxTitle, wxOK | wxICON_INFORMATION);
}

bool FrameMain::ConfirmSaveOverChanges(const std::string& path) {
    if (path != m_fileWatch.Path() || m_fileWatch.Check() != io::FileChange::kChanged) return true;
    m_checkingFile = true;
    const int answer = wxMessageBox(
        wxString::Format(Tr("The map file %s was changed by another program since it was opened. Save over "
                            "it anyway?"),
                         FileNameOf(path)),
        g_messageboxTitle, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    m_checkingFile = false;
    // Asked once: coming back to the window does not ask again.
    if (answer != wxOK) m_fileWatch.SetAnnounced();
    return answer == wxOK;
}

bool FrameMain::CheckFileChanged() {
    if (m_checkingFile || m_fileWatch.Check() != io::FileChange::kChanged) return false;
    const std::string path = m_fileWatch.Path();
    if (m_fileWatch.Announced()) return true;
    if (!m_document.IsModified()) {
        if (ReloadChangedFile()) {
            SetStatusText(
                wxString::Format(Tr("The map file %s was changed by another program and has been read again."),
                                 FileNameOf(path)),
                0);
        }
        return true;
    }
    m_fileWatch.SetAnnounced();
    m_checkingFile = true;
    wxMessageDialog question(nullptr,
                             wxString::Format(Tr("The map file %s was changed by another program since it was opened. "
                                                 "Reload it and lose the unsaved changes, or keep editing?"),
                                              FileNameOf(path)),
                             g_messageboxTitle, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(Tr("&Reload"), Tr("&Keep Editing"));
    const bool reload = question.ShowModal() == wxID_YES;
    m_checkingFile = false;
    if (reload) ReloadChangedFile();
    return true;
}

bool FrameMain::ReloadChangedFile() {
    const std::string path = m_fileWatch.Path();
    io::DecodeResult result;
    try {
        result = io::ReadMapFile(path, PreferredMapDefaults());
    } catch (const std::bad_alloc&) {
        result = io::DecodeResult();
    } catch (const std::length_error&) {
        result = io::DecodeResult();
    }
    if (result.outcome != io::Outcome::kSuccess || !result.map) {
        // A file the other program left unreadable (half written, say)
        // replaces nothing; the map stays as it is, and is not read again
        // until the file changes once more.
        m_fileWatch.SetAnnounced();
        SetStatusText(wxString::Format(Tr("The map file %s was changed by another program and cannot be read."),
                                       FileNameOf(path)),
                      0);
        return false;
    }
    m_document.Open(std::move(*result.map), path);
    m_fileWatch.Follow(path, io::OpenMapLockFolder());
    ShowNewDocument();
    return true;
}
