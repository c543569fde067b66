#include "app/AppMain.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "app/FrameMain.h"
#include "app/MessageIcons.h"
#include "app/Recovery.h"
#include "app/ToolbarStyle.h"
#include "app/Translations.h"
#include "canvas/DrawPanel.h"
#include "dialogs/PreferencesFile.h"
#include "io/Messages.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

namespace {

std::vector<std::string>& RawArguments() {
    static std::vector<std::string> args;
    return args;
}

Phrase& PreferencesNote() {
    static Phrase note;
    return note;
}

}  // namespace

void AppMain::KeepRawArguments(int argc, char** argv) { RawArguments().assign(argv, argv + argc); }

bool AppMain::Initialize(int& count, wxChar** values) {
    InstallTranslations();
    return wxApp::Initialize(count, values);
}

std::vector<std::string> AppMain::ArgumentsLeft(const std::vector<std::string>& raw, const wxArrayString& left) {
    if (raw.empty()) return raw;
    std::vector<std::string> kept{raw.front()};
    std::size_t next = 1;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        // One that is no text in the locale's encoding the toolkit dropped
        // before it looked for its options: it is the user's.
        const wxWCharBuffer text = wxConvLocal.cMB2WC(raw[i].c_str());
        if (text.data() == nullptr) {
            kept.push_back(raw[i]);
        } else if (next < left.size() && wxString(text) == left[next]) {
            kept.push_back(raw[i]);
            ++next;
        }
        // Else the toolkit took it (--display and its value, ...).
    }
    return kept;
}

wxString AppMain::UnknownOption(const wxArrayString& args) {
    // The toolkit has taken its own options (--display and the like).
    if (args.size() < 2 || !args[1].StartsWith("-") || args[1] == "--") return wxString();
    return args[1];
}

bool AppMain::OnInit() {
    // An option the editor does not know ends it, with a word on the
    // terminal, before any window opens.
    const wxString unknown = UnknownOption(argv.GetArguments());
    if (!unknown.empty()) {
        const wxString message =
            wxString::Format(Tr("unknown option \"%s\"; name a map whose name starts with a dash after \"--\" (see "
                                "bdsmapeditor --help)"),
                             unknown);
        std::fprintf(stderr, "bdsmapeditor: %s\n", message.utf8_str().data());
        return false;
    }
    SetProgramStrings();
    LoadPreferences();
    RegisterImageHandlers();
    ShowMessageIcons();
    DropHiddenToolbarRadioMarks();

    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    QuitAfterFirstPaintIfAsked(*frame);
    SetTopWindow(frame);
    // The map is opened before the window is first shown, so that the window
    // appears once at the map's size and is painted once.
    if (!RawArguments().empty())
        OpenCommandLineMap(*frame, ArgumentsLeft(RawArguments(), argv.GetArguments()));
    else
        OpenCommandLineMap(*frame, argv.GetArguments());
    frame->ShowKeysProblem();
    ShowPreferencesProblem(*frame);
    frame->Show(true);
    // Where the user left the window, kept on the screen.
    frame->RestoreWindowPlace();
    // Copies of unsaved changes: those a crashed editor left are offered,
    // and this editor's own are kept from now on.
    RecoverySession::Start(frame, recovery::DefaultDirectory())->OfferOrphans();
    return true;
}

bool AppMain::OpenCommandLineMap(FrameMain& frame, const wxArrayString& args) {
    // A map named on the command line is opened at once, without the
    // unsaved-changes question or a file dialog; further arguments are
    // ignored. The reader reports a file it cannot open in its own words.
    if (args.size() < 2) return false;
    return frame.DoOpenRead(wxFileName(args[1]));
}

bool AppMain::OpenCommandLineMap(FrameMain& frame, const std::vector<std::string>& rawArgs) {
    // "--" before the map lets its name start with a dash.
    const std::size_t first = rawArgs.size() > 1 && rawArgs[1] == "--" ? 2 : 1;
    if (rawArgs.size() <= first) return false;
    const std::string& raw = rawArgs[first];
    const wxString name(raw.c_str(), *wxConvFileName);
    const wxCharBuffer back = name.fn_str();
    if (back.data() == nullptr || raw != back.data()) {
        wxMessageBox(Tr(io::kMessageCannotOpen), g_messageboxTitle, wxOK | wxICON_ERROR);
        return false;
    }
    return frame.DoOpenRead(wxFileName(name));
}

void AppMain::QuitAfterFirstPaintIfAsked(FrameMain& frame) {
    // For the start-up measurement (bench/startup_times.py): with
    // BDS_QUIT_AFTER_FIRST_PAINT set, the program ends as soon as the canvas
    // has painted for the first time, without any question.
    if (!std::getenv("BDS_QUIT_AFTER_FIRST_PAINT")) return;
    frame.GetCanvas()->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
        event.Skip();
        wxTheApp->CallAfter([] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    });
}

bool AppMain::LoadPreferences() {
    StorePreferences(ReadPreferencesFile(&PreferencesNote()));
    return true;
}

std::string AppMain::PreferencesProblem() { return PreferencesNote().English(); }

void AppMain::ShowPreferencesProblem(FrameMain& frame) {
    if (!PreferencesNote().empty()) frame.SetStatusText(Tr(PreferencesNote()), 0);
}

bool AppMain::RegisterImageHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    return true;
}
