// The Screenshot command of the main window: the save dialog with its type
// list, the size each list entry asks for, the format each extension asks
// for, the error boxes, the progress dialog's Cancel, and pictures that are
// byte for byte the ones bdsmap writes. Real files in a temporary folder,
// read back with the toolkit's own image decoders; every dialog is answered
// by the modal dialog test hook.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "MessageBoxes.h"
#include "TempDir.h"
#include "app/Recovery.h"
#include "app/ScreenshotProgress.h"
#include "io/MapFile.h"
#include "render/Compositor.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

const char kTypes[] =
    "Portable Network Graphics (*.png)|*.png|Half-Sized PNG (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|"
    "Joint Photographic Experts Group (*.jpg)|*.jpg|X PixMap (*.xpm)|*.xpm|"
    "Miniature-Sized Windows Icon (*.ico)|*.ico";

// The screenshot's save dialog: checks title, type list, flags, parent and
// proposed name, then picks `path` under the list entry `filter`, or
// cancels when `path` is empty.
class ShotDialog : public wxExpectModalBase<wxFileDialog, ShotDialog> {
public:
    ShotDialog(wxWindow* parent, const wxString& proposed, const wxString& path, int filter)
        : m_parent(parent), m_proposed(proposed), m_path(path), m_filter(filter) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ("Save Screenshot...", dialog->GetMessage());
        EXPECT_EQ(kTypes, dialog->GetWildcard());
        const long flags = dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        EXPECT_EQ(wxFD_SAVE | wxFD_OVERWRITE_PROMPT, flags);
        EXPECT_EQ(m_parent, dialog->GetParent());
        EXPECT_EQ(m_proposed, dialog->wxFileDialogBase::GetFilename());
        EXPECT_EQ("", dialog->wxFileDialogBase::GetDirectory());
        if (m_path.empty()) return wxID_CANCEL;
        dialog->SetFilterIndex(m_filter);
        dialog->SetPath(m_path);
        for (int i = 0; i < 200 && (dialog->GetPath() != m_path || dialog->GetFilterIndex() != m_filter); ++i) {
            if (dialog->GetFilterIndex() != m_filter) dialog->SetFilterIndex(m_filter);
            if (dialog->GetPath() != m_path) dialog->SetPath(m_path);
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        EXPECT_EQ(m_path, dialog->GetPath());
        EXPECT_EQ(m_filter, dialog->GetFilterIndex());
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "screenshot dialog"; }

private:
    wxWindow* m_parent;
    wxString m_proposed;
    wxString m_path;
    int m_filter;
};

// A map with shores, roads, woods, mountains (tall) and units.
Map Sample(int w, int h) {
    Map map(w, h);
    Grid back = map.GetBackground();
    Grid units = map.GetForeground();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int code = ((x / 3 + y / 2) % 3 == 0) ? 60 : 0;
            if (code == 0 && x % 4 == 1) code = 1;
            if (code == 0 && (x + y) % 5 == 0) code = 150;
            if (code == 0 && (x * 3 + y) % 7 == 0) code = 90;
            back.At(x, y) = Element(code);
            if ((x + y) % 4 == 0 && code != 60) units.At(x, y) = Element(500 + 40 * (x % 5));
        }
    map.SetBackground(back);
    map.SetForeground(units);
    map.SetTileset(2);
    return map;
}

class Screenshots : public FrameTest {
protected:
    void TearDown() override {
        g_screenshotProgressDelay = 0.5;
        FrameTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir m_temp{"bdsshot"};
    fs::path dir = m_temp.Path();
};

// The format a file holds, from its first bytes.
std::string FormatOf(const std::string& bytes) {
    if (bytes.rfind("\x89PNG", 0) == 0) return "png";
    if (bytes.rfind("BM", 0) == 0) return "bmp";
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "jpg";
    if (bytes.rfind("/* XPM */", 0) == 0) return "xpm";
    if (bytes.rfind(std::string("\0\0\1\0", 4), 0) == 0) return "ico";
    return "unknown";
}

}  // namespace

