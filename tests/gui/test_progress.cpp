// Long operations show their progress after a moment: a paint bucket's fill
// over a large map in four-way symmetry, carried out or cancelled (and then
// taken back whole).

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "model/TileCodes.h"
#include "palette/Page.h"
#include "ui/ProgressWindow.h"

namespace {

class Progressing : public FrameTest {
protected:
    void TearDown() override {
        ProgressWindow::ShownHook() = nullptr;
        FrameTest::TearDown();
    }
    // A sea of `side` x `side` cells, shown without history, in four-way
    // symmetry, with the bucket and plains chosen.
    void SeaWithBucket(int side) {
        Map sea(side, side);
        sea.Fill(Element(codes::kSea));
        ShowMap(std::move(sea));
        frame->GetDocument().SetSymmetry(edit::Symmetry::FourWays);
        ASSERT_TRUE(frame->GetPage(0)->SetCurrent(Element(codes::kPlains)));
        frame->GetNotebook()->SetSelection(0);
        frame->GetCanvas()->SetMode(edit::Tool::PaintBucket);
    }
    void ClickCorner() {
        DrawPanel* canvas = frame->GetCanvas();
        SendMouse(canvas, wxEVT_LEFT_DOWN, 8, 8, true);
        SendMouse(canvas, wxEVT_LEFT_UP, 8, 8);
        Pump();
    }
    // What the hook saw of the dialog: whether it showed, with Cancel.
    struct Seen {
        int dialogs = 0;
        bool cancelButton = false;
    };
    void Watch(Seen& seen, bool pressCancel) {
        ProgressWindow::ShownHook() = [&seen, pressCancel](wxGenericProgressDialog& dialog) {
            ++seen.dialogs;
            wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
            seen.cancelButton = cancel != nullptr && cancel->IsShown();
            EXPECT_EQ("Filling...", dialog.GetMessage());
            if (pressCancel && cancel != nullptr) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(cancel);
                cancel->GetEventHandler()->ProcessEvent(click);
            }
        };
    }
};

}  // namespace

TEST_F(Progressing, ALongFillShowsItsProgressAndCancelTakesItBack) {
    // Big enough to take well over the moment before the dialog shows.
    constexpr int kSide = 4000;
    SeaWithBucket(kSide);
    Seen seen;
    Watch(seen, true);
    ClickCorner();
    EXPECT_EQ(1, seen.dialogs);
    EXPECT_TRUE(seen.cancelButton);
    const Map& map = frame->GetDocument().GetMap();
    for (const int at : {0, kSide / 2, kSide - 1})
        EXPECT_EQ(codes::kSea, map.GetBackground(at, at).GetValue()) << "the fill is taken back whole";
    EXPECT_FALSE(frame->GetDocument().IsModified());
    EXPECT_FALSE(frame->GetDocument().CanUndo()) << "nothing to undo: the fill never happened";

    // Carried out, the same fill shows the dialog and covers the sea.
    seen = Seen();
    Watch(seen, false);
    ClickCorner();
    EXPECT_EQ(1, seen.dialogs);
    for (const int at : {0, kSide / 2, kSide - 1}) EXPECT_EQ(codes::kPlains, map.GetBackground(at, at).GetValue());
    EXPECT_TRUE(frame->GetDocument().CanUndo());
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(nullptr, wxDynamicCast(window, wxGenericProgressDialog)) << "the dialog is gone";
}

TEST_F(Progressing, AQuickFillShowsNothing) {
    SeaWithBucket(60);
    Seen seen;
    Watch(seen, true);
    ClickCorner();
    EXPECT_EQ(0, seen.dialogs);
    EXPECT_EQ(codes::kPlains, frame->GetDocument().GetMap().GetBackground(30, 30).GetValue());
}
