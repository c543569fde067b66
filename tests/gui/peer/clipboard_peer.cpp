// A second editor for the clipboard tests: the real main window in a process
// of its own on the same display.
//
//   bds_clipboard_peer paste ID FILE   pastes with command ID (5033, 10 or
//                                      11) at the top-left visible cell,
//                                      stamps it with Esc and saves FILE.
//                                      Exit code 0 when saved, 3 when there
//                                      was nothing to paste, 4 when the save
//                                      failed.
//   bds_clipboard_peer copy            puts woods and an infantry unit on a
//                                      new map, selects them, copies and
//                                      exits at once (code 0).
//   bds_clipboard_peer serve W H       copies a whole W x H map (woods where
//                                      column + row is even, plains
//                                      elsewhere, an infantry unit at
//                                      (0, 0)), prints "ready" and serves the
//                                      clipboard until it is killed.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

void Command(FrameMain* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void Pump() {
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
}

int Run(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    int code = 2;
    if (verb == "paste" && argc > 3) {
        Command(frame, std::atoi(argv[2]));
        if (!frame->GetCanvas()->HasSelection()) {
            code = 3;
        } else {
            Command(frame, ID_EditCancelSelection);  // Esc stamps the pasted area
            code = frame->DoSaveWrite(wxFileName(wxString::FromUTF8(argv[3]))) ? 0 : 4;
        }
    } else if (verb == "copy") {
        Map map = frame->GetDocument().GetMap();
        map.SetBackground(4, 3, Element(90), true);
        map.SetBackground(5, 3, Element(90), true);
        map.SetForeground(4, 3, Element(500));
        frame->GetDocument().Replace(map);
        frame->GetCanvas()->Select(4, 3, 2, 1);
        Command(frame, wxID_COPY);
        code = 0;
    } else if (verb == "serve" && argc > 3) {
        const int width = std::atoi(argv[2]);
        const int height = std::atoi(argv[3]);
        Map map(width, height);
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < height; ++j) map.SetBackground(i, j, Element((i + j) % 2 == 0 ? 90 : 0), false);
        map.UpdateDraw(0, 0, width, height);
        map.SetForeground(0, 0, Element(500));
        frame->GetDocument().Replace(map);
        Command(frame, wxID_SELECTALL);
        Command(frame, wxID_COPY);
        std::printf("ready\n");
        std::fflush(stdout);
        wxTheApp->MainLoop();  // serves the clipboard until killed
        code = 0;
    }
    frame->GetDocument().SetModified(false);  // no question on closing
    frame->Destroy();
    Pump();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    SetProgramStrings();
    ResetPreferences();
    const int code = Run(argc, argv);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return code;
}
