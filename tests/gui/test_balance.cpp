// Who reaches what first, in the real window: View > Show Territory tints
// the canvas at every zoom (never the screenshot) and is kept for the next
// start, the status bar tells each army's steps to the pointer's cell, and
// Map > Balance opens a window beside the map that follows the edits and
// shows a property when it is clicked.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "GuiTest.h"
#include "MapFixture.h"
#include "TempDir.h"
#include "analysis/Balance.h"
#include "canvas/DrawPanel.h"
#include "dialogs/BalanceWindow.h"
#include "io/ViewSettings.h"
#include "layout/View.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

const std::map<char, int> kCity = {{'N', codes::Building(codes::kCity, codes::kNeutral)}};

// Vantor's HQ at the west end, Caldrus's at the east end, a city between
// them that both reach in 8 steps, one that only Vantor reaches first, and
// a little sea.
Map Corridor() {
    return fixture::MakeMap(
        {
            "0#######N#######1",
            "#################",
            "N##############..",
        },
        kCity);
}

class Balance : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        ShowMap(Corridor());
    }

    // Until the race for the map as it is now has been shown.
    void WaitForRace() {
        for (int i = 0; i < 1000; ++i) {
            Pump();
            if (!frame->BalanceBusy()) break;
        }
        ASSERT_FALSE(frame->BalanceBusy()) << "the race did not finish";
        for (int i = 0; i < 3; ++i) Pump();
        ASSERT_TRUE(frame->GetBalance());
    }

    // Zooms with the menu to `percent`, fits the window and scrolls to the
    // top-left corner.
    void ZoomTo(int percent) {
        CanvasTest::ZoomTo(percent);
        frame->UpdateFrameSize();
        canvas->Scroll(0, 0);
        Pump();
    }

    // The status fields' texts.
    std::vector<wxString> StatusTexts() const {
        std::vector<wxString> texts;
        wxStatusBar* status = frame->GetStatusBar();
        for (int i = 0; i < status->GetFieldsCount(); ++i) texts.push_back(status->GetStatusText(i));
        return texts;
    }
};

// Which of the two armies' colours a pixel leans to: 0 Vantor's vermilion,
// 1 Caldrus's blue, -1 neither.
int Leans(const wxImage& image, wxPoint at) {
    const int r = image.GetRed(at.x, at.y);
    const int b = image.GetBlue(at.x, at.y);
    if (r > b + 30) return 0;
    if (b > r + 30) return 1;
    return -1;
}

bool SamePixel(const wxImage& a, const wxImage& b, wxPoint at) {
    return a.GetRed(at.x, at.y) == b.GetRed(at.x, at.y) && a.GetGreen(at.x, at.y) == b.GetGreen(at.x, at.y) &&
           a.GetBlue(at.x, at.y) == b.GetBlue(at.x, at.y);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Balance, TheCommandsStandInTheirMenusAndTheSwitchIsKept) {
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenuItem* territory = bar->FindItem(ID_ViewShowTerritory);
    wxMenuItem* balance = bar->FindItem(ID_MapBalance);
    ASSERT_TRUE(territory && balance);
    EXPECT_EQ("Show Te&rritory\tCtrl+T", territory->GetItemLabel());
    EXPECT_TRUE(territory->IsCheckable());
    EXPECT_EQ("&Balance...", balance->GetItemLabel());
    EXPECT_EQ(bar->GetMenu(bar->FindMenu("Map")), balance->GetMenu());
    EXPECT_EQ(bar->GetMenu(bar->FindMenu("View")), territory->GetMenu());

    EXPECT_FALSE(frame->GetShowTerritory());
    Command(ID_ViewShowTerritory, true);
    bar->GetMenu(bar->FindMenu("View"))->UpdateUI(frame);
    EXPECT_TRUE(territory->IsChecked());
    EXPECT_TRUE(io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom).territory) << "kept for the next start";
    Command(ID_ViewShowTerritory, false);
    EXPECT_FALSE(io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom).territory);
}

