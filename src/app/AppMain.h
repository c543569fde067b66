#pragma once
// The application object: sets the program-wide strings, loads the
// preferences, registers the image formats and opens the main window.

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/arrstr.h>

class FrameMain;

class AppMain : public wxApp {
public:
    // The catalogs of the user's language are installed before the toolkit
    // starts, so that its own complaints (no display) are in that language.
    bool Initialize(int& count, wxChar** values) override;
    bool OnInit() override;

    // Fills the preference variables from ./BDSMapEditor.ini in the current
    // working directory. A missing file, a ConfigVersion other than 1 and
    // values outside their accepted sets all fall back to defaults. Never
    // creates or changes the file. Always true.
    static bool LoadPreferences();
    // What the last load found wrong with the file (too large to be a
    // preferences file, unreadable), for the status bar; empty when nothing.
    static std::string PreferencesProblem();
    // Shows that in `frame`'s status bar, if there is anything to show.
    static void ShowPreferencesProblem(FrameMain& frame);

    // Opens the map named by the first argument after the program name
    // (args[0]) in `frame`, directly through the reader. False when no map is
    // named or it could not be opened.
    static bool OpenCommandLineMap(FrameMain& frame, const wxArrayString& args);
    // The same from the arguments as the system gave them (bytes); a "--"
    // before the map's name is skipped, so that the name may start with a
    // dash. A file
    // name the toolkit cannot hold as it is (bytes that are no text in the
    // locale's encoding) would be opened, and later saved, under another
    // name: it is reported with the reader's message for a file that cannot
    // be opened instead.
    static bool OpenCommandLineMap(FrameMain& frame, const std::vector<std::string>& rawArgs);

    // The program's arguments as bytes (`raw`) less those the toolkit took
    // for its own options, which `left`, the arguments as text that it
    // left, no longer holds.
    static std::vector<std::string> ArgumentsLeft(const std::vector<std::string>& raw, const wxArrayString& left);
    // The first argument when it is an option the editor does not know (it
    // starts with a dash and is not "--"), of the arguments the toolkit
    // left; else empty.
    static wxString UnknownOption(const wxArrayString& args);

    // Keeps the program's arguments as bytes before the toolkit converts
    // them; OnInit opens the map they name.
    static void KeepRawArguments(int argc, char** argv);

    // Ends the program after the canvas's first paint when the environment
    // asks for it (start-up measurements only).
    static void QuitAfterFirstPaintIfAsked(FrameMain& frame);

    // The five image formats the editor reads and writes, in their order.
    static bool RegisterImageHandlers();
};

wxDECLARE_APP(AppMain);
