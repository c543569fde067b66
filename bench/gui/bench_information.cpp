// Opening the map information dialog on the longest texts a map file can
// hold (16 MiB): descriptions without any line break, with short lines, a
// name of that length, and the main window showing such a name in its
// status bar. Each run shows the dialog and lets the toolkit lay it out and
// draw it before it is closed. Needs a display, e.g.:
//   xvfb-run -a build/bench/gui/bench_information

#include <benchmark/benchmark.h>

#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "MainWindowBench.h"
#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "dialogs/DialogInformation.h"
#include "model/Map.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace {

FrameMain* g_frame = nullptr;

// Until the toolkit has nothing left to do: the text view lays its lines
// out in idle time.
void Settle() {
    for (int round = 0; round < 3; ++round) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

// A text of `length` characters, with a line break after every `line`
// characters (0: none).
std::string Text(std::size_t length, std::size_t line) {
    std::string text(length, 'w');
    if (line > 0)
        for (std::size_t i = line; i < length; i += line + 1) text[i] = '\n';
    return text;
}

void OpenDialog(benchmark::State& state, const Map& map) {
    for (auto _ : state) {
        Map copy = map;
        DialogInformation* dialog = new DialogInformation(g_frame, &copy, wxID_ANY, wxDefaultPosition);
        dialog->Show();
        Settle();
        dialog->Destroy();
        Settle();
    }
}

void BM_InformationDescription(benchmark::State& state) {
    Map map(30, 20);
    map.SetDescription(Text(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1))));
    OpenDialog(state, map);
}
BENCHMARK(BM_InformationDescription)
    ->ArgNames({"chars", "line"})
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({16 << 20, 0})
    ->Args({16 << 20, 80})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_InformationName(benchmark::State& state) {
    Map map(30, 20);
    map.SetName(Text(static_cast<std::size_t>(state.range(0)), 0));
    OpenDialog(state, map);
}
BENCHMARK(BM_InformationName)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatusBarName(benchmark::State& state) {
    Map map(30, 20);
    map.SetName(Text(static_cast<std::size_t>(state.range(0)), 0));
    g_frame->GetDocument().Replace(map);
    for (auto _ : state) {
        g_frame->UpdateStatusName();
        Settle();
    }
    g_frame->GetDocument().Replace(Map(30, 20));
}
BENCHMARK(BM_StatusBarName)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartToolkit(argc, argv)) return 1;
    return RunWithMainWindow(g_frame, Settle);
}
