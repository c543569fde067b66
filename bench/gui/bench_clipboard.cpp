// The clipboard against another program that owns it: how long the Edit menu
// takes to get ready while the clipboard's owner is stopped, and how long a
// large paste takes and how much memory it needs. Needs a display and the
// small clipboard owner of the GUI tests, e.g.:
//   xvfb-run -a build/bench/gui/bench_clipboard

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/menu.h>

#include "MainWindowBench.h"
#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

extern char** environ;

namespace {

FrameMain* g_frame = nullptr;

// The small owner serving the editor's format with `options`; ready once it
// printed its line.
class Owner {
public:
    explicit Owner(std::vector<std::string> options) {
        std::vector<std::string> arguments = {BDS_CLIPBOARD_OWNER, std::string(g_clipboardstring.utf8_str())};
        arguments.insert(arguments.end(), options.begin(), options.end());
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char line[16] = {};
        if (m_pid > 0 && read(out[0], line, sizeof line - 1) <= 0) m_pid = -1;
        close(out[0]);
        // Lets the editor hear of the new owner and its answer.
        for (int i = 0; i < 20; ++i) {
            Pump();
            wxMilliSleep(5);
        }
    }
    ~Owner() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    bool Ready() const { return m_pid > 0; }
    void Stop() { kill(m_pid, SIGSTOP); }

private:
    pid_t m_pid = -1;
};

void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(g_frame);
    g_frame->GetEventHandler()->ProcessEvent(event);
}

// The Edit menu made ready to show, as the toolkit does before opening it,
// while the clipboard's owner is stopped (it answered what it offers first).
void BM_EditMenuWithAStoppedOwner(benchmark::State& state) {
    Owner owner({});
    if (!owner.Ready()) {
        state.SkipWithError("the clipboard owner did not start");
        return;
    }
    owner.Stop();
    wxMenuBar* bar = g_frame->GetMenuBar();
    wxMenu* edit = bar->GetMenu(bar->FindMenu("Edit"));
    for (auto _ : state) {
        edit->UpdateUI(g_frame->GetEventHandler());
        benchmark::DoNotOptimize(edit->IsEnabled(wxID_PASTE));
    }
}
BENCHMARK(BM_EditMenuWithAStoppedOwner)->Unit(benchmark::kMillisecond);

// A paste of an N x N area served by another program at its best pace (201
// MB for N = 4100), to the floating selection; the peak resident memory of
// the editor so far is reported along.
void BM_PasteLargeArea(benchmark::State& state) {
    const std::string side = std::to_string(state.range(0));
    Owner owner({"--area", side, side});
    if (!owner.Ready()) {
        state.SkipWithError("the clipboard owner did not start");
        return;
    }
    for (auto _ : state) {
        Command(wxID_PASTE);
        state.PauseTiming();
        if (!g_frame->GetCanvas()->HasSelection()) state.SkipWithError("nothing was pasted");
        Command(ID_EditRemoveSelection);
        state.ResumeTiming();
    }
    const double bytes = 12.0 * static_cast<double>(state.range(0)) * static_cast<double>(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PasteLargeArea)->Arg(1000)->Arg(4100)->Iterations(3)->Unit(benchmark::kMillisecond);

// A copy and a paste of an N x N area within the editor, which then serves
// the clipboard to itself.
void BM_CopyPasteLargeArea(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    g_frame->GetDocument().Replace(Map(side, side));
    g_frame->GetCanvas()->Select(0, 0, side, side);
    Command(wxID_COPY);
    Command(ID_EditCancelSelection);
    for (auto _ : state) {
        Command(wxID_PASTE);
        state.PauseTiming();
        if (!g_frame->GetCanvas()->HasSelection()) state.SkipWithError("nothing was pasted");
        Command(ID_EditRemoveSelection);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(12.0 * side * side) * state.iterations());
    g_frame->GetDocument().Replace(Map(30, 20));
}
BENCHMARK(BM_CopyPasteLargeArea)->Arg(1000)->Arg(4100)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartToolkit(argc, argv)) return 1;
    return RunWithMainWindow(g_frame);
}
