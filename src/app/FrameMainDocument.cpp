// The document commands of the main window: new, open, save, closing, the
// undo history and the whole-map edits.

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/FileFailureBox.h"
#include "app/FileTypes.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "io/FileWatch.h"
#include "io/InputFile.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "io/SafeFile.h"
#include "model/MapFormats.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

bool FrameMain::AddUndoPoint() {
    m_document.AddUndoPoint();  // the toolbar follows through the document's listener
    return true;
}

bool FrameMain::CheckSave() {
    if (!m_document.IsModified()) return true;
    const int answer = wxMessageBox(Tr("The map has been modified. Would you like to save the changes?"),
                                    g_messageboxTitle, wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxYES) return DoSave();
    return answer == wxNO;
}

bool FrameMain::DoNew() {
    if (!CheckSave()) return false;
    return DoNewReset();
}

bool FrameMain::DoNewReset() {
    m_document.Reset(Map(-1, -1, PreferredMapDefaults()));
    m_fileWatch.Forget();
    ShowNewDocument();
    return true;
}

void FrameMain::ShowNewDocument() {
    UpdateStatusName();
    UpdateFrameSize();
    m_drawPanel->CancelSelection(false, false);
    m_drawPanel->SetMode(edit::Tool::Pencil);
    Refresh();
}

