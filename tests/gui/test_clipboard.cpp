// The clipboard against other programs that own it: owners that stop
// answering, large items, items that cannot be map areas. The editor keeps
// responding whatever the owner does, the paste commands are enabled exactly
// when the owner has said it offers the editor's format, and a paste ends on
// its own: with the area, with a message about a silent owner, or at the
// user's Cancel.
//
// The owners are real processes on the display: a small X client
// (peer/clipboard_owner.cpp) that serves at the pace a test asks and can be
// stopped with SIGSTOP, and a second editor (peer/clipboard_peer.cpp).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "MessageBoxes.h"
#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "ui/Globals.h"
#include "ui/Ids.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char kOwnerSilent[] = "The program holding the clipboard does not answer. Nothing was pasted.";

// A program that owns the clipboard, started with `arguments`, killed when
// the object goes. It prints "ready" once it owns the clipboard.
class Owner {
public:
    explicit Owner(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        pollfd ready{out[0], POLLIN, 0};
        char line[16] = {};
        if (m_pid > 0 && poll(&ready, 1, 20000) == 1 && read(out[0], line, sizeof line - 1) > 0) {
            m_ready = std::string(line).rfind("ready", 0) == 0;
        }
        close(out[0]);
    }
    ~Owner() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    bool Ready() const { return m_ready; }
    pid_t Pid() const { return m_pid; }
    // The owner stops answering, as a program does that hangs.
    void Stop() { kill(m_pid, SIGSTOP); }
    bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

// The small owner serving `format` (the editor's, or "text").
std::vector<std::string> SmallOwner(const std::string& format, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {BDS_CLIPBOARD_OWNER, format};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

std::string OurFormat() { return std::string(g_clipboardstring.utf8_str()); }

// Ends the test program when a step does not end in time: an editor that
// froze cannot report it otherwise. The owner is killed first, so that no
// stopped process stays behind.
class Watchdog {
public:
    Watchdog(const char* step, std::chrono::seconds limit, pid_t owner) {
        m_thread = std::thread([this, step, limit, owner] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_ended.wait_for(lock, limit, [this] { return m_done; })) return;
            std::fprintf(stderr, "FAILED: the editor did not respond within %lld s: %s\n",
                         static_cast<long long>(limit.count()), step);
            if (owner > 0) kill(owner, SIGKILL);
            std::_Exit(1);
        });
    }
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

// Counts the ticks of a timer: an event loop that does not turn counts none.
class Ticker : public wxTimer {
public:
    Ticker() { Start(20); }
    void Notify() override { ++ticks; }
    int ticks = 0;
};

// Lets the event loop run for a while, idle time included (where the toolbar
// asks whether paste is possible).
void PumpFor(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(5ms);
        wxTheApp->ProcessIdle();
    } while (Clock::now() < end);
}

class ClipboardOwners : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        canvas = frame->GetCanvas();
        EditMap(frame, [](Map& map) {
            map = Map(30, 20);
            map.Fill(Element(150));  // mountains
            map.SetDirty(false);
        });
        frame->UpdateFrameSize();
        Pump();
    }

    void TearDown() override {
        clipboard::UseToolkitTransfer(false);
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        FrameTest::TearDown();
    }

    // Pastes with `id`, failing the test on any dialog but those expected.
    void Paste(int id = wxID_PASTE) {
        DialogHook hook;
        Command(id);
        hook.CheckUnmetExpectations();
    }

    // The Edit menu as the toolkit prepares it before showing it: whether
    // each of the three paste commands is enabled, and that they agree.
    bool PasteInMenu() {
        wxMenuBar* bar = frame->GetMenuBar();
        wxMenu* edit = bar->GetMenu(bar->FindMenu("Edit"));
        edit->UpdateUI(frame->GetEventHandler());
        const bool enabled = edit->IsEnabled(wxID_PASTE);
        EXPECT_EQ(enabled, edit->IsEnabled(ID_EditPasteTerrain));
        EXPECT_EQ(enabled, edit->IsEnabled(ID_EditPasteUnits));
        return enabled;
    }

    // Lets the editor hear about the clipboard's new owner until the menu
    // shows `expected`, for at most a few seconds; what the menu shows.
    bool SettlePaste(bool expected) {
        const Clock::time_point end = Clock::now() + 3s;
        while (PasteInMenu() != expected && Clock::now() < end) PumpFor(20ms);
        return PasteInMenu();
    }

    const Map& MapNow() const { return frame->GetDocument().GetMap(); }
    const edit::FloatingSelection& Floating() const { return frame->GetDocument().GetSelection(); }

    DrawPanel* canvas = nullptr;
};

}  // namespace

