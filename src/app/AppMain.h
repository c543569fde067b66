#pragma once
// The application object: sets the program-wide strings, loads the
// preferences, registers the image formats and opens the main window.

#include <wx/app.h>

class AppMain : public wxApp {
public:
    bool OnInit() override;

    // Fills the preference variables from ./BDSMapEditor.ini in the current
    // working directory. A missing file, a ConfigVersion other than 1 and
    // values outside their accepted sets all fall back to defaults. Never
    // creates or changes the file. Always true.
    static bool LoadPreferences();

    // The five image formats the editor reads and writes, in their order.
    static bool RegisterImageHandlers();
};

wxDECLARE_APP(AppMain);
