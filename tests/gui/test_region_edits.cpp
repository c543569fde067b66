// The magic wand, Fill Selection, Replace Tiles and Swap Armies in the real
// window: clicks on the canvas, the menu commands and their dialogs.

#include <functional>
#include <string>
#include <utility>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "dialogs/DialogRegionEdits.h"
#include "model/TileCodes.h"
#include "model/TileNames.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

constexpr int kVantorCity = codes::Building(codes::kCity, 0);
constexpr int kCaldrusCity = codes::Building(codes::kCity, 1);

void Click(DrawPanel* canvas, int x, int y, bool ctrl = false) {
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        MouseInput input;
        input.left = type == wxEVT_LEFT_DOWN;
        input.ctrl = ctrl;
        SendMouse(canvas, type, wxPoint(16 * x + 8, 16 * y + 8), input);
    }
}

// Chooses the tile named `name` in a tile choice, as a user would.
void ChooseTile(wxChoice* choice, Element tile) {
    const int index = choice->FindString(wxString::FromUTF8(tile::Name(tile)));
    ASSERT_NE(wxNOT_FOUND, index) << tile::Name(tile);
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
}

class RegionEdits : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_infoDrawCursor = false;
        canvas = frame->GetCanvas();
        // Plains with a lake, two woods and two Caldrus cities.
        Map map(12, 8);
        map.Fill(Element(codes::kPlains));
        for (int x = 2; x <= 4; ++x)
            for (int y = 1; y <= 2; ++y) map.SetBackground(x, y, Element(codes::kSea), true);
        map.SetBackground(3, 3, Element(codes::kSea), true);
        map.SetBackground(8, 1, Element(codes::kWoods), true);
        map.SetBackground(9, 1, Element(codes::kWoods), true);
        map.SetBackground(1, 6, Element(codes::kWoods), true);
        map.SetBackground(6, 5, Element(kCaldrusCity), true);
        map.SetBackground(10, 6, Element(kCaldrusCity), true);
        map.UpdateDraw();
        ShowMap(std::move(map));
        Command(ID_ToolMagicWand);
        Pump();
    }

    const Map& MapNow() const { return frame->GetDocument().GetMap(); }
    const edit::FloatingSelection& Selection() const { return frame->GetDocument().GetSelection(); }
    std::string LastStep() const { return frame->GetDocument().GetHistory().UndoNames().back(); }

    DrawPanel* canvas = nullptr;
};

}  // namespace

TEST_F(RegionEdits, TheWandSelectsTheLakeAndCtrlEveryWoods) {
    EXPECT_EQ(edit::Tool::MagicWand, canvas->GetMode());
    EXPECT_TRUE(frame->GetToolBar()->GetToolState(ID_ToolMagicWand));
    Click(canvas, 3, 1);
    ASSERT_TRUE(Selection().Exists());
    EXPECT_EQ(7u, Selection().HeldCount()) << "the lake and nothing else";
    EXPECT_EQ(Rect({2, 1, 3, 3}), Selection().GetArea());
    EXPECT_FALSE(Selection().Holds(2, 3));
    EXPECT_EQ(0u, frame->GetDocument().GetHistory().UndoCount());

    Click(canvas, 8, 1, true);
    EXPECT_EQ(3u, Selection().HeldCount()) << "every woods of the map";
    EXPECT_TRUE(Selection().Holds(1, 6));
    EXPECT_TRUE(Selection().Holds(9, 1));

    // The selection tool takes the wand's selection over.
    Command(ID_ToolSelection);
    EXPECT_TRUE(Selection().Exists());
    Command(ID_ToolPencil);
    EXPECT_FALSE(Selection().Exists()) << "another tool applies and ends it";
}

TEST_F(RegionEdits, DeleteUnitsAndFillSelectionTouchOnlyTheHeldCells) {
    EditMap(frame, [](Map& map) {
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 8; ++y) map.SetForeground(x, y, Element(codes::kRifleman));
    });
    Click(canvas, 8, 1, true);  // the three woods
    Command(ID_EditDeleteUnits);
    Command(ID_EditCancelSelection);
    int units = 0;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 8; ++y) units += MapNow().GetForeground(x, y) != codes::kNoUnit;
    EXPECT_EQ(codes::kNoUnit, MapNow().GetForeground(8, 1).GetValue());
    EXPECT_EQ(codes::kNoUnit, MapNow().GetForeground(1, 6).GetValue());
    EXPECT_EQ(codes::kRifleman, MapNow().GetForeground(0, 6).GetValue());
    EXPECT_EQ(units, 12 * 8 - 7 - 3) << "riflemen stood on land only; the woods lost theirs";

    // Fill Selection with the palette's tile (plains at first on the terrain page).
    frame->GetDocument().Undo();
    Click(canvas, 3, 1);  // the lake
    const Map before = MapNow();
    Command(ID_EditFillSelection);
    EXPECT_EQ("Fill Selection", LastStep());
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 8; ++y) {
            const bool lake = (x >= 2 && x <= 4 && y >= 1 && y <= 2) || (x == 3 && y == 3);
            if (lake)
                EXPECT_FALSE(MapNow().GetBackground(x, y).IsSea()) << x << ", " << y;
            else
                EXPECT_EQ(before.GetBackground(x, y), MapNow().GetBackground(x, y)) << x << ", " << y;
        }
    EXPECT_NE(wxString::npos, frame->GetStatusBar()->GetStatusText(0).find("7 cells filled"));
}

TEST_F(RegionEdits, ReplaceTurnsTheCitiesInOneStepAndSwapArmiesTurnsThemBack) {
    DialogHook hook;
    bool counted = false;
    wxTEST_DIALOG(Command(ID_EditReplaceTiles), Expect<DialogReplaceTiles>([&](DialogReplaceTiles* dialog) {
                      ChooseTile(dialog->m_find, Element(kCaldrusCity));
                      ChooseTile(dialog->m_with, Element(kVantorCity));
                      counted = dialog->m_count->GetLabel() == "2 cells will change";
                      EXPECT_EQ("On the whole map", dialog->m_scope->GetLabel());
                      return wxID_OK;
                  }));
    EXPECT_TRUE(counted);
    EXPECT_EQ(kVantorCity, MapNow().GetBackground(6, 5).GetValue());
    EXPECT_EQ(kVantorCity, MapNow().GetBackground(10, 6).GetValue());
    EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
    EXPECT_EQ("Replace Tiles", LastStep());
    EXPECT_EQ("2 cells replaced", frame->GetStatusBar()->GetStatusText(0));

    wxTEST_DIALOG(Command(ID_MapSwapArmies), Expect<DialogSwapArmies>([](DialogSwapArmies* dialog) {
                      EXPECT_EQ(0, dialog->GetFirst());
                      EXPECT_EQ(1, dialog->GetSecond());
                      return wxID_OK;
                  }));
    EXPECT_EQ(kCaldrusCity, MapNow().GetBackground(6, 5).GetValue());
    EXPECT_EQ(kCaldrusCity, MapNow().GetBackground(10, 6).GetValue());
    EXPECT_EQ("Swap Armies", LastStep());

    // Cancel changes nothing.
    wxTEST_DIALOG(Command(ID_EditReplaceTiles),
                  Expect<DialogReplaceTiles>([](DialogReplaceTiles*) { return wxID_CANCEL; }));
    EXPECT_EQ(2u, frame->GetDocument().GetHistory().UndoCount());
    hook.CheckUnmetExpectations();
}