TEST_F(Balance, TheTerritoryTintsTheCanvasAtEveryZoomButNotTheScreenshot) {
    // The corridor in the corner of a sea large enough for a canvas at 25 %.
    Map map(60, 40);
    for (int x = 0; x < 17; ++x)
        for (int y = 0; y < 3; ++y) map.SetBackground(x, y, Corridor().GetBackground(x, y), false);
    map.UpdateDraw();
    ShowMap(std::move(map));
    TempDir dir;
    const std::string plainShot = dir / "plain.png";
    ASSERT_TRUE(frame->DoScreenshotWrite(wxFileName(plainShot), 1));
    Command(ID_ViewShowTerritory, true);
    WaitForRace();
    ASSERT_EQ(frame->GetBalance(), canvas->GetTerritory());
    const std::string tintedShot = dir / "tinted.png";
    ASSERT_TRUE(frame->DoScreenshotWrite(wxFileName(tintedShot), 1));
    EXPECT_EQ(FileBytes(plainShot), FileBytes(tintedShot)) << "screenshots show the map only";

    // A cell of each army and one of the sea, each brought into view.
    const struct {
        int x, y;
        int leans;  // -1: as without the territory
    } cells[] = {{3, 1, 0}, {12, 1, 1}, {16, 2, -1}};
    for (const int zoom : layout::kZooms) {
        SCOPED_TRACE(zoom);
        ZoomTo(zoom);
        for (const auto& c : cells) {
            SCOPED_TRACE(c.x);
            frame->ShowCell(c.x, c.y);
            Pump();
            const wxImage tinted = GrabScreen(canvas);
            Command(ID_ViewShowTerritory, false);
            const wxImage plain = GrabScreen(canvas);
            Command(ID_ViewShowTerritory, true);
            ASSERT_TRUE(tinted.IsOk() && plain.IsOk());
            const wxPoint at = Centre(c.x, c.y);
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < tinted.GetWidth() && at.y < tinted.GetHeight())
                << at.x << ", " << at.y;
            if (c.leans < 0) {
                EXPECT_TRUE(SamePixel(tinted, plain, at)) << "the sea is nobody's";
            } else {
                EXPECT_FALSE(SamePixel(tinted, plain, at));
                EXPECT_EQ(c.leans, Leans(tinted, at));
            }
        }
    }
}

TEST_F(Balance, TheTintFollowsAnEdit) {
    Command(ID_ViewShowTerritory, true);
    WaitForRace();
    const wxPoint at = Centre(6, 1);
    EXPECT_EQ(0, Leans(GrabScreen(canvas), at));
    // A wall of sea cuts Vantor off from the east: the cell turns Caldrus's.
    EditMap(frame, [](Map& map) {
        for (int y = 0; y < 3; ++y) map.SetBackground(5, y, Element(codes::kSea), false);
    });
    WaitForRace();
    EXPECT_EQ(1, Leans(GrabScreen(canvas), at));
}

TEST_F(Balance, ANewMapOfAnotherSizeDropsTheOldTint) {
    Command(ID_ViewShowTerritory, true);
    WaitForRace();
    ASSERT_TRUE(canvas->GetTerritory());
    Map other = Corridor();
    other.SetSize(20, 5, Element(codes::kPlains));
    frame->GetDocument().Replace(other);
    EXPECT_FALSE(canvas->GetTerritory()) << "no tint of the old map over the new one";
    WaitForRace();
    ASSERT_TRUE(canvas->GetTerritory());
    EXPECT_EQ(20, canvas->GetTerritory()->width);
}

TEST_F(Balance, TheStatusBarTellsHowFarEachArmyIs) {
    const wxString steps = "Vantor 7, Caldrus 9 steps";
    auto shows = [&](const wxString& text) {
        for (const wxString& field : StatusTexts())
            if (field == text) return true;
        return false;
    };
    SendMouse(canvas, wxEVT_MOTION, Centre(7, 0).x, Centre(7, 0).y);
    Pump();
    EXPECT_FALSE(shows(steps)) << "not without the territory";
    Command(ID_ViewShowTerritory, true);
    WaitForRace();
    SendMouse(canvas, wxEVT_MOTION, Centre(7, 0).x, Centre(7, 0).y);
    Pump();
    EXPECT_TRUE(shows(steps));
    SendMouse(canvas, wxEVT_MOTION, Centre(16, 2).x, Centre(16, 2).y);
    Pump();
    EXPECT_TRUE(shows("No army reaches this cell"));
    Command(ID_ViewShowTerritory, false);
    SendMouse(canvas, wxEVT_MOTION, Centre(7, 0).x, Centre(7, 0).y);
    Pump();
    EXPECT_FALSE(shows(steps));
}

