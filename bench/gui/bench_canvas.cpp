// Canvas drawing speed and the cost of building the main window. Needs a
// display, e.g.:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/gui/bench_canvas

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <dirent.h>
#include <dlfcn.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/time.h>

#include "MainWindowBench.h"
#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "layout/View.h"
#include "overview/OverviewWindow.h"
#include "palette/Page.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

// A busy 80 x 45 map (1280 x 720 pixels): mixed terrain, sea with shores,
// buildings and units.
Map BusyMap(int width = 80, int height = 45) {
    Map map(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int pick = (x * 7 + y * 13) % 10;
            const int code = pick < 3 ? 60 : pick < 5 ? 90 : pick < 6 ? 150 : 0;
            map.SetBackground(x, y, Element(code), false);
        }
    }
    for (int x = 2; x < width; x += 5)
        for (int y = 2; y < height; y += 4) map.SetBackground(x, y, Element(301 + 10 * (x % 5)), false);
    map.UpdateDraw();
    for (int x = 1; x < width; x += 3)
        for (int y = 1; y < height; y += 3) map.SetForeground(x, y, Element(500 + (x + y) % 13));
    return map;
}

FrameMain* g_frame = nullptr;

// Waits until the display server has carried out every request sent so far,
// so that a wall time includes the server's share of a paint.
void SyncDisplay() {
    using GetDefault = void* (*)();
    using Sync = void (*)(void*);
    static const auto getDefault = reinterpret_cast<GetDefault>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    if (getDefault && sync) sync(getDefault());
}

void BM_DrawMap_1280x720(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyMap());
    wxBitmap bitmap(1280, 720, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        g_frame->GetCanvas()->DrawMap(dc);
    }
    state.counters["cells_per_ms"] =
        benchmark::Counter(80.0 * 45.0 * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawMap_1280x720)->Unit(benchmark::kMillisecond);

void BM_RepaintCanvas_1280x720(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyMap());
    g_frame->UpdateFrameSize();
    Pump();
    const wxSize view = g_frame->GetCanvas()->GetClientSize();
    for (auto _ : state) {
        g_frame->GetCanvas()->Refresh();
        g_frame->GetCanvas()->Update();
        SyncDisplay();
    }
    state.counters["view_w"] = view.x;
    state.counters["view_h"] = view.y;
    state.counters["cells_per_ms"] = benchmark::Counter(
        view.x / 16.0 * view.y / 16.0 * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RepaintCanvas_1280x720)->Unit(benchmark::kMillisecond);

// The whole view shown again with nothing changed (another window uncovered
// it): drawn from the canvas's backing store without composing.
void BM_ExposeCanvas_1280x720(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyMap());
    g_frame->UpdateFrameSize();
    Pump();
    DrawPanel* canvas = g_frame->GetCanvas();
    for (auto _ : state) {
        canvas->wxScrolledWindow::Refresh();  // an expose: the picture is unchanged
        canvas->Update();
        SyncDisplay();
    }
}
BENCHMARK(BM_ExposeCanvas_1280x720)->Unit(benchmark::kMillisecond);

// Scrolling a 1280 x 720 view of a larger map by one cell down and back up.
void BM_ScrollCanvas_1280x720(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyMap(160, 90));
    g_frame->UpdateFrameSize();
    Pump();
    DrawPanel* canvas = g_frame->GetCanvas();
    canvas->Scroll(0, 0);
    Pump();
    int step = 0;
    for (auto _ : state) {
        canvas->Scroll(0, (++step % 2) * 16);
        canvas->Update();
        SyncDisplay();
    }
    const wxSize view = canvas->GetClientSize();
    state.counters["view_w"] = view.x;
    state.counters["view_h"] = view.y;
}
BENCHMARK(BM_ScrollCanvas_1280x720)->Unit(benchmark::kMillisecond);

