// The problem list below the palette: shown and hidden from the View menu
// and remembered, listing the map's problems after each edit without
// holding up the edit, and a double click bringing a problem into view.

#include <chrono>
#include <cstdio>
#include <thread>

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/vlbox.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "io/ViewSettings.h"
#include "layout/View.h"
#include "overview/OverviewWindow.h"
#include "problems/ProblemsPanel.h"
#include "ui/Ids.h"

namespace {

class Problems : public FrameTest {
protected:
    void TearDown() override {
        // The next window starts as the user would find it.
        if (frame && frame->GetProblems()->IsShown()) Command(ID_ViewProblems, false);
        FrameTest::TearDown();
        std::remove(io::ViewSettingsFile().c_str());
    }

    // Pumps events until the list has its answer for the map as it is.
    void WaitForTheList() {
        for (int i = 0; i < 500 && frame->GetProblems()->Checking(); ++i) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(frame->GetProblems()->Checking());
        Pump();
    }

    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const analysis::Problem& p : frame->GetProblems()->GetProblems()) codes.push_back(p.code);
        return codes;
    }

    // A double click on row `row` of the list, as the list reports it.
    void DoubleClick(int row) {
        auto* list = static_cast<wxVListBox*>(frame->GetProblems()->GetList());
        list->SetSelection(row);
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
        click.SetEventObject(list);
        click.SetInt(row);
        list->GetEventHandler()->ProcessEvent(click);
        Pump();
    }

    bool MenuChecked() {
        frame->GetMenuBar()->GetMenu(frame->GetMenuBar()->FindMenu("View"))->UpdateUI(frame);
        return frame->GetMenuBar()->FindItem(ID_ViewProblems)->IsChecked();
    }
};

// The cells the canvas shows whole.
Rect WholeCells(DrawPanel* canvas) {
    const wxSize client = canvas->GetClientSize();
    const layout::View view = canvas->GetView();
    const edit::Point<int> first = view.Cell({0, 0});
    const edit::Point<int> last = view.Cell({client.x - 1, client.y - 1});
    return {first.x + 1, first.y + 1, last.x - first.x - 1, last.y - first.y - 1};
}

bool Contains(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height; }

}  // namespace

TEST_F(Problems, TheViewMenuShowsTheListBelowThePaletteAndTheSettingsKeepIt) {
    ProblemsPanel* panel = frame->GetProblems();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(MenuChecked());
    const int heightBefore = frame->GetClientSize().y;

    Command(ID_ViewProblems, true);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(MenuChecked());
    // In the palette's column, below it, as wide as it.
    const wxRect palette = frame->GetNotebook()->GetRect();
    const wxRect list = panel->GetRect();
    EXPECT_EQ(palette.x, list.x);
    EXPECT_EQ(palette.width, list.width);
    EXPECT_GT(list.y, palette.GetBottom());
    EXPECT_LE(list.GetBottom(), frame->GetClientSize().y);
    EXPECT_GE(frame->GetClientSize().y, heightBefore);
    EXPECT_GT(list.height, 50);
    EXPECT_TRUE(io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom).problems);

    // With the overview the two share the column, the overview first.
    Command(ID_ViewOverview, true);
    ASSERT_NE(nullptr, frame->GetOverview());
    const wxRect overview = frame->GetOverview()->GetRect();
    EXPECT_EQ(palette.x, panel->GetRect().x);
    EXPECT_GT(panel->GetRect().y, overview.GetBottom());
    EXPECT_GT(overview.y, palette.GetBottom());
    Command(ID_ViewOverview, false);

    // A new sea map has nothing wrong with it.
    WaitForTheList();
    EXPECT_TRUE(Codes().empty());
    ASSERT_NE(nullptr, panel->GetEmptyText());
    EXPECT_EQ(ProblemsPanel::kNoProblems, panel->GetEmptyText()->GetLabel());
    EXPECT_EQ("No problems found", std::string(ProblemsPanel::kNoProblems));

    // A window opened next shows the list again.
    frame->Destroy();
    Pump();
    frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    EXPECT_TRUE(frame->GetProblems()->IsShown());
    Command(ID_ViewProblems, false);
    EXPECT_FALSE(frame->GetProblems()->IsShown());
    EXPECT_FALSE(io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom).problems);
}

TEST_F(Problems, TheListFollowsTheEditsAndFollowsTheSymmetryMode) {
    Map map(30, 20);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(2, 2, Element(codes::kHeadquarters), false);
    ShowMap(map);
    Command(ID_ViewProblems, true);
    WaitForTheList();
    EXPECT_TRUE(Codes().empty());

    // A second HQ of the same army, placed as the canvas places it (shift
    // keeps the first one).
    frame->GetCanvas()->SetElement(20, 10, Element(codes::kHeadquarters), false, true);
    EXPECT_TRUE(frame->GetProblems()->Checking()) << "checked after a pause, not during the edit";
    WaitForTheList();
    EXPECT_EQ((std::vector<std::string>{"two-hqs"}), Codes());

    Command(ID_EditSymmetryLeftRight);
    WaitForTheList();
    EXPECT_EQ((std::vector<std::string>{"two-hqs", "asymmetric"}), Codes());
    Command(ID_EditSymmetryNone);
    WaitForTheList();
    EXPECT_EQ((std::vector<std::string>{"two-hqs"}), Codes());

    // A map whose file has a legacy format is checked against that format:
    // the first edition knows no pipes.
    EditMap(frame, [](Map& m) { m.SetBackground(5, 5, Element(codes::kPipe), false); });
    frame->SetFileName(wxFileName("/tmp/old.bdm"));
    WaitForTheList();
    EXPECT_EQ((std::vector<std::string>{"two-hqs", "legacy-tiles"}), Codes());
    EXPECT_EQ("bdm", frame->GetProblems()->GetProblems().back().format);
    frame->SetFileName(wxFileName("/tmp/new.bds"));
    WaitForTheList();
    EXPECT_EQ((std::vector<std::string>{"two-hqs"}), Codes());
}

TEST_F(Problems, ADoubleClickBringsAPortWithoutSeaIntoViewAndMarksIt) {
    // A big map of plains with an HQ in its top-left corner and a port far
    // from it, on dry land.
    Map map(200, 150);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(1, 1, Element(codes::kHeadquarters), false);
    map.SetBackground(170, 130, Element(codes::Building(codes::kPort, codes::kNeutral)), false);
    ShowMap(map);
    Command(ID_ViewProblems, true);
    WaitForTheList();
    ASSERT_EQ((std::vector<std::string>{"port-without-sea"}), Codes());
    DrawPanel* canvas = frame->GetCanvas();
    ASSERT_FALSE(Contains(WholeCells(canvas), 170, 130)) << "the port starts out of view";

    DoubleClick(0);
    EXPECT_TRUE(Contains(WholeCells(canvas), 170, 130));
    ASSERT_EQ(1u, canvas->GetMarks().size());
    EXPECT_EQ((Rect{170, 130, 1, 1}), canvas->GetMarks().front());

    // At another zoom too.
    canvas->Scroll(0, 0);
    Command(ID_ViewZoomIn);
    Command(ID_ViewZoomIn);
    Pump();
    ASSERT_FALSE(Contains(WholeCells(canvas), 170, 130));
    DoubleClick(0);
    EXPECT_TRUE(Contains(WholeCells(canvas), 170, 130));
    Command(ID_ViewActualSize);
}
