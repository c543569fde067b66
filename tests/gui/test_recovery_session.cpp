// Recovery copies in the editor: written while a map has unsaved changes,
// removed when saved or discarded, offered at the next start when an editor
// ended without removing its copy. The last tests start a real editor
// window in a child process, kill it, and recover what it drew.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/testing.h>

#include "EditorProcess.h"
#include "GuiTest.h"
#include "MapFixture.h"
#include "RecoveryCopies.h"
#include "TempDir.h"
#include "app/Recovery.h"
#include "app/RecoveryChoices.h"
#include "canvas/DrawPanel.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryStore.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// Answers the recovery question, checking that it names the map.
class RecoveryQuestion : public wxExpectModalBase<wxMessageDialog, RecoveryQuestion> {
public:
    RecoveryQuestion(const wxString& names, int answer) : m_names(names), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_NE(dialog->GetMessage().Find(m_names), wxNOT_FOUND) << dialog->GetMessage().utf8_str();
        EXPECT_NE(dialog->GetMessage().Find("(copy written "), wxNOT_FOUND);
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        return m_answer;
    }
    wxString GetDefaultDescription() const override { return "the recovery question"; }

private:
    wxString m_names;
    int m_answer;
};

class ErrorBox : public wxExpectModalBase<wxMessageDialog, ErrorBox> {
public:
    explicit ErrorBox(const wxString& part) : m_part(part) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_NE(dialog->GetMessage().Find(m_part), wxNOT_FOUND) << dialog->GetMessage().utf8_str();
        EXPECT_EQ(wxICON_ERROR, dialog->GetMessageDialogStyle() & wxICON_MASK);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "an error box"; }

private:
    wxString m_part;
};

class WarningBox : public wxExpectModalBase<wxMessageDialog, WarningBox> {
public:
    explicit WarningBox(std::vector<wxString> parts) : m_parts(std::move(parts)) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        for (const wxString& part : m_parts)
            EXPECT_NE(dialog->GetMessage().Find(part), wxNOT_FOUND) << dialog->GetMessage().utf8_str();
        EXPECT_EQ(wxICON_WARNING, dialog->GetMessageDialogStyle() & wxICON_MASK);
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "a warning box"; }

private:
    std::vector<wxString> m_parts;
};

// A copy left by an editor that is gone: its slot was released without
// removing the copy.
std::string LeaveOrphan(const std::string& dir, const Map& map, const std::string& fileName) {
    auto slot = recovery::Slot::Open(dir);
    const std::string copy = slot->CopyPath();
    if (io::WriteFileSafely(copy, recovery::EncodeRecovery(map, fileName, 1765800000)) != io::Outcome::kSuccess)
        ADD_FAILURE() << "could not write " << copy;
    return copy;
}

class Recovery : public FrameTest {
protected:
    // Draws on the canvas with the pencil as a user would: a short stroke.
    void Draw(int row) {
        DrawPanel* canvas = frame->GetCanvas();
        canvas->SetMode(edit::Tool::Pencil);
        SendMouse(canvas, wxEVT_LEFT_DOWN, 8, 16 * row + 8, true);
        SendMouse(canvas, wxEVT_MOTION, 40, 16 * row + 8, true);
        SendMouse(canvas, wxEVT_LEFT_UP, 40, 16 * row + 8, false);
    }

    // Lets the keeper see the change and write after the quiet time.
    void LetCopyBeWritten(RecoverySession* session) {
        session->Tick(m_now += 1000);
        session->Tick(m_now += recovery::Keeper::kQuietMs);
        session->GetKeeper().Wait();
    }

    TempDir m_temp{"bdsrecover"};
    std::string dir = m_temp.Str();
    std::int64_t m_now = 0;
};

}  // namespace

