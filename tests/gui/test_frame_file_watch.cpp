// Other programs' changes of the map's file while the editor has it open: a
// file replaced or written over, and a second editor process on the same
// file.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "MessageBoxes.h"
#include "TempDir.h"
#include "io/FileWatch.h"
#include "io/MapFile.h"

namespace {

class FileWatch : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Named("mine"), path));
        ASSERT_TRUE(frame->DoOpenRead(wxFileName(path)));
    }
    static Map Named(const std::string& name) {
        Map map(12, 9);
        map.SetName(name);
        return map;
    }
    std::string NameOnDisk() const {
        io::DecodeResult read = io::ReadMapFile(path);
        return read.map ? read.map->GetName() : "(unreadable)";
    }
    // What the user does: an edit, which leaves unsaved changes.
    void Edit(const std::string& name) {
        EditMap(frame, [&](Map& map) { map.SetName(name); });
        frame->GetDocument().SetModified(true);
    }
    // The window regains the focus; the look at the file comes right after.
    void Activate() {
        wxActivateEvent event(wxEVT_ACTIVATE, true);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        Pump();
    }

    TempDir m_temp{"bdswatch"};
    std::string path = m_temp / "m.bds";
};

// The question before a save over the changed file; Cancel is the default.
class SaveOverQuestion : public wxExpectModal<wxMessageDialog> {
public:
    explicit SaveOverQuestion(int answer) : wxExpectModal<wxMessageDialog>(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ("The map file m.bds was changed by another program since it was opened. Save over it anyway?",
                  dialog->GetMessage());
        const long style = dialog->GetMessageDialogStyle();
        EXPECT_EQ(wxOK | wxCANCEL, style & (wxOK | wxCANCEL | wxYES_NO));
        EXPECT_TRUE(style & wxCANCEL_DEFAULT);
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }
};

// Another program's change seen with unsaved changes: Reload or keep
// editing, which is the default.
class ReloadQuestion : public wxExpectModal<wxMessageDialog> {
public:
    explicit ReloadQuestion(int answer) : wxExpectModal<wxMessageDialog>(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(
            "The map file m.bds was changed by another program since it was opened. Reload it and lose the unsaved "
            "changes, or keep editing?",
            dialog->GetMessage());
        // The toolkit keeps the mnemonics in its own form.
        EXPECT_EQ("_Reload", wxString(dialog->GetYesLabel()));
        EXPECT_EQ("_Keep Editing", wxString(dialog->GetNoLabel()));
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxNO_DEFAULT);
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }
};

}  // namespace

TEST_F(FileWatch, ASaveOverAFileAnotherProgramChangedAsksFirst) {
    struct Case {
        const char* how;
        void (*change)(const std::string& path);
    };
    // clang-format off
    const Case cases[] = {
        // Another editor's save, or a conversion: a new file in its place.
        {"replaced", [](const std::string& p) { ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Named("them"), p)); }},
        // A copy over it: the same file, other bytes of the same length,
        // within the same second.
        {"written over", [](const std::string& p) {
             io::Bytes bytes = ReadFile(p);
             bytes[13 + 4 * 12 * 9 + 4] = 'M';  // the name's first letter
             WriteBytes(p, bytes);
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Named("mine"), path));
        ASSERT_TRUE(frame->DoOpenRead(wxFileName(path)));
        Edit("my work");
        c.change(path);
        const io::Bytes theirs = ReadFile(path);

        // Cancel: nothing is written, the work stays unsaved.
        wxTEST_DIALOG(EXPECT_FALSE(frame->DoSave()), SaveOverQuestion(wxID_CANCEL));
        EXPECT_EQ(theirs, ReadFile(path)) << c.how;
        EXPECT_TRUE(frame->GetDocument().IsModified()) << c.how;
        // Asked already: coming back to the window asks nothing more.
        {
            DialogHook none;
            Activate();
            none.CheckUnmetExpectations();
        }
        EXPECT_EQ("my work", frame->GetDocument().GetMap().GetName()) << c.how;

        // OK: saved over it; the next save is a plain save again.
        wxTEST_DIALOG(EXPECT_TRUE(frame->DoSave()), SaveOverQuestion(wxID_OK));
        EXPECT_EQ("my work", NameOnDisk()) << c.how;
        Edit("more work");
        {
            DialogHook none;
            EXPECT_TRUE(frame->DoSave());
            none.CheckUnmetExpectations();
        }
        EXPECT_EQ("more work", NameOnDisk()) << c.how;
    }
}