// From constructing the main window to its first painted picture.
void BM_WindowToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
        frame->Show();
        frame->Update();
        Pump();
        state.PauseTiming();
        frame->Destroy();
        Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowToFirstPaint)->Unit(benchmark::kMillisecond);

// A side x side map whose top-left 255 x 255 cells hold the busy pattern of
// the 80 x 45 map repeated, the rest plains: the canvas's view shows the
// same cells on every size.
Map BusyCorner(int side) {
    const Map busy = BusyMap();
    Map map(side, side);
    map.Fill(Element(codes::kPlains));
    {
        Map::BulkEdit bulk(map);
        for (int x = 0; x < std::min(side, 255); ++x)
            for (int y = 0; y < std::min(side, 255); ++y) {
                map.SetBackground(x, y, busy.GetBackground(x % 80, y % 45), false);
                map.SetForeground(x, y, busy.GetForeground(x % 80, y % 45));
            }
    }
    return map;
}

// A repaint of the whole view at the top left of a map of side Arg: it
// should cost what the view shows, whatever the map holds.
void BM_RepaintCanvasOnMap(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyCorner(static_cast<int>(state.range(0))));
    g_frame->UpdateFrameSize();
    Pump();
    g_frame->GetCanvas()->Scroll(0, 0);
    g_frame->GetCanvas()->SetClientSize(1280, 720);
    Pump();
    const wxSize view = g_frame->GetCanvas()->GetClientSize();
    for (auto _ : state) {
        g_frame->GetCanvas()->Refresh();
        g_frame->GetCanvas()->Update();
    }
    state.counters["view_w"] = view.x;
    state.counters["view_h"] = view.y;
}
BENCHMARK(BM_RepaintCanvasOnMap)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same full repaint at zoom Arg 0 (percent) on a map of side Arg 1:
// cells larger or smaller, the view stays 1280 x 720 window pixels. Run
// with GDK_SCALE=2 for a screen of twice the pixels.
void BM_RepaintCanvasZoomed(benchmark::State& state) {
    DrawPanel* canvas = g_frame->GetCanvas();
    g_frame->GetDocument().Replace(BusyCorner(static_cast<int>(state.range(1))));
    canvas->SetZoom(static_cast<int>(state.range(0)));
    g_frame->UpdateFrameSize();
    Pump();
    canvas->Scroll(0, 0);
    canvas->SetClientSize(1280, 720);
    Pump();
    const wxSize view = canvas->GetClientSize();
    for (auto _ : state) {
        canvas->Refresh();
        canvas->Update();
    }
    state.counters["view_w"] = view.x;
    state.counters["view_h"] = view.y;
    canvas->SetZoom(100);
}
BENCHMARK(BM_RepaintCanvasZoomed)->ArgsProduct({{25, 100, 400}, {255, 10000}})->Unit(benchmark::kMillisecond);

