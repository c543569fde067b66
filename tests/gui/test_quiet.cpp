// The toolkit prints nothing while the editor's windows open: every window
// and dialog is opened in a child process in which any toolkit warning or
// critical message ends the process (G_DEBUG=fatal-warnings).

#include <cstdlib>
#include <string>

#include <wx/dialog.h>
#include <wx/notebook.h>

#include "GuiTest.h"
#include "TempDir.h"
#include "canvas/DrawPanel.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPreferences.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/DialogStatus.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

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

    // A small map fitted at the smallest zoom is a small canvas; zoomed in,
    // it needs scroll bars, which must find room.
    frame->GetDocument().Reset(Map(16, 12));
    frame->GetCanvas()->SetZoom(25);
    frame->UpdateFrameSize();
    Pump();
    for (const int zoom : {100, 400, 25, 200}) {
        frame->GetCanvas()->SetZoom(zoom);
        Pump();
    }
    frame->GetCanvas()->SetZoom(100);

    Map map(30, 20);
    map.SetName("Harbour");
    map.SetDescription("Two islands\nand a strait.");
    ShowAndClose(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
    ShowAndClose(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition));
    // Texts the toolkit's fields cannot hold as they are: a zero byte, a
    // name longer than its field.
    map.SetName(std::string(300, 'N'));
    map.SetDescription(std::string("C-style\0end\0", 12));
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
    const ChildRun child = RunTestsInChild("QuietChild.*", {{"BDS_QUIET_CHILD", "1"}}, false);
    const std::string& printed = child.printed;
    EXPECT_TRUE(child.Succeeded()) << "the child ended with status " << child.status << " after printing:\n" << printed;
    EXPECT_EQ(std::string::npos, printed.find("Gtk-")) << printed;
    EXPECT_EQ(std::string::npos, printed.find("GLib")) << printed;
}