bool FrameMain::DoOpen() {
    if (!CheckSave()) return false;
    // The formats' names are their own; the list of all of them is in the
    // user's language.
    wxString types = wxString::FromUTF8(OpenDialogWildcard());
    types.Replace(kAllMapFilesLabel, Tr(kAllMapFilesLabel), false);
    wxFileDialog dialog(this, Tr("Open Map..."), wxEmptyString, GetFileName().GetName(), types,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    return DoOpenRead(wxFileName(dialog.GetPath()));
}

bool FrameMain::DoSave() {
    if (m_document.HasFileName()) return DoSaveWrite(GetFileName());
    return DoSaveAs();
}

bool FrameMain::DoSaveAs() {
    wxFileDialog dialog(this, Tr("Save Map..."), wxEmptyString, GetFileName().GetName(), SaveDialogWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Choosing a type gives the typed name its extension.
    std::vector<std::string> extensions;
    for (int i = 0; i < kSaveDialogTypes; ++i) extensions.push_back(SaveDialogFormat(i)->extension);
    FollowTypeList(dialog, extensions);
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    wxFileName name(dialog.GetPath());
    // A name typed without an extension takes the chosen type's (the
    // native format's when none is chosen); an extension typed decides the
    // format. The dialog asked about overwriting the name as typed, not the
    // one with the added extension, so an existing file of that name is
    // asked about here.
    if (name.GetExt().empty()) {
        const MapFormat* chosen = SaveDialogFormat(dialog.GetFilterIndex());
        name.SetExt((chosen ? *chosen : FormatForMaptype(kMapTypeNative)).extension);
        if (name.FileExists() &&
            wxMessageBox(
                wxString::Format(Tr("The file \"%s\" already exists. Do you want to replace it?"), name.GetFullName()),
                g_messageboxTitle, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) != wxYES)
            return false;
    }
    return DoSaveWrite(name);
}

bool FrameMain::DoOpenRead(wxFileName filename) {
    io::DecodeResult result;
    try {
        result = io::ReadMapFile(std::string(filename.GetFullPath().fn_str()), PreferredMapDefaults());
    } catch (const std::bad_alloc&) {
        // A map that does not fit in memory counts as a failed read; the
        // codec reports everything else as its outcome.
        result = io::DecodeResult();
        result.outcome = io::Outcome::kReadFailed;
    } catch (const std::length_error&) {
        result = io::DecodeResult();
        result.outcome = io::Outcome::kReadFailed;
    }
    if (result.outcome != io::Outcome::kSuccess || !result.map) {
        const io::Outcome outcome = result.outcome == io::Outcome::kSuccess ? io::Outcome::kReadFailed : result.outcome;
        // A file that cannot be opened is named with the system's reason.
        const std::string path(filename.GetFullPath().fn_str());
        ShowFileFailure(Tr(io::MessageFor(outcome)), path,
                        outcome == io::Outcome::kCannotOpen ? io::OpenFailureReason(path) : std::string());
        // A file that could be opened and identified but not read through
        // leaves a fresh map, not a half-read one.
        if (outcome == io::Outcome::kDamaged || outcome == io::Outcome::kReadFailed) DoNewReset();
        return false;
    }
    m_document.Open(std::move(*result.map), std::string(filename.GetFullPath().fn_str()));
    // What killed saves of this map left beside it.
    io::RemoveStaleSaveTemporaries(m_document.GetFileName());
    const bool elsewhere = m_fileWatch.Follow(m_document.GetFileName(), io::OpenMapLockFolder());
    ShowNewDocument();
    RememberRecentMap(filename);
    if (elsewhere) ShowAlsoOpenElsewhere();
    return true;
}

bool FrameMain::DoSaveWrite(wxFileName filename) {
    const std::string path(filename.GetFullPath().fn_str());
    // The questions come in the order the checks find them (tiles before
    // size), and all of them before the file is touched: a save stopped by
    // a question or a refusal leaves an existing file as it was. Another
    // program's changes of the map's own file are asked about first.
    if (!ConfirmSaveOverChanges(path)) return false;
    const std::optional<io::SaveConfirmations> confirmed =
        io::AskSaveQuestions(m_document.GetMap(), io::MaptypeFromFileName(path), [](io::Outcome question) {
            return wxMessageBox(Tr(io::MessageFor(question)), g_messageboxTitle,
                                wxOK | wxCANCEL | wxICON_INFORMATION) == wxOK;
        });
    if (!confirmed) return false;
    if (!WriteOrShowFailure(path, [&] { return io::SaveMapFile(m_document.GetMap(), path, *confirmed); })) return false;
    // Only a file that was written completely makes the document saved.
    m_document.MarkSaved(path);
    m_fileWatch.Follow(path, io::OpenMapLockFolder());
    RememberRecentMap(filename);
    return true;
}

void FrameMain::EvMenuClick_FileNew(wxCommandEvent&) { DoNew(); }
void FrameMain::EvMenuClick_FileOpen(wxCommandEvent&) { DoOpen(); }
void FrameMain::EvMenuClick_FileSave(wxCommandEvent&) { DoSave(); }
void FrameMain::EvMenuClick_FileSaveAs(wxCommandEvent&) { DoSaveAs(); }
void FrameMain::EvMenuClick_FileExit(wxCommandEvent&) { Close(false); }

void FrameMain::EvClose(wxCloseEvent& event) {
    if (event.CanVeto() && !CheckSave()) {
        event.Veto();
        return;
    }
    // The listener may replace itself while it is told.
    if (const std::function<void(bool)> listener = m_closeListener) listener(!event.CanVeto());
    RememberWindowPlace();
    Destroy();
}

void FrameMain::EvMenuClick_EditUndo(wxCommandEvent&) { ShowHistoryStep(&doc::Document::Undo); }

void FrameMain::EvMenuClick_EditRedo(wxCommandEvent&) { ShowHistoryStep(&doc::Document::Redo); }

bool FrameMain::ShowHistoryStep(bool (doc::Document::*step)()) {
    return ShowHistoryStep([this, step] { return (m_document.*step)(); });
}

bool FrameMain::ShowHistoryStep(const std::function<bool()>& step) {
    const wxPoint view = m_drawPanel->GetViewStart();
    if (!step()) return false;
    // The restored map may have another size; the view stays where it was as
    // far as the map allows.
    m_drawPanel->CancelSelection(false, false);
    UpdateFrameSize();
    Refresh();
    RestoreView(view);
    // The step may have given back another name or author.
    UpdateStatusName();
    return true;
}

void FrameMain::EvMenuClick_MapFill(wxCommandEvent& event) {
    // The canvas repaints the filled cells as the document reports them.
    m_document.Fill(doc::FillTile(FillTerrainOfCommand(event.GetId())));
    const char* const names[] = {N_("Fill with Sea"), N_("Fill with Plains"), N_("Fill with Woods"),
                                 N_("Fill with Mountains"), N_("Fill with Roads")};
    const int which = event.GetId() - ID_MapFillSea;
    if (which >= 0 && which < 5) m_document.NameLastStep(names[which]);
}

void FrameMain::EvMenuClick_EditDeleteAllUnits(wxCommandEvent&) {
    m_document.DeleteAllUnits();
    Refresh();
}