TEST_F(Recovery, CopyFollowsUnsavedChangesAndGoesWithASave) {
    RecoverySession* session = RecoverySession::Start(frame, dir);
    const std::string copy = session->GetKeeper().CopyPath();
    frame->GetDocument().AddUndoPoint();
    frame->GetDocument().PlaceTile(1, 1, Element(90));
    ASSERT_TRUE(frame->GetDocument().IsModified());
    LetCopyBeWritten(session);
    ASSERT_TRUE(fs::exists(copy));

    // A failed save keeps the copy.
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveWrite(wxFileName(dir + "/no/such/folder/map.bds"))),
                  ErrorBox(io::kMessageCannotOpen));
    LetCopyBeWritten(session);
    EXPECT_TRUE(fs::exists(copy));
    // A save removes it.
    EXPECT_TRUE(frame->DoSaveWrite(wxFileName(dir + "/map.bds")));
    session->Tick(m_now += 1000);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(Recovery, NormalCloseRemovesTheCopyAndAForcedCloseKeepsIt) {
    for (bool canVeto : {true, false}) {
        if (!frame) {
            FrameTest::SetUp();
        }
        RecoverySession* session = RecoverySession::Start(frame, dir);
        const std::string copy = session->GetKeeper().CopyPath();
        Draw(1);
        LetCopyBeWritten(session);
        ASSERT_TRUE(fs::exists(copy));
        if (canVeto) {
            // The user answers No: the changes are discarded, so is the copy.
            wxTEST_DIALOG(frame->Close(false), wxExpectModal<wxMessageDialog>(wxID_NO));
            Pump();
            EXPECT_FALSE(fs::exists(copy));
        } else {
            // A close nobody can refuse (the session ends): the copy stays.
            Draw(2);
            frame->Close(true);
            Pump();
            EXPECT_TRUE(fs::exists(copy));
            const recovery::DecodedRecovery kept = recovery::DecodeRecovery(ReadFile(copy));
            ASSERT_TRUE(kept.recovered);
            EXPECT_EQ(recovery::FindOrphans(dir).size(), 1u);
        }
        frame = nullptr;
    }
}

TEST_F(Recovery, StartOffersOrphansAndRecoverRestoresTheMapExactly) {
    Map drawn(14, 9);
    drawn.SetBackground(2, 3, Element(1), true);
    drawn.SetBackground(3, 3, Element(1), true);
    drawn.SetForeground(5, 5, Element(500));
    drawn.SetBackgroundDraw(7, 7, Element(61));  // a drawn code no derivation gives
    drawn.SetName("Bay\x01 caf\xE9");
    drawn.SetDescription("two\nlines");
    drawn.SetTileset(2);
    const std::string copy = LeaveOrphan(dir, drawn, dir + "/bay.bds");
    RecoverySession* session = RecoverySession::Start(frame, dir);

    bool recovered = false;
    wxTEST_DIALOG(recovered = session->OfferOrphans(), RecoveryQuestion("bay.bds", wxID_YES));
    EXPECT_TRUE(recovered);
    const doc::Document& document = frame->GetDocument();
    fixture::ExpectSameMapAndTexts(drawn, document.GetMap());
    EXPECT_TRUE(document.IsModified()) << "a recovered map has unsaved changes";
    EXPECT_EQ(document.GetFileName(), dir + "/bay.bds") << "Save writes it where it belongs";
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(session->GetKeeper().CopyPath())) << "the copy is this editor's now";
    EXPECT_FALSE(document.CanUndo());

    // Save writes it to its own file and the copy goes.
    EXPECT_TRUE(frame->DoSave());
    session->Tick(1000);
    EXPECT_FALSE(fs::exists(session->GetKeeper().CopyPath()));
    // The native file holds background, units and texts (the drawn grid is
    // derived again on reading).
    const Map saved = *io::ReadMapFile(dir + "/bay.bds").map;
    EXPECT_TRUE(saved.GetBackground() == drawn.GetBackground());
    EXPECT_TRUE(saved.GetForeground() == drawn.GetForeground());
    EXPECT_EQ(saved.GetName(), drawn.GetName());
}

