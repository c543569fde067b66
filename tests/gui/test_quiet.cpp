// The toolkit prints nothing while the editor's windows open: every window
// and dialog is opened in a child process in which any toolkit warning or
// critical message ends the process (G_DEBUG=fatal-warnings).

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/notebook.h>

#include "GuiTest.h"
#include "TempDir.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPreferences.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/DialogStatus.h"
#include "model/Preferences.h"
#include "ui/Ids.h"

namespace {

// Shows `window`, lets the toolkit lay it out and draw it, and closes it.
void ShowAndClose(wxWindow* window) {
    window->Show();
    for (int i = 0; i < 4; ++i) Pump();
    window->Destroy();
    Pump();
}

}  // namespace

// Runs only as the child of the test below.
TEST(QuietChild, OpensEveryWindow) {
    if (std::getenv("BDS_QUIET_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of QuietToolkit";
    ResetPreferences();
    TempDir work("bdsquiet");
    ScopedWorkingDirectory inside(work.Str());
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();

    // A map larger than the screen, with the overview, then a small one.
    for (const int side : {2000, 40}) {
        frame->GetDocument().Replace(Map(side, side));
        frame->UpdateFrameSize();
        Pump();
        frame->ShowOverview(true);
        Pump();
    }
    frame->ShowOverview(false);

    Map map(30, 20);
    map.SetName("Harbour");
    map.SetDescription("Two islands\nand a strait.");
    ShowAndClose(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
    ShowAndClose(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition));
    ShowAndClose(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    ShowAndClose(new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition));
    // The palette's pages, each shown once.
    for (int page = 0; page < 3; ++page) {
        frame->GetNotebook()->SetSelection(static_cast<size_t>(page));
        Pump();
    }
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    Pump();
}

TEST(QuietToolkit, EveryWindowOpensWithoutAWarning) {
    TempDir dir("bdsquietlog");
    const std::string log = dir.Str() + "/stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("BDS_QUIET_CHILD", "1", 1);
        ::setenv("G_DEBUG", "fatal-warnings", 1);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl("/proc/self/exe", "bdsgui_tests", "--gtest_filter=QuietChild.*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    std::ifstream in(log);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child ended with status " << status << " after printing:\n"
        << printed;
    EXPECT_EQ(std::string::npos, printed.find("Gtk-")) << printed;
    EXPECT_EQ(std::string::npos, printed.find("GLib")) << printed;
}