TEST_F(FileWatch, BackInTheWindowAMapWithoutChangesIsReadAgain) {
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Named("them"), path));
    {
        DialogHook none;
        Activate();
        none.CheckUnmetExpectations();
    }
    EXPECT_EQ("them", frame->GetDocument().GetMap().GetName());
    EXPECT_FALSE(frame->GetDocument().IsModified());
    EXPECT_EQ(path, frame->GetDocument().GetFileName());
    EXPECT_EQ("The map file m.bds was changed by another program and has been read again.",
              frame->GetStatusBar()->GetStatusText(0));
    EXPECT_FALSE(frame->CheckFileChanged()) << "nothing new since";

    // A file left unreadable replaces nothing and is said once.
    WriteText(path, "BDSMap001");
    {
        DialogHook none;
        EXPECT_TRUE(frame->CheckFileChanged());
        none.CheckUnmetExpectations();
    }
    EXPECT_EQ("them", frame->GetDocument().GetMap().GetName());
    EXPECT_EQ("The map file m.bds was changed by another program and cannot be read.",
              frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(FileWatch, WithUnsavedChangesTheChangeIsToldOnce) {
    Edit("my work");
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Named("them"), path));
    wxTEST_DIALOG(Activate(), ReloadQuestion(wxID_NO));
    EXPECT_EQ("my work", frame->GetDocument().GetMap().GetName());
    EXPECT_TRUE(frame->GetDocument().IsModified());
    {
        DialogHook none;
        Activate();
        Activate();
        none.CheckUnmetExpectations();
    }
    // A further change is news again; Reload gives up the unsaved work.
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Named("them again, longer"), path));
    wxTEST_DIALOG(Activate(), ReloadQuestion(wxID_YES));
    EXPECT_EQ("them again, longer", frame->GetDocument().GetMap().GetName());
    EXPECT_FALSE(frame->GetDocument().IsModified());
    EXPECT_FALSE(frame->GetDocument().CanUndo());
}

// Two editor processes on one file: the second one to open it says so.
TEST_F(FileWatch, ASecondEditorOnTheSameMapSaysSo) {
    // Both editors keep their locks in a state folder of this test's own.
    TempDir state("bdswatchstate");
    ScopedEnvironment keep({"XDG_STATE_HOME"});
    ::setenv("XDG_STATE_HOME", state.Str().c_str(), 1);
    frame->DoNewReset();
    const std::string locks = io::OpenMapLockFolder();

    const pid_t other = ::fork();
    if (other == 0) {
        if (::chdir(m_temp.Str().c_str()) != 0) ::_exit(126);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(BDS_EDITOR_PROGRAM, "bdsmapeditor", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(other, 0);
    // The other editor has the map open once its lock is there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool locked = false;
    while (!locked && std::chrono::steady_clock::now() < end) {
        std::error_code ignored;
        locked = !std::filesystem::is_empty(locks, ignored) && !ignored;
        if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(locked) << "the other editor never opened the map";

    wxTEST_DIALOG(EXPECT_TRUE(frame->DoOpenRead(wxFileName(path))),
                  Told("This map is also open in another editor window."));
    // Said once, not again on a save or on coming back to the window.
    {
        DialogHook none;
        Edit("mine");
        EXPECT_TRUE(frame->DoSave());
        Activate();
        none.CheckUnmetExpectations();
    }
    ::kill(other, SIGTERM);
    int status = 0;
    ::waitpid(other, &status, 0);

    // Alone again: nothing to say.
    frame->DoNewReset();
    {
        DialogHook none;
        EXPECT_TRUE(frame->DoOpenRead(wxFileName(path)));
        none.CheckUnmetExpectations();
    }
    frame->DoNewReset();
    std::error_code ignored;
    EXPECT_TRUE(std::filesystem::is_empty(locks, ignored)) << "the last editor removes the lock";
}