TEST_F(Recovery, DiscardRemovesLaterKeepsAndUntitledMapsAreNamedSo) {
    Map untitled(5, 5);
    const std::string discarded = LeaveOrphan(dir, untitled, "");
    RecoverySession* session = RecoverySession::Start(frame, dir);
    wxTEST_DIALOG(EXPECT_FALSE(session->OfferOrphans()), RecoveryQuestion("[untitled]", wxID_NO));
    EXPECT_FALSE(fs::exists(discarded));

    const std::string kept = LeaveOrphan(dir, untitled, dir + "/later.bds");
    wxTEST_DIALOG(EXPECT_FALSE(session->OfferOrphans()), RecoveryQuestion("later.bds", wxID_CANCEL));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(recovery::FindOrphans(dir).size(), 1u) << "offered again next time";
}

TEST_F(Recovery, DamagedCopyIsReportedAndSetAside) {
    const std::string copy = LeaveOrphan(dir, Map(9, 9), "");
    io::Bytes cut = ReadFile(copy);
    cut.resize(cut.size() - 3);
    ASSERT_EQ(io::WriteFileSafely(copy, cut), io::Outcome::kSuccess);
    RecoverySession* session = RecoverySession::Start(frame, dir);
    wxTEST_DIALOG(EXPECT_FALSE(session->OfferOrphans()), ErrorBox("could not be read"));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/damaged"), fs::directory_iterator()), 1);
    EXPECT_TRUE(recovery::FindOrphans(dir).empty());
}

// A copy is read through, its checksum checked, before it is offered: one
// damaged past its start (header and file name sound) is never asked about.
TEST_F(Recovery, ACopyDamagedPastItsStartIsSetAsideWithoutAQuestion) {
    Map drawn(40, 30);
    drawn.SetBackground(2, 3, Element(1), true);
    const std::string copy = LeaveOrphan(dir, drawn, dir + "/late.bds");
    io::Bytes bytes = ReadFile(copy);
    // Damage late in the compressed cells, where the header and the file name
    // stay sound. Where the stream's last bits fall depends on the file name
    // (the temporary folder's), and a flip of bits no reader uses is no
    // damage: the first flip from the end that breaks the copy is taken.
    for (std::size_t at = bytes.size() - 6; at > recovery::kHeaderSize; --at) {
        bytes[at] ^= 0x41;
        if (!recovery::DecodeRecovery(bytes).recovered) break;
        bytes[at] ^= 0x41;
    }
    ASSERT_EQ(io::WriteFileSafely(copy, bytes), io::Outcome::kSuccess);
    RecoverySession* session = RecoverySession::Start(frame, dir);
    const Map before = frame->GetDocument().GetMap();
    bool recovered = true;
    wxTEST_DIALOG(recovered = session->OfferOrphans(), ErrorBox("could not be read"));
    EXPECT_FALSE(recovered);
    fixture::ExpectSameMapAndTexts(before, frame->GetDocument().GetMap());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/damaged"), fs::directory_iterator()), 1);
}

namespace {

// Lock files in the folder but this editor's own.
std::vector<std::string> ForeignLocks(const std::string& dir, const std::string& ownCopy) {
    const std::string own = fs::path(ownCopy).stem().string() + ".lock";
    std::vector<std::string> locks;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".lock" && name != own) locks.push_back(name);
    }
    return locks;
}

