// Runs the window tests inside an initialised toolkit.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <stdlib.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "GuiTest.h"
#include "app/AppMain.h"
#include "app/MessageIcons.h"
#include "model/Preferences.h"
#include "ui/Globals.h"

void Pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    wxTheApp->ProcessIdle();
}

bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    return window->GetEventHandler()->ProcessEvent(event);
}

// What a window's client area shows on the screen, grabbed from the display
// with ImageMagick's import (the toolkit's screen context keeps stale
// pictures between grabs).
wxImage GrabScreen(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxString base = wxFileName::CreateTempFileName("bdsgrab");
    const wxString path = base + ".png";
    wxRemoveFile(base);
    const wxString command =
        wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s", size.x, size.y, origin.x, origin.y, path);
    if (std::system(command.mb_str()) != 0) return wxImage();
    wxImage image(path, wxBITMAP_TYPE_PNG);
    wxRemoveFile(path);
    return image;
}

void FrameTest::SetUp() {
    ResetPreferences();
    frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
}

void FrameTest::TearDown() {
    if (frame) {
        frame->GetDocument().SetModified(false);  // no question on closing
        frame->Destroy();
        Pump();
    }
}

namespace {

// A failed toolkit assertion (an expected dialog that never came, say) fails
// the running test instead of opening the toolkit's modal assertion dialog,
// which nobody would answer.
void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE() << file.utf8_str() << ":" << line << " in " << func.utf8_str() << ": " << cond.utf8_str() << " "
                  << msg.utf8_str();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // The editor keeps its list of recent maps in the state folder: the tests
    // get one of their own, never the user's. A test that starts this program
    // again as a child (which may be killed) hands its folder down.
    char state[] = "/tmp/bds-gui-stateXXXXXX";
    const char* inherited = std::getenv("BDS_GUI_TEST_STATE");
    if (inherited == nullptr) {
        if (::mkdtemp(state) == nullptr) return 1;
        ::setenv("BDS_GUI_TEST_STATE", state, 1);
    }
    ::setenv("XDG_STATE_HOME", inherited ? inherited : state, 1);
    struct RemoveAtExit {
        const char* folder;
        ~RemoveAtExit() {
            std::error_code ignored;
            if (folder) std::filesystem::remove_all(folder, ignored);
        }
    } removeState{inherited ? nullptr : state};

    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxSetAssertHandler(FailTestOnAssert);
    SetProgramStrings();
    AppMain::RegisterImageHandlers();
    ShowMessageIcons();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
