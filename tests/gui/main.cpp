// Runs the window tests inside an initialised toolkit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "GuiTest.h"
#include "TempDir.h"
#include "app/AppMain.h"
#include "app/MessageIcons.h"
#include "io/KeyBindings.h"
#include "io/ViewSettings.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

void Pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    wxTheApp->ProcessIdle();
}

bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown) {
    MouseInput input;
    input.left = leftDown;
    return SendMouse(window, type, wxPoint(x, y), input);
}

bool SendMouse(wxWindow* window, wxEventType type, wxPoint at, const MouseInput& input) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = input.left;
    event.SetControlDown(input.ctrl);
    event.SetShiftDown(input.shift);
    event.SetAltDown(input.alt);
    event.m_wheelRotation = input.rotation;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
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

bool ChildRun::Succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

namespace {

void RunChild(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env, bool keepOutput,
              const std::string& log, ChildRun& run) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        ::setenv("G_DEBUG", "fatal-warnings", 1);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 2);
        ::dup2(keepOutput ? out : ::open("/dev/null", O_WRONLY), 1);
        const std::string filterFlag = "--gtest_filter=" + filter;
        ::execl("/proc/self/exe", "bdsgui_tests", filterFlag.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    run.status = status;
    std::ifstream in(log);
    run.printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ChildRun RunTestsInChild(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env,
                         bool keepOutput) {
    TempDir dir("bdschildlog");
    ChildRun run;
    RunChild(filter, env, keepOutput, dir.Str() + "/output", run);
    return run;
}

void FrameTest::SetUp() {
    ResetPreferences();
    // Every window starts with the view of a first start: no zoom, panel or
    // symmetry mode left over from the test before.
    std::remove(io::ViewSettingsFile().c_str());
    // And with the default keys.
    std::remove(io::KeyBindingsFile().c_str());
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
    // The keys the user chose live in the configuration folder: the tests
    // keep theirs in the state folder too.
    ::setenv("XDG_CONFIG_HOME", (std::string(inherited ? inherited : state) + "/config").c_str(), 1);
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
