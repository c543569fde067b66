// The Export command: the map written in another format or as a picture.
// Unlike Save As, the document keeps its file name, its unsaved state and
// its recovery copy's name; the map's own file is never touched.

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/FileFailureBox.h"
#include "app/FileTypes.h"
#include "app/FrameMain.h"
#include "app/ScreenshotTypes.h"
#include "io/ExportNotes.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "model/FileName.h"
#include "model/MapFormats.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

namespace {

// The export list: the four map formats as Save As lists them, then the
// picture types of the screenshot.
wxString ExportWildcard() { return wxString(SaveDialogWildcard()) + "|" + ScreenshotWildcard(); }

std::vector<std::string> ExportExtensions() {
    std::vector<std::string> extensions;
    for (int i = 0; i < kSaveDialogTypes; ++i) extensions.push_back(SaveDialogFormat(i)->extension);
    for (const ScreenshotType& type : kScreenshotTypes) extensions.push_back(render::ExtensionOf(type.format));
    return extensions;
}

}  // namespace

bool FrameMain::DoExport() {
    wxFileDialog dialog(this, Tr("Export Map..."), wxEmptyString, GetFileName().GetName(), ExportWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    FollowTypeList(dialog, ExportExtensions());
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    return DoExportWrite(wxFileName(dialog.GetPath()), dialog.GetFilterIndex());
}

bool FrameMain::DoExportWrite(wxFileName filename, int type) {
    const std::vector<std::string> extensions = ExportExtensions();
    if (type < 0 || type >= static_cast<int>(extensions.size())) type = 0;
    // A name typed without an extension takes the chosen type's; a known
    // extension decides the format, as in Save As; the chosen type decides
    // for any other.
    if (filename.GetExt().empty()) filename.SetExt(extensions[static_cast<std::size_t>(type)]);
    const std::string extension = FileExtension(std::string(filename.GetFullName().utf8_str()));
    int entry = type;
    if (extension != extensions[static_cast<std::size_t>(type)]) {
        for (std::size_t i = 0; i < extensions.size(); ++i)
            if (extensions[i] == extension) {
                entry = static_cast<int>(i);
                break;
            }
    }
    const std::string path(filename.GetFullPath().fn_str());
    if (entry >= kSaveDialogTypes) {
        const ScreenshotType& picture = kScreenshotTypes[entry - kSaveDialogTypes];
        // The half-sized entry's extension is the full-sized one's: the
        // chosen entry keeps its size.
        const int divisor = type >= kSaveDialogTypes && extensions[static_cast<std::size_t>(type)] == extension
                                ? kScreenshotTypes[type - kSaveDialogTypes].divisor
                                : picture.divisor;
        if (!DoScreenshotWrite(filename, divisor)) return false;
        SetStatusText(wxString::Format(Tr("The map was exported to %s."), filename.GetFullName()), 0);
        return true;
    }

    const Map& map = m_document.GetMap();
    const int maptype = SaveDialogFormat(entry)->type;
    // The writer's questions, the crop naming what it leaves out, then a
    // refusal; all of them before the file is touched.
    const std::optional<io::SaveConfirmations> answered = io::AskSaveQuestions(map, maptype, [&](io::Outcome question) {
        wxString text = Tr(io::MessageFor(question));
        if (question == io::Outcome::kTooLargeToCrop) text += "\n\n" + Tr(io::CropNotePhrase(map, maptype));
        return wxMessageBox(text, g_messageboxTitle, wxOK | wxCANCEL | wxICON_INFORMATION) == wxOK;
    });
    if (!answered) return false;
    const io::SaveConfirmations confirmed = *answered;
    const io::Outcome refusal = io::CheckEncode(map, maptype, confirmed);
    if (refusal != io::Outcome::kSuccess) {
        wxMessageBox(Tr(io::MessageFor(refusal)), g_messageboxTitle, wxOK | wxICON_ERROR);
        return false;
    }
    const Phrase tileset = io::TilesetNotePhrase(map, maptype);
    if (!tileset.empty() && wxMessageBox(Tr(tileset), g_messageboxTitle, wxOK | wxCANCEL | wxICON_INFORMATION) != wxOK)
        return false;
    const bool written = WriteOrShowFailure(path, [&] {
        const io::EncodeResult encoded = io::Encode(map, maptype, confirmed);
        return encoded.outcome == io::Outcome::kSuccess ? io::WriteFileSafely(path, encoded.bytes) : encoded.outcome;
    });
    if (!written) return false;
    SetStatusText(wxString::Format(Tr("The map was exported to %s."), filename.GetFullName()), 0);
    return true;
}

void FrameMain::EvMenuClick_FileExport(wxCommandEvent&) { DoExport(); }