TEST_F(Screenshots, EveryListEntryAndExtensionGivesItsSizeAndFormat) {
    struct Case {
        int cellsW, cellsH;
        int filter;
        const char* name;
        int w, h;
        const char* format;
    };
    // clang-format off
    const Case cases[] = {
        {30, 20, 0, "shot.png", 480, 320, "png"},
        {30, 20, 1, "half.png", 240, 160, "png"},
        {30, 20, 2, "SHOT.BMP", 480, 320, "bmp"},
        {30, 20, 3, "shot.Jpg", 480, 320, "jpg"},
        {30, 20, 4, "shot.xPm", 480, 320, "xpm"},
        {30, 20, 5, "mini.ico", 190, 127, "ico"},
        {40, 10, 5, "wide.ico", 255, 63, "ico"},
        {1, 1, 5, "one.ico", 127, 127, "ico"},
        // The entry decides the size, the extension the format.
        {30, 20, 5, "mini.png", 190, 127, "png"},
        {30, 20, 1, "half.bmp", 240, 160, "bmp"},
        {30, 20, 0, "shot.jpeg", 480, 320, "png"},
        {30, 20, 0, "noext", 480, 320, "png"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->GetDocument().Replace(Sample(c.cellsW, c.cellsH));
        const std::string path = Path(c.name);
        wxTEST_DIALOG(EXPECT_TRUE(frame->DoScreenshot()), ShotDialog(frame, "", path, c.filter));
        const std::string bytes = ReadText(path);
        EXPECT_EQ(c.format, FormatOf(bytes));
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(wxString(path), wxBITMAP_TYPE_ANY));
        ASSERT_EQ(c.w, picture.GetWidth());
        ASSERT_EQ(c.h, picture.GetHeight());
        if (std::string(c.format) == "jpg") continue;  // lossy
        const render::Image expected = render::ScaleNearest(render::RenderMap(frame->GetDocument().GetMap()), c.w, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const std::uint32_t p = expected.At(x, y);
                if (picture.GetRed(x, y) != ((p >> 16) & 0xFF) || picture.GetGreen(x, y) != ((p >> 8) & 0xFF) ||
                    picture.GetBlue(x, y) != (p & 0xFF))
                    ++wrong;
            }
        EXPECT_EQ(0, wrong) << "pixels unlike the compositor's picture";
    }
    EXPECT_FALSE(fs::exists(Path("noext.png"))) << "no extension is added";
}

TEST_F(Screenshots, TheDialogProposesTheMapFilesNameAndCancelWritesNothing) {
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoScreenshot()), ShotDialog(frame, "", "", 0));
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Sample(6, 4), Path("cove.bds")));
    ASSERT_TRUE(frame->DoOpenRead(wxFileName(Path("cove.bds"))));
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoScreenshot()), ShotDialog(frame, "cove", "", 0));
    EXPECT_EQ(std::vector<std::string>{"cove.bds"}, Entries());
}

TEST_F(Screenshots, FailuresShowTheirErrorBoxAndKeepTheOldFile) {
    frame->GetDocument().Replace(Sample(30, 20));
    WriteText(Path("old.ico"), "old icon");
    // A full-size picture is too large for an icon: refused before any work.
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoScreenshotWrite(wxFileName(Path("old.ico")), 1)),
                  ErrorBox("An icon file holds at most 255 x 127 pixels, and this picture is 480 x 320 pixels. "
                           "Choose the miniature icon size, or save the picture as PNG."));
    EXPECT_TRUE(ReadText(Path("old.ico")) == "old icon");
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoScreenshotWrite(wxFileName(Path("missing/shot.png")), 1)),
                  ErrorBox("Failed to open the selected file."));
    EXPECT_EQ(std::vector<std::string>{"old.ico"}, Entries());
}