// Answers the question about many copies in the real dialog: shows it,
// checks its rows, clicks the buttons `clicks` names (row, choice) and
// presses OK.
class ManyCopiesQuestion : public wxExpectModalBase<RecoveryChoices, ManyCopiesQuestion> {
public:
    using Clicks = std::vector<std::pair<std::size_t, RecoveryChoices::Choice>>;
    ManyCopiesQuestion(std::vector<wxString> names, Clicks clicks, std::string shot = {})
        : m_names(std::move(names)), m_clicks(std::move(clicks)), m_shot(std::move(shot)) {}

protected:
    int OnInvoked(RecoveryChoices* dialog) const override {
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        EXPECT_EQ(m_names.size(), dialog->RowCount());
        dialog->Show();
        Pump();
        // Each row shows its map, its size and when it was written.
        std::vector<wxString> texts;
        for (wxWindow* child : dialog->GetChildren())
            for (wxWindow* inner : child->GetChildren()) texts.push_back(inner->GetLabel());
        for (const wxString& name : m_names)
            EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name.utf8_str();
        EXPECT_NE(std::find(texts.begin(), texts.end(), wxString::FromUTF8("7 \xC3\x97 5")), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Copy written"), texts.end());
        for (const auto& [row, choice] : m_clicks) {
            wxRadioButton* button = dialog->Button(row, choice);
            EXPECT_TRUE(button->IsShownOnScreen());
            button->SetValue(true);
            wxCommandEvent click(wxEVT_RADIOBUTTON, button->GetId());
            click.SetEventObject(button);
            click.SetInt(1);
            button->GetEventHandler()->ProcessEvent(click);
            Pump();
        }
        if (!m_shot.empty()) SaveScreenshot(m_shot);
        dialog->Hide();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "the question about many copies"; }

private:
    static void SaveScreenshot(const std::string& path) {
        wxScreenDC screen;
        const wxSize size = screen.GetSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        memory.SelectObject(wxNullBitmap);
        bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
    }
    std::vector<wxString> m_names;
    Clicks m_clicks;
    std::string m_shot;
};

}  // namespace