TEST_F(ClipboardOwners, AnOwnerThatStopsAnsweringFreezesNothing) {
    struct Case {
        const char* name;
        bool ours;          // our format, or text
        bool answeredOnce;  // stopped after telling what it offers, or at once
        bool pasteEnabled;
    };
    // clang-format off
    const Case cases[] = {
        {"OursAnsweredThenStopped", true, true, true},
        {"TextAnsweredThenStopped", false, true, false},
        {"OursStoppedAtOnce", true, false, false},
        {"TextStoppedAtOnce", false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paste commands start in the state the owner has to change:
        // an answer must come to be seen, a silence must be given up on.
        const bool before = c.answeredOnce ? !c.pasteEnabled : true;
        if (before) {
            Command(wxID_SELECTALL);
            Command(wxID_COPY);  // the editor itself offers an area
            Command(ID_EditCancelSelection);
        } else {
            ASSERT_TRUE(wxTheClipboard->Open());
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        ASSERT_EQ(before, SettlePaste(before));
        Owner owner(SmallOwner(c.ours ? OurFormat() : "text"));
        ASSERT_TRUE(owner.Ready());
        if (c.answeredOnce) {
            ASSERT_EQ(c.pasteEnabled, SettlePaste(c.pasteEnabled));
        }
        owner.Stop();

        Watchdog watchdog(c.name, 10s, owner.Pid());
        Ticker ticker;
        // Over a second of the event loop with idle time: the question to a
        // silent owner is given up meanwhile.
        PumpFor(1500ms);
        EXPECT_GT(ticker.ticks, 10) << "the event loop kept turning";
        EXPECT_EQ(c.pasteEnabled, PasteInMenu());
        frame->GetToolBar()->UpdateWindowUI();
        EXPECT_EQ(c.pasteEnabled, frame->GetToolBar()->GetToolEnabled(wxID_PASTE));
        // Edits and paints go on.
        Command(wxID_SELECTALL);
        EXPECT_TRUE(canvas->HasSelection());
        canvas->Refresh();
        canvas->Update();
        Command(ID_EditCancelSelection);
        EXPECT_FALSE(canvas->HasSelection());
    }

    // A question left unanswered does not hold up the next owner's answer.
    Owner silent(SmallOwner(OurFormat()));
    ASSERT_TRUE(silent.Ready());
    silent.Stop();
    PumpFor(100ms);
    Owner next(SmallOwner(OurFormat()));
    ASSERT_TRUE(next.Ready());
    Watchdog watchdog("the next owner", 10s, silent.Pid());
    EXPECT_TRUE(SettlePaste(true));
}

TEST_F(ClipboardOwners, APasteFromAnOwnerThatStoppedEndsWithAMessage) {
    for (const bool toolkit : {false, true}) {
        SCOPED_TRACE(toolkit ? "the toolkit's transfer" : "the X transfer");
        clipboard::UseToolkitTransfer(toolkit);
        Owner owner(SmallOwner(OurFormat()));
        ASSERT_TRUE(owner.Ready());
        ASSERT_TRUE(SettlePaste(true));
        owner.Stop();

        const Map before = MapNow();
        Watchdog watchdog("a paste from a stopped owner", std::chrono::seconds(clipboard::kAnswerSeconds + 10),
                          owner.Pid());
        Ticker ticker;
        wxTEST_DIALOG(Command(wxID_PASTE), ErrorBox(kOwnerSilent));
        EXPECT_GT(ticker.ticks, 10) << "the window kept working while the paste waited";
        EXPECT_FALSE(canvas->HasSelection());
        EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    }
}

TEST_F(ClipboardOwners, ALargeItemShowsItsProgressAndCanBeCancelled) {
    // 2000 x 2000 cells, 48 MB, in pieces of 256 KiB every 20 ms: about four
    // seconds when read to the end.
    Owner owner(SmallOwner(OurFormat(), {"--area", "2000", "2000", "--pause", "20"}));
    ASSERT_TRUE(owner.Ready());
    int shownValue = -1;
    wxTimer cancel;
    cancel.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window);
            if (dialog == nullptr || !dialog->IsShown() || dialog->GetValue() <= 0 || shownValue >= 0) continue;
            shownValue = dialog->GetValue();
            EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
            EXPECT_FALSE(frame->IsEnabled()) << "the window waits for the paste";
            wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
            press.SetEventObject(dialog->FindWindow(wxID_CANCEL));
            dialog->GetEventHandler()->ProcessEvent(press);
        }
    });
    cancel.Start(50);
    const Map before = MapNow();
    {
        Watchdog watchdog("a large paste", 30s, owner.Pid());
        Paste();
    }
    cancel.Stop();
    EXPECT_GT(shownValue, 0) << "the dialog showed how far the reading got";
    EXPECT_LT(shownValue, 1000);
    EXPECT_FALSE(canvas->HasSelection());
    EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(owner.Running());

    // Nothing stays in the way of the next paste.
    Owner small(SmallOwner(OurFormat()));
    ASSERT_TRUE(small.Ready());
    Paste();
    ASSERT_TRUE(canvas->HasSelection());
    EXPECT_EQ(2, Floating().GetWidth());
}