TEST_F(Screenshots, CancelInTheProgressDialogLeavesTheOldFile) {
    frame->GetDocument().Replace(Sample(600, 600));  // a second or more of work
    WriteText(Path("shot.png"), "old picture");
    g_screenshotProgressDelay = 0;  // the dialog shows at once
    // Once the progress dialog is up, press its Cancel button. A timer
    // fires while the dialog refreshes itself during the work.
    class Presser : public wxTimer {
    public:
        bool pressed = false;
        void Notify() override {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* progress = dynamic_cast<wxProgressDialog*>(window); progress && !pressed) {
                    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                    click.SetEventObject(progress);
                    progress->GetEventHandler()->ProcessEvent(click);
                    pressed = true;
                }
            }
        }
    } presser;
    presser.Start(10);
    {
        DialogHook hook;  // no message box for a cancelled screenshot
        EXPECT_FALSE(frame->DoScreenshotWrite(wxFileName(Path("shot.png")), 1));
        hook.CheckUnmetExpectations();
    }
    presser.Stop();
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(ReadText(Path("shot.png")) == "old picture");
    EXPECT_EQ(std::vector<std::string>{"shot.png"}, Entries());
    Pump();
}

#ifdef BDSMAP_PROGRAM
TEST_F(Screenshots, TheEditorAndBdsmapWriteTheSameBytes) {
    const Map map = Sample(37, 23);
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(map, Path("map.bds")));
    ASSERT_TRUE(frame->DoOpenRead(wxFileName(Path("map.bds"))));
    struct Case {
        int divisor;
        const char* flag;
        const char* ext;
    };
    for (const Case& c : {Case{1, nullptr, "png"}, Case{2, "--half", "png"}, Case{-1, "--icon", "png"},
                          Case{1, nullptr, "bmp"}, Case{-1, "--icon", "ico"}, Case{1, nullptr, "xpm"}}) {
        const std::string tool = Path(std::string("tool.") + c.ext), editor = Path(std::string("editor.") + c.ext);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string in = Path("map.bds");
            if (c.flag)
                ::execl(BDSMAP_PROGRAM, BDSMAP_PROGRAM, "render", in.c_str(), tool.c_str(), c.flag, "--quiet", nullptr);
            else
                ::execl(BDSMAP_PROGRAM, BDSMAP_PROGRAM, "render", in.c_str(), tool.c_str(), "--quiet", nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.ext << " " << c.divisor;
        ASSERT_TRUE(frame->DoScreenshotWrite(wxFileName(editor), c.divisor));
        const std::string a = ReadText(tool), b = ReadText(editor);
        EXPECT_FALSE(a.empty());
        // The XPM names its array after the file; all else is the same.
        if (std::string(c.ext) == "xpm")
            EXPECT_EQ(a.substr(a.find("[]")), b.substr(b.find("[]")));
        else
            EXPECT_TRUE(a == b) << c.ext << " divisor " << c.divisor;
    }
}
#endif

// ---------------------------------------------------------------------------
// A screenshot stopped by a signal that ends the editor: a real window in a
// child process of this test program.

// Runs only as the child of the test below: writes a large screenshot into
// the folder BDS_SHOT_CHILD, with the editor's signal handling in place.
TEST(ScreenshotChild, WritesUntilTheSignalComes) {
    const char* folder = std::getenv("BDS_SHOT_CHILD");
    if (folder == nullptr) GTEST_SKIP() << "runs as a child of the screenshot tests";
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    RecoverySession::Start(frame, std::string(folder) + "/recovery");
    frame->GetDocument().Replace(Sample(2000, 2000));
    g_screenshotProgressDelay = 0;
    frame->DoScreenshotWrite(wxFileName(std::string(folder) + "/shot.png"), 1);
    ADD_FAILURE() << "the screenshot was not stopped";
    frame->Destroy();
}

TEST(ScreenshotSignals, ATerminationSignalTakesTheTemporaryFileAlong) {
    TempDir folder{"bdsshotsignal"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("BDS_SHOT_CHILD", folder.Str().c_str(), 1);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl("/proc/self/exe", "bdsgui_tests", "--gtest_filter=ScreenshotChild.*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    auto temporaries = [&] {
        std::vector<std::string> found;
        for (const std::string& name : folder.Entries())
            if (name.rfind(".shot.png.tmp", 0) == 0) found.push_back(name);
        return found;
    };
    // The signal comes once the picture is being written.
    bool writing = false;
    for (int i = 0; i < 1200 && !writing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        writing = !temporaries().empty();
    }
    if (!writing) ::kill(child, SIGKILL);
    ASSERT_TRUE(writing) << "the child never started its screenshot";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the editor ended by itself";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(fs::exists(folder / "shot.png")) << "the screenshot was complete before the signal";
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}