// Thirteen editors ended and left their copies, one of them damaged past
// its start: one question lists the twelve sound ones, the damaged one is
// put aside before it, and whatever is chosen no lock file stays behind.
TEST_F(Recovery, ThirteenCopiesAreOfferedInOneQuestion) {
    std::vector<std::string> copies;
    std::vector<wxString> names;
    for (int i = 0; i < 13; ++i) {
        Map map(7, 5);
        map.SetBackground(i % 7, 1, Element(1), true);
        const std::string file = dir + "/map" + std::to_string(i) + ".bds";
        copies.push_back(LeaveOrphan(dir, map, file));
        if (i != 4) names.push_back(file);
        // Oldest first, as they were written.
        const timeval when[2] = {{1765800000 + i, 0}, {1765800000 + i, 0}};
        ::utimes(copies.back().c_str(), when);
    }
    io::Bytes damaged = ReadFile(copies[4]);
    damaged[damaged.size() - 6] ^= 0x41;
    damaged[damaged.size() - 7] ^= 0x41;
    ASSERT_FALSE(recovery::DecodeRecovery(damaged).recovered);
    ASSERT_EQ(io::WriteFileSafely(copies[4], damaged), io::Outcome::kSuccess);
    const timeval when[2] = {{1765800004, 0}, {1765800004, 0}};
    ::utimes(copies[4].c_str(), when);

    RecoverySession* session = RecoverySession::Start(frame, dir);
    // Rows follow the sound copies oldest first: row 2 is map2, row 4 map5.
    using Choice = RecoveryChoices::Choice;
    const ManyCopiesQuestion::Clicks clicks = {{0, Choice::kDiscard},
                                               {2, Choice::kRecover},
                                               {3, Choice::kDiscard},
                                               {4, Choice::kRecover},
                                               {5, Choice::kLater}};
    const char* shot = std::getenv("BDS_RECOVERY_SHOT");
    bool recovered = false;
    wxTEST_DIALOG(recovered = session->OfferOrphans(), ErrorBox("could not be read"),
                  ManyCopiesQuestion(names, clicks, shot ? shot : ""));
    ASSERT_TRUE(recovered);
    // The last Recover chosen counts: map5 is in the window, map2 stays.
    EXPECT_EQ(frame->GetDocument().GetFileName(), dir + "/map5.bds");
    EXPECT_FALSE(fs::exists(copies[0])) << "discarded";
    EXPECT_FALSE(fs::exists(copies[3])) << "discarded";
    EXPECT_FALSE(fs::exists(copies[4])) << "put aside";
    EXPECT_FALSE(fs::exists(copies[5])) << "recovered: the copy is this editor's now";
    EXPECT_TRUE(fs::exists(dir + "/damaged/" + fs::path(copies[4]).filename().string()));
    for (int i : {1, 2, 6, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(fs::exists(copies[i])) << i << " is kept for later";
    EXPECT_EQ(ForeignLocks(dir, session->GetKeeper().CopyPath()), std::vector<std::string>{});

    // The next start offers the nine kept ones again, and Cancel keeps them
    // all without a lock left either.
    RecoverySession* next = RecoverySession::Start(frame, dir);
    class Cancel : public wxExpectModalBase<RecoveryChoices, Cancel> {
    protected:
        int OnInvoked(RecoveryChoices* dialog) const override {
            EXPECT_EQ(9u, dialog->RowCount());
            return wxID_CANCEL;
        }
    };
    wxTEST_DIALOG(EXPECT_FALSE(next->OfferOrphans()), Cancel());
    for (int i : {1, 2, 6, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(fs::exists(copies[i])) << i;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool own = name == fs::path(session->GetKeeper().CopyPath()).stem().string() + ".lock" ||
                         name == fs::path(next->GetKeeper().CopyPath()).stem().string() + ".lock";
        EXPECT_TRUE(entry.path().extension() != ".lock" || own) << name;
    }
}

TEST_F(Recovery, ANewerEditorsCopyIsLeftForIt) {
    const std::string copy = LeaveOrphan(dir, Map(6, 6), dir + "/newer.bds");
    const io::Bytes bytes = WithVersion(ReadFile(copy), 3);
    ASSERT_EQ(io::WriteFileSafely(copy, bytes), io::Outcome::kSuccess);
    RecoverySession* session = RecoverySession::Start(frame, dir);
    {
        wxTestingModalHook hook;  // neither a question nor an error
        EXPECT_FALSE(session->OfferOrphans());
        hook.CheckUnmetExpectations();
    }
    EXPECT_EQ(ReadFile(copy), bytes) << "kept where it was, as it was";
    EXPECT_FALSE(fs::exists(dir + "/damaged"));
}

TEST_F(Recovery, CopiesThatCannotBeWrittenAreToldOnceAndSoIsTheirReturn) {
    const std::string folder = dir + "/recovery";
    {
        std::ofstream blocker(folder);
        blocker << "a file in the folder's place";
    }
    RecoverySession* session = RecoverySession::Start(frame, folder);
    Draw(1);
    session->Tick(m_now += 1000);
    wxTEST_DIALOG(session->Tick(m_now += recovery::Keeper::kQuietMs),
                  WarningBox({"cannot be kept in \"" + folder + "\"", "something that is not a folder is in its place",
                              "Save your map"}));
    // Said once: the tries that follow fail quietly.
    {
        wxTestingModalHook hook;
        Draw(2);
        for (int i = 0; i < 3; ++i) session->Tick(m_now += recovery::Keeper::kRetryMs);
        hook.CheckUnmetExpectations();
    }
    EXPECT_EQ(session->GetKeeper().Problem(), recovery::FolderProblem::kNotAFolder);

    // Put right: the next try writes, and the status bar says so.
    fs::remove(folder);
    session->Tick(m_now += recovery::Keeper::kRetryMs);
    session->GetKeeper().Wait();
    session->Tick(m_now += 1000);
    EXPECT_TRUE(fs::exists(session->GetKeeper().CopyPath()));
    EXPECT_EQ(RecoverySession::KeptAgainText(), frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(Recovery, ALiveEditorsCopyIsNotOffered) {
    auto live = recovery::Slot::Open(dir);
    ASSERT_EQ(io::WriteFileSafely(live->CopyPath(), recovery::EncodeRecovery(Map(4, 4), "", 1)), io::Outcome::kSuccess);
    RecoverySession* session = RecoverySession::Start(frame, dir);
    {
        wxTestingModalHook hook;  // any dialog would be a failure
        EXPECT_FALSE(session->OfferOrphans());
        hook.CheckUnmetExpectations();
    }
    EXPECT_TRUE(fs::exists(live->CopyPath()));
}

// ---------------------------------------------------------------------------
// A real editor window in a child process: drawn on, killed, recovered.

namespace {

bool WaitForFile(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (fs::exists(path)) return true;
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Starts this test program again as a child that runs only the child test
// below: it shows a main window keeping copies in `dir`, draws on it and
// reports to `report`. `mode` "wait" lets its copy be written first; "now"
// reports at once.
pid_t StartChildEditor(const std::string& dir, const std::string& report, const std::string& mode,
                       const std::string& display = "") {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
        // No core file when a signal that dumps one ends the child.
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setenv("BDS_RECOVERY_CHILD", dir.c_str(), 1);
        ::setenv("BDS_RECOVERY_REPORT", report.c_str(), 1);
        ::setenv("BDS_RECOVERY_MODE", mode.c_str(), 1);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl("/proc/self/exe", "bdsgui_tests", "--gtest_filter=RecoveryChild.*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

}  // namespace

// Runs only as the child of the tests below.
TEST(RecoveryChild, DrawsAndWaitsToBeKilled) {
    const char* dir = std::getenv("BDS_RECOVERY_CHILD");
    const char* report = std::getenv("BDS_RECOVERY_REPORT");
    const char* mode = std::getenv("BDS_RECOVERY_MODE");
    if (dir == nullptr || report == nullptr || mode == nullptr) GTEST_SKIP() << "runs as a child of Recovery tests";
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    RecoverySession* session = RecoverySession::Start(frame, dir);
    // A road stroke with the pencil, a unit, and texts from the information
    // dialog's way of changing them.
    DrawPanel* canvas = frame->GetCanvas();
    canvas->SetMode(edit::Tool::Pencil);
    SendMouse(canvas, wxEVT_LEFT_DOWN, 8, 24, true);
    for (int x = 8; x <= 72; x += 16) SendMouse(canvas, wxEVT_MOTION, x, 24, true);
    SendMouse(canvas, wxEVT_LEFT_UP, 72, 24, false);
    Map edited = frame->GetDocument().GetMap();
    edited.SetName("Killed\x01 caf\xE9");
    edited.SetDescription("drawn\nbefore the end");
    frame->GetDocument().TakeOver(edited);
    frame->GetDocument().PlaceTile(5, 5, Element(500));
    const Map& drawn = frame->GetDocument().GetMap();
    io::WriteFileSafely(std::string(report) + "/drawn", recovery::EncodeRecovery(drawn, "", 0));
    if (std::string(mode) == "wait") {
        // The real timer writes the copy a few seconds after the last change.
        const std::string copy = session->GetKeeper().CopyPath();
        for (int i = 0; i < 400 && !fs::exists(copy); ++i) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        session->GetKeeper().Wait();
    }
    io::WriteFileSafely(std::string(report) + "/ready", {});
    for (;;) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(Recovery, KilledEditorsWorkIsOfferedOnlyWhenItIsGoneAndRecoveredExactly) {
    const std::string report = dir + "-report";
    fs::create_directories(report);
    const pid_t child = StartChildEditor(dir, report, "wait");
    ASSERT_GT(child, 0);
    const bool ready = WaitForFile(report + "/ready", 60);
    if (!ready) ::kill(child, SIGKILL);
    ASSERT_TRUE(ready) << "the child editor did not get its copy written";

    // A second editor while the first runs: nothing to offer.
    RecoverySession* session = RecoverySession::Start(frame, dir);
    {
        wxTestingModalHook hook;
        EXPECT_FALSE(session->OfferOrphans());
        hook.CheckUnmetExpectations();
    }

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const recovery::DecodedRecovery drawn = recovery::DecodeRecovery(ReadFile(report + "/drawn"));
    ASSERT_TRUE(drawn.recovered);
    bool recovered = false;
    wxTEST_DIALOG(recovered = session->OfferOrphans(), RecoveryQuestion("[untitled]", wxID_YES));
    ASSERT_TRUE(recovered);
    fixture::ExpectSameMapAndTexts(drawn.recovered->map, frame->GetDocument().GetMap());
    EXPECT_EQ(frame->GetDocument().GetMap().GetName(), "Killed\x01 caf\xE9");
    EXPECT_TRUE(frame->GetDocument().IsModified());
    std::error_code ignored;
    fs::remove_all(report, ignored);
}

// The copy a child editor left in `dir` holds what it drew.
void ExpectTheDrawnMapKept(const std::string& dir, const std::string& report, const std::string& what) {
    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
    ASSERT_EQ(orphans.size(), 1u) << what;
    const recovery::DecodedRecovery kept = orphans[0].Read();
    ASSERT_TRUE(kept.recovered) << what;
    const recovery::DecodedRecovery drawn = recovery::DecodeRecovery(ReadFile(report + "/drawn"));
    ASSERT_TRUE(drawn.recovered) << what;
    fixture::ExpectSameMapAndTexts(drawn.recovered->map, kept.recovered->map);
    orphans[0].Remove();
}

TEST_F(Recovery, TerminationSignalWritesAFinalCopyAndEnds) {
    // TERM and HUP as a session ends, INT and QUIT from the terminal that
    // started the editor (Ctrl+C, Ctrl+\).
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        const std::string what = std::string("signal ") + ::strsignal(signal);
        const std::string report = dir + "-report";
        fs::create_directories(report);
        const pid_t child = StartChildEditor(dir, report, "now");
        ASSERT_GT(child, 0);
        const bool ready = WaitForFile(report + "/ready", 60);
        if (!ready) ::kill(child, SIGKILL);
        ASSERT_TRUE(ready) << what;
        // Well within the quiet time: no copy yet.
        EXPECT_TRUE(recovery::FindOrphans(dir).empty()) << what;
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << what;
        EXPECT_EQ(WTERMSIG(status), signal) << what << ": it ends as the signal asks";
        ExpectTheDrawnMapKept(dir, report, what);
        std::error_code ignored;
        fs::remove_all(report, ignored);
    }
}

// The X server goes away under an editor with unsaved changes (it was
// killed, the session's display ended): the editor ends, its copy kept.
TEST_F(Recovery, ALostDisplayLeavesAFinalCopy) {
    // A display of this test's own, so that killing it spares the others.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(pipeFds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        const std::string fd = std::to_string(pipeFds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(server, 0);
    ::close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    // A killed server leaves its socket and lock file behind, which would
    // keep its number taken: they go with it, the display being this test's.
    const auto killServer = [&] {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
        if (number.empty()) return;
        std::error_code ignored;
        fs::remove("/tmp/.X11-unix/X" + number, ignored);
        fs::remove("/tmp/.X" + number + "-lock", ignored);
    };
    if (number.empty()) {
        killServer();
        FAIL() << "the display of the test did not start";
    }
    const std::string report = dir + "-report";
    fs::create_directories(report);
    const pid_t child = StartChildEditor(dir, report, "now", ":" + number);
    ASSERT_GT(child, 0);
    const bool ready = WaitForFile(report + "/ready", 60);
    killServer();
    if (!ready) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(WIFEXITED(status)) << "it ends by itself";
    ExpectTheDrawnMapKept(dir, report, "the display lost");
    std::error_code ignored;
    fs::remove_all(report, ignored);
}

// ---------------------------------------------------------------------------
// The editor program itself, started past files in its recovery folder that
// no copy can be.

TEST(RecoveryStart, TheEditorStartsAndSetsAsideACopyNoReaderCouldHold) {
    TempDir home{"bds-recovery-start"};
    const std::string folder = home / "state/BDSMapEditor/recovery";
    fs::create_directories(folder);
    fs::create_directories(home / "work");
    // 100 GB, sparse: nothing of it is on the disk.
    const std::string huge = folder + "/editor-1-1.bdsrecover";
    WriteBytes(huge, {});
    ASSERT_EQ(0, ::truncate(huge.c_str(), static_cast<off_t>(std::uint64_t{100} << 30)));

    const EditorRun run = RunEditorUntilFirstPaint(home / "state", home / "work", 90);
    EXPECT_TRUE(run.ended) << "the editor did not show its window";
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Unhandled"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(folder + "/damaged/editor-1-1.bdsrecover"));
    EXPECT_FALSE(fs::exists(huge));
    EXPECT_FALSE(fs::exists(folder + "/editor-1-1.lock")) << "no lock file is left for it";
}