// One zoom step in and its paint, then one out and its paint, about the
// middle of a 1280 x 720 view of a 255 x 255 map (Arg: the zoom stepped from).
void BM_ZoomStep(benchmark::State& state) {
    DrawPanel* canvas = g_frame->GetCanvas();
    g_frame->GetDocument().Replace(BusyCorner(255));
    const int from = static_cast<int>(state.range(0));
    canvas->SetZoom(from);
    g_frame->UpdateFrameSize();
    Pump();
    canvas->SetClientSize(1280, 720);
    Pump();
    const int to = layout::ZoomIn(from);
    for (auto _ : state) {
        canvas->SetZoom(to);
        canvas->Update();
        canvas->SetZoom(from);
        canvas->Update();
    }
    state.counters["steps"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
    canvas->SetZoom(100);
}
BENCHMARK(BM_ZoomStep)->Arg(25)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Opening the overview on a map of side Arg: the miniature drawn, its bitmap
// made, the window shown and painted.
void BM_OverviewOpen(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyCorner(static_cast<int>(state.range(0))));
    g_frame->UpdateFrameSize();
    Pump();
    for (auto _ : state) {
        g_frame->ShowOverview(true);
        g_frame->GetOverview()->Update();
        state.PauseTiming();
        g_frame->ShowOverview(false);
        Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OverviewOpen)->Arg(255)->Arg(10000)->Unit(benchmark::kMillisecond);

// One placement through the document on a 10000 x 10000 map and the turn
// of the event loop that repaints it, with the overview closed (Arg 0) or
// open (1): what following the edit adds, its repaint included.
void BM_PlacementWithOverview(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyCorner(10000));
    g_frame->UpdateFrameSize();
    Pump();
    g_frame->ShowOverview(state.range(0) != 0);
    Pump();
    int i = 0;
    for (auto _ : state) {
        const Element tile(i % 2 ? codes::kWoods : codes::kRoad);
        g_frame->GetCanvas()->SetElement(300 + (i * 37) % 9000, 300 + (i * 91) % 9000, tile, false, false);
        wxTheApp->Yield(true);
        ++i;
    }
    g_frame->ShowOverview(false);
    Pump();
}
BENCHMARK(BM_PlacementWithOverview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One zoom step in and its paint, then one out and its paint, about the
// middle of a 1280 x 720 view of a 10000 x 10000 map (Arg: the zoom stepped
// from): the view keeps its middle cell, and the paint costs the view.
void BM_ZoomStepBigMap(benchmark::State& state) {
    DrawPanel* canvas = g_frame->GetCanvas();
    g_frame->GetDocument().Replace(BusyCorner(10000));
    const int from = static_cast<int>(state.range(0));
    canvas->SetZoom(from);
    g_frame->UpdateFrameSize();
    Pump();
    canvas->SetClientSize(1280, 720);
    canvas->Scroll(static_cast<int>(canvas->GetView().Extent(100)), static_cast<int>(canvas->GetView().Extent(100)));
    Pump();
    const int to = layout::ZoomIn(from);
    for (auto _ : state) {
        canvas->SetZoom(to);
        canvas->Update();
        SyncDisplay();
        canvas->SetZoom(from);
        canvas->Update();
        SyncDisplay();
    }
    state.counters["steps"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
    canvas->SetZoom(100);
}
BENCHMARK(BM_ZoomStepBigMap)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

// The main window resized between two sizes and the canvas repainted, on a
// 10000 x 10000 map at zoom Arg 0; Arg 1 = 1 grows it to the whole work
// area as a maximise does (a window manager's maximise is a resize to it).
void BM_ResizeBigMap(benchmark::State& state) {
    DrawPanel* canvas = g_frame->GetCanvas();
    g_frame->GetDocument().Replace(BusyCorner(10000));
    canvas->SetZoom(static_cast<int>(state.range(0)));
    g_frame->UpdateFrameSize();
    Pump();
    const wxRect area = wxGetClientDisplayRect();
    const wxRect small(area.x, area.y, area.width * 2 / 3, area.height * 2 / 3);
    const wxRect large = state.range(1) ? area : wxRect(area.x, area.y, area.width * 5 / 6, area.height * 5 / 6);
    g_frame->SetSize(small);
    Pump();
    bool grow = true;
    for (auto _ : state) {
        g_frame->SetSize(grow ? large : small);
        wxTheApp->Yield(true);  // the size event: the canvas stretches, keeps its middle
        canvas->Update();
        SyncDisplay();
        grow = !grow;
    }
    state.counters["resizes"] = benchmark::Counter(static_cast<double>(state.iterations()));
    canvas->SetZoom(100);
}
BENCHMARK(BM_ResizeBigMap)
    ->ArgsProduct({{25, 100, 400}, {0, 1}})
    ->ArgNames({"zoom", "maximise"})
    ->Unit(benchmark::kMillisecond);

// One placement on a 10000 x 10000 map and the turn of the event loop, with
// the undo history's panel hidden (Arg 0) or shown with 100 steps (1).
void BM_PlacementWithHistoryPanel(benchmark::State& state) {
    g_infoUndoLimit = 100;
    g_frame->GetDocument().Replace(BusyCorner(10000));
    g_frame->UpdateFrameSize();
    for (int i = 0; i < 100; ++i) g_frame->GetDocument().AddUndoPoint("Pencil, 1 cell");
    wxCommandEvent show(wxEVT_MENU, ID_ViewUndoHistory);
    show.SetInt(state.range(0) != 0 ? 1 : 0);
    g_frame->GetEventHandler()->ProcessEvent(show);
    Pump();
    int i = 0;
    for (auto _ : state) {
        const Element tile(i % 2 ? codes::kWoods : codes::kRoad);
        g_frame->GetCanvas()->SetElement(300 + (i * 37) % 9000, 300 + (i * 91) % 9000, tile, false, false);
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        ++i;
    }
    show.SetInt(0);
    g_frame->GetEventHandler()->ProcessEvent(show);
    Pump();
}
BENCHMARK(BM_PlacementWithHistoryPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A click on a tile of the terrain palette, two tiles in turn, and the
// paints it asks for (the page's cells and the status bar) and the event
// loop, up to the display server having drawn them.
void BM_PaletteClick(benchmark::State& state) {
    g_frame->GetDocument().Replace(BusyMap());
    g_frame->UpdateFrameSize();
    Pump();
    Page* page = g_frame->GetPage(0);
    int i = 0;
    for (auto _ : state) {
        const wxRect cell = Page::HighlightRect(i % 2 ? 1 : 3, 0);
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetEventObject(page);
        event.m_x = cell.x + cell.width / 2;
        event.m_y = cell.y + cell.height / 2;
        event.SetLeftDown(true);
        page->GetEventHandler()->ProcessEvent(event);
        g_frame->Update();  // the paints the click asked for, now
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        SyncDisplay();
        ++i;
    }
}
BENCHMARK(BM_PaletteClick)->Unit(benchmark::kMicrosecond);

// The display server of DISPLAY when it is an Xvfb of this machine: its
// process id, or 0.
long DisplayServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    long found = 0;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        std::ifstream file("/proc/" + std::string(entry->d_name) + "/cmdline");
        std::string program, first;
        if (!std::getline(file, program, '\0') || !std::getline(file, first, '\0')) continue;
        const std::size_t slash = program.rfind('/');
        if (program.substr(slash == std::string::npos ? 0 : slash + 1) == "Xvfb" && first == display) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// The run time of every thread of process `pid`, in nanoseconds.
double ProcessRunNs(long pid) {
    if (pid <= 0) return 0.0;
    double total = 0.0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0.0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0.0;
        if (file >> ns) total += ns;
    }
    closedir(dir);
    return total;
}

// Measures the display server's CPU time over a benchmark's loop and sets
// it as the counter "x_us" (microseconds per step; 0 without an Xvfb).
class ServerTime {
public:
    ServerTime() : m_pid(DisplayServer()) {
        SyncDisplay();
        m_start = ProcessRunNs(m_pid);
    }
    void Report(benchmark::State& state, double steps) {
        SyncDisplay();
        const wxSize view = g_frame->GetCanvas()->GetClientSize();
        state.counters["view_w"] = view.x;
        state.counters["view_h"] = view.y;
        const double spent = ProcessRunNs(m_pid) - m_start;
        state.counters["x_us"] = steps > 0 ? spent / 1000.0 / steps : 0.0;
    }

private:
    long m_pid;
    double m_start = 0.0;
};

// A view of 1280 x 720 window pixels at zoom `zoom` on a BusyCorner map of
// side `side`, scrolled a few cells in from the top left.
DrawPanel* ShowStepView(int zoom, int side) {
    DrawPanel* canvas = g_frame->GetCanvas();
    canvas->SetZoom(100);
    g_frame->GetDocument().Replace(BusyCorner(side));
    canvas->SetZoom(zoom);
    g_frame->UpdateFrameSize();
    Pump();
    canvas->SetClientSize(1280, 720);
    Pump();
    canvas->Scroll(static_cast<int>(canvas->GetView().Extent(8)), static_cast<int>(canvas->GetView().Extent(8)));
    Pump();
    return canvas;
}

// One notch of the wheel over the canvas, down and up by turns, and the
// paint it causes, up to the display server having drawn it, at zoom Arg 0
// on a map of side Arg 1. Counter x_us: the display server's CPU per notch.
void BM_WheelStep(benchmark::State& state) {
    DrawPanel* canvas = ShowStepView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool wheelScrolls = g_infoWheelScrolls;
    g_infoWheelScrolls = true;  // the wheel scrolls whatever tile is current
    ServerTime server;
    int i = 0;
    for (auto _ : state) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(canvas);
        event.m_x = 640;
        event.m_y = 360;
        event.m_wheelRotation = i % 2 ? 120 : -120;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        canvas->GetEventHandler()->ProcessEvent(event);
        canvas->Update();
        SyncDisplay();
        ++i;
    }
    server.Report(state, static_cast<double>(state.iterations()));
    g_infoWheelScrolls = wheelScrolls;
    canvas->SetZoom(100);
}
BENCHMARK(BM_WheelStep)
    ->ArgsProduct({{25, 100, 400}, {255, 4000}})
    ->ArgNames({"zoom", "side"})
    ->Unit(benchmark::kMicrosecond);

// A zoom step from zoom Arg 0 and back (out and back from the largest
// zoom), each with its paint up to the display server having drawn it, on a
// map of side Arg 1. Counter x_us: the display server's CPU per step.
void BM_ZoomStepAt(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0));
    DrawPanel* canvas = ShowStepView(from, static_cast<int>(state.range(1)));
    const int to = layout::ZoomIn(from) != from ? layout::ZoomIn(from) : layout::ZoomOut(from);
    ServerTime server;
    for (auto _ : state) {
        canvas->SetZoom(to);
        canvas->Update();
        SyncDisplay();
        canvas->SetZoom(from);
        canvas->Update();
        SyncDisplay();
    }
    server.Report(state, 2.0 * static_cast<double>(state.iterations()));
    state.counters["steps"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
    canvas->SetZoom(100);
}
BENCHMARK(BM_ZoomStepAt)
    ->ArgsProduct({{25, 100, 400}, {255, 4000}})
    ->ArgNames({"zoom", "side"})
    ->Unit(benchmark::kMicrosecond);

