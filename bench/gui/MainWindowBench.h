#pragma once
// The set-up the window benchmarks share: the toolkit on the display and the
// editor's main window, shown while the benchmarks run.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "ui/Globals.h"

// Lets the toolkit process pending events (realising windows, sizes, paints).
inline void Pump() {
    for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
}

// Starts the toolkit on the display (after benchmark::Initialize took its
// own options); false when there is no display.
inline bool StartToolkit(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv);
}

// Runs the benchmarks chosen on the command line with the editor's main
// window shown as `frame`; `settle` lets the toolkit catch up after the
// window is shown and after it is destroyed. Ends the toolkit.
inline int RunWithMainWindow(FrameMain*& frame, void (*settle)() = Pump) {
    SetProgramStrings();
    AppMain::RegisterImageHandlers();
    frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    settle();
    benchmark::RunSpecifiedBenchmarks();
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    settle();
    wxEntryCleanup();
    return 0;
}