TEST_F(ClipboardOwners, ItemsInPiecesArriveWholeOrAreRefusedUnread) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool toolkit;
        int width;  // of the pasted area, 0 when refused
        int height;
    };
    // clang-format off
    const Case cases[] = {
        {"AnAreaInPieces", {"--area", "700", "500"}, false, 700, 500},
        {"AnAreaThroughTheToolkit", {"--area", "700", "500"}, true, 700, 500},
        {"AnAreaInSmallPieces", {"--area", "40", "30", "--piece", "1000"}, false, 40, 30},
        // 2 GB announced: more than any map area, refused before any piece.
        {"AnnouncedLongerThanAnyArea", {"--area", "10", "10", "--size", "2000000000", "--claim", "2000000000",
                                        "--pause", "100"}, false, 0, 0},
        // A small area followed by 50 MB more, slowly: the area is taken, the
        // rest is not waited for.
        {"AnAreaFollowedByMuchMore", {"--area", "10", "10", "--size", "50000000", "--pause", "100"}, false, 10, 10},
        {"AHeaderNoAreaCanHave", {"--area", "10001", "1", "--size", "1000000", "--pause", "100"}, false, 0, 0},
        {"ShorterThanItsArea", {"--area", "1000", "1000", "--size", "5000000"}, false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard::UseToolkitTransfer(c.toolkit);
        Command(ID_EditCancelSelection);
        Owner owner(SmallOwner(OurFormat(), c.options));
        ASSERT_TRUE(owner.Ready());
        const Map before = MapNow();
        {
            Watchdog watchdog(c.name, 10s, owner.Pid());
            Paste();
        }
        EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
        if (c.width == 0) {
            EXPECT_FALSE(canvas->HasSelection());
            continue;
        }
        ASSERT_TRUE(canvas->HasSelection());
        const Map& area = Floating().GetFloating();
        ASSERT_EQ(c.width, area.GetWidth());
        ASSERT_EQ(c.height, area.GetHeight());
        const std::pair<int, int> cells[] = {{0, 0}, {1, 0}, {c.width - 1, c.height - 1}, {c.width / 2, 1}};
        for (const auto& [i, j] : cells) {
            EXPECT_EQ((i + j) % 2 == 0 ? 90 : 0, area.GetBackground(i, j).GetValue()) << i << ", " << j;
            EXPECT_EQ(i == 0 && j == 0 ? 500 : 65535, area.GetForeground(i, j).GetValue()) << i << ", " << j;
        }
    }
}

TEST_F(ClipboardOwners, AnotherEditorServesALargeArea) {
    // 600 x 600 cells, over 4 MB: the second editor sends it in pieces.
    Owner peer({BDS_CLIPBOARD_PEER, "serve", "600", "600"});
    ASSERT_TRUE(peer.Ready());
    EXPECT_TRUE(SettlePaste(true));
    {
        Watchdog watchdog("a paste from another editor", 30s, peer.Pid());
        Paste(ID_EditPasteTerrain);
    }
    ASSERT_TRUE(canvas->HasSelection());
    const Map& area = Floating().GetFloating();
    ASSERT_EQ(600, area.GetWidth());
    ASSERT_EQ(600, area.GetHeight());
    EXPECT_EQ(90, area.GetBackground(599, 599).GetValue());
    EXPECT_EQ(0, area.GetBackground(598, 599).GetValue());
    EXPECT_EQ(65535, area.GetForeground(0, 0).GetValue()) << "terrain only";
    EXPECT_TRUE(peer.Running());
}