// A palette click (two tiles in turn) with the canvas at zoom Arg 0 on a map
// of side Arg 1, its paints and the display server's work included.
// Counter x_us: the display server's CPU per click.
void BM_PaletteClickAt(benchmark::State& state) {
    DrawPanel* canvas = ShowStepView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Page* page = g_frame->GetPage(0);
    ServerTime server;
    int i = 0;
    for (auto _ : state) {
        const wxRect cell = Page::HighlightRect(i % 2 ? 1 : 3, 0);
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetEventObject(page);
        event.m_x = cell.x + cell.width / 2;
        event.m_y = cell.y + cell.height / 2;
        event.SetLeftDown(true);
        page->GetEventHandler()->ProcessEvent(event);
        g_frame->Update();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        SyncDisplay();
        ++i;
    }
    server.Report(state, static_cast<double>(state.iterations()));
    canvas->SetZoom(100);
}
BENCHMARK(BM_PaletteClickAt)
    ->ArgsProduct({{25, 100, 400}, {255, 4000}})
    ->ArgNames({"zoom", "side"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const wxLongLong started = wxGetUTCTimeUSec();
    if (!StartToolkit(argc, argv)) return 1;
    std::fprintf(stderr, "toolkit start-up: %.1f ms\n", (wxGetUTCTimeUSec() - started).ToDouble() / 1000.0);
    g_infoDrawCursor = false;
    return RunWithMainWindow(g_frame);
}
