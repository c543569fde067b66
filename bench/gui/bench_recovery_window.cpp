// What the recovery copy of a pause adds to a stroke in the main window:
// a 100-cell pencil stroke on the busy 4000 x 4000 map, each motion event
// followed by the turn of the event loop that repaints it, alone (Arg 0) and
// followed by the copy the pause after it writes (Arg 1): the keeper's
// snapshot and the writer's thread, the copy before it on disk. The CPU time
// is the whole process's (the X server's is not in it). Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/gui/bench_recovery_window
// bench/recovery_ratios.py runs it and prints the ratio.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "BusyMap.h"
#include "MainWindowBench.h"
#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "model/TileCodes.h"
#include "palette/Page.h"
#include "recovery/Keeper.h"
#include "recovery/RecoveryStore.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace {

FrameMain* g_frame = nullptr;

void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    window->GetEventHandler()->ProcessEvent(event);
}

void BM_StrokeAndCopyInWindow(benchmark::State& state) {
    const bool copy = state.range(0) != 0;
    static const Map busy = BusyMap(4000);
    g_frame->GetDocument().Replace(busy);
    g_frame->UpdateFrameSize();
    Pump();
    std::string dir = "/tmp/bds-bench-window-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no folder");
        return;
    }
    {
        recovery::Keeper keeper(g_frame->GetDocument(), recovery::Slot::Open(dir));
        DrawPanel* canvas = g_frame->GetCanvas();
        canvas->SetMode(edit::Tool::Pencil);
        Page* terrain = g_frame->GetPage(0);
        int round = 0;
        // A staircase of 100 cells from cell (2, 2), woods and plains in turn.
        const auto stroke = [&] {
            terrain->SetCurrent(Element(++round % 2 ? codes::kWoods : codes::kPlains));
            const auto at = [](int cell) { return 16 * cell + 8; };
            SendMouse(canvas, wxEVT_LEFT_DOWN, at(2), at(2), true);
            for (int i = 1; i < 100; ++i) {
                SendMouse(canvas, wxEVT_MOTION, at(2 + (i + 1) / 2), at(2 + i / 2), true);
                wxTheApp->Yield(true);
            }
            SendMouse(canvas, wxEVT_LEFT_UP, at(52), at(51), false);
            wxTheApp->Yield(true);
        };
        std::int64_t now = 0;
        // The pause after a stroke: the keeper sees the change, then the quiet time.
        const auto pause = [&] {
            keeper.Tick(now += 1000);
            keeper.Tick(now += recovery::Keeper::kQuietMs + 1000);
            keeper.Wait();
        };
        stroke();
        pause();  // the first copy, written whole
        for (auto _ : state) {
            stroke();
            if (copy) pause();
        }
        keeper.RemoveCopy();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    state.SetLabel(copy ? "stroke + copy" : "stroke alone");
}
BENCHMARK(BM_StrokeAndCopyInWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartToolkit(argc, argv)) return 1;
    g_infoDrawCursor = false;
    return RunWithMainWindow(g_frame);
}