TEST_F(Balance, TheWindowFollowsTheEdits) {
    Command(ID_MapBalance);
    BalanceWindow* window = frame->GetBalanceWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ("Map Balance", window->GetTitle());
    EXPECT_TRUE(window->IsShown());
    WaitForRace();
    // Land: of the 49 walkable cells Vantor reaches 24 first, Caldrus 22.
    std::vector<std::vector<wxString>> table = window->GetTable();
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ((std::vector<wxString>{"", "Cities", "Bases", "Airports", "Ports", "Towers", "Labs", "Total",
                                     "Nearest city", "Land", "HQ steps"}),
              table[0]);
    EXPECT_EQ((std::vector<wxString>{"Vantor", "1", "0", "0", "0", "0", "0", "1", "2", "49 %", "Caldrus 16"}),
              table[1]);
    EXPECT_EQ((std::vector<wxString>{"Caldrus", "0", "0", "0", "0", "0", "0", "0", "8", "45 %", "Vantor 16"}),
              table[2]);
    EXPECT_EQ("Vantor reaches 1 more city first than Caldrus", window->GetVerdict());
    ASSERT_EQ(1u, window->GetProperties()->GetCount());
    EXPECT_EQ("Neutral city at (8, 0): Vantor and Caldrus tie at 8 steps", window->GetProperties()->GetString(0));
    EXPECT_EQ(
        "Ground vehicles: No army has a base or a ground vehicle: there is no race to judge\n"
        "Vessels: No army has a port or a vessel: there is no race to judge\n"
        "Aircraft: No army has an airport or an aircraft: there is no race to judge",
        window->GetOtherVerdicts());

    // A city on Caldrus's side evens the race; the window is told.
    EditMap(frame,
            [](Map& map) { map.SetBackground(16, 1, Element(codes::Building(codes::kCity, codes::kNeutral)), false); });
    WaitForRace();
    EXPECT_EQ(window, frame->GetBalanceWindow());
    EXPECT_EQ("Fair: every army reaches 1 city first", window->GetVerdict());
    table = window->GetTable();
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ("1", table[2][1]);
    EXPECT_EQ("1", table[2][7]);

    // The map put back as it was.
    frame->GetDocument().Replace(Corridor());
    WaitForRace();
    EXPECT_EQ("Vantor reaches 1 more city first than Caldrus", window->GetVerdict());

    window->Close();
    Pump();
    EXPECT_FALSE(frame->GetBalanceWindow());
}

// The window opens beside the main window and stays on the screen when it
// grows with the race's answer, wherever the main window stands; a window
// that opened below the main window with little room left grows past the
// screen's bottom edge otherwise.
TEST_F(Balance, TheWindowStaysOnTheScreenWhereverTheMainWindowStands) {
    const int display = wxDisplay::GetFromWindow(frame);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = frame->GetSize();
    const int bottom = area.GetBottom() + 1 - size.y;
    // clang-format off
    const struct {
        const char* where;
        wxPoint at;
    } cases[] = {
        {"top left", area.GetTopLeft()},
        {"in the middle", area.GetTopLeft() + (area.GetSize() - size) / 2},
        {"at the bottom", {area.x, bottom}},
        {"150 pixels above the bottom", {area.x + 40, bottom - 150}},
        {"200 pixels above the bottom", {area.x + 40, bottom - 200}},
        {"250 pixels above the bottom", {area.x + 40, bottom - 250}},
        {"bottom right", {area.GetRight() + 1 - size.x, bottom}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        frame->Move(c.at);
        Pump();
        Command(ID_MapBalance);
        WaitForRace();
        BalanceWindow* window = frame->GetBalanceWindow();
        ASSERT_TRUE(window);
        ASSERT_EQ(3u, window->GetTable().size()) << "the answer is shown";
        const wxRect rect = window->GetRect();
        EXPECT_TRUE(area.Contains(rect)) << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height
                                         << " in " << area.width << " x " << area.height;
        window->Close();
        Pump();
        ASSERT_FALSE(frame->GetBalanceWindow());
    }
}

TEST_F(Balance, AClickOnAPropertyShowsItOnTheCanvas) {
    // A big map with a city walled in by sea in its far corner.
    Map map(150, 120);
    map.Fill(Element(codes::kPlains));
    for (int x = 135; x < 150; ++x) map.SetBackground(x, 105, Element(codes::kSea), false);
    for (int y = 105; y < 120; ++y) map.SetBackground(135, y, Element(codes::kSea), false);
    map.SetBackground(140, 112, Element(codes::Building(codes::kCity, codes::kNeutral)), false);
    map.SetBackground(2, 2, Element(codes::Building(codes::kHeadquarters, 0)), false);
    map.UpdateDraw();
    ShowMap(std::move(map));
    canvas->Scroll(0, 0);
    Command(ID_MapBalance);
    WaitForRace();
    BalanceWindow* window = frame->GetBalanceWindow();
    ASSERT_TRUE(window);
    wxListBox* list = window->GetProperties();
    ASSERT_EQ(1u, list->GetCount());
    EXPECT_EQ("Neutral city at (140, 112): no army reaches it", list->GetString(0));
    EXPECT_EQ("Only Vantor takes part: there is no race to judge", window->GetVerdict());

    list->SetSelection(0);
    wxCommandEvent click(wxEVT_LISTBOX, list->GetId());
    click.SetEventObject(list);
    click.SetInt(0);
    list->GetEventHandler()->ProcessEvent(click);
    Pump();
    const wxPoint at = Centre(140, 112);
    const wxSize client = canvas->GetClientSize();
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < client.x && at.y < client.y) << at.x << ", " << at.y;
}

}  // namespace
