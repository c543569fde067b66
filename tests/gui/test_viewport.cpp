// The canvas as a viewport of the map in the real window: it fills the
// room the window gives it at every zoom, keeps the cell in its middle
// through zooms and resizes, centres a map smaller than itself, and the
// status bar and the title say what lies under the pointer and which map
// the window shows.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "GuiTest.h"
#include "app/HistoryPanel.h"
#include "app/StatusFields.h"
#include "canvas/DrawPanel.h"
#include "io/ViewSettings.h"
#include "layout/View.h"
#include "model/TileCodes.h"
#include "palette/Page.h"
#include "render/Compositor.h"
#include "tool/ToolTable.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

using edit::Point;

namespace {

class Viewport : public CanvasTest {
protected:
    void Start(int width, int height) {
        Map map(width, height);
        map.Fill(Element(codes::kPlains));
        map.UpdateDraw();
        ShowMap(std::move(map));
    }

    // The cell in the middle of the canvas's view.
    Point<int> MiddleCell() const {
        const wxSize client = canvas->GetClientSize();
        return canvas->GetView().Cell({client.x / 2, client.y / 2});
    }

    // The gaps right of and below the canvas as the fitting left them.
    void RememberMargins() {
        const wxRect area = canvas->GetRect();
        gapRight = frame->GetNotebook()->GetPosition().x - area.GetRight() - 1;
        gapBelow = frame->GetClientSize().y - area.GetBottom() - 1;
    }

    // The canvas takes the client area left of the palette and above the
    // status bar, with the margins of the fitting, and its scroll range is
    // the map at its zoom.
    void ExpectCanvasFillsTheRoom(int mapWidth, int mapHeight) {
        const wxSize client = frame->GetClientSize();
        const wxRect area = canvas->GetRect();
        const wxRect palette = frame->GetNotebook()->GetRect();
        EXPECT_EQ(client.x - 5, palette.GetRight() + 1) << "the palette keeps to the right edge";
        EXPECT_EQ(palette.x - gapRight, area.GetRight() + 1) << "the canvas reaches the palette";
        EXPECT_EQ(client.y - gapBelow, area.GetBottom() + 1) << "the canvas reaches the status bar";
        const layout::View view = canvas->GetView();
        const wxSize shown = canvas->GetClientSize();
        const long long width = view.Extent(mapWidth);
        const long long height = view.Extent(mapHeight);
        if (width > shown.x) {
            EXPECT_EQ(width, canvas->GetScrollRange(wxHORIZONTAL));
            EXPECT_EQ(shown.x, canvas->GetScrollThumb(wxHORIZONTAL));
            EXPECT_EQ(view.Origin().x, canvas->GetScrollPos(wxHORIZONTAL)) << "the thumb shows the view";
            EXPECT_LE(view.Origin().x + shown.x, width) << "no blank band after the last column";
        }
        if (height > shown.y) {
            EXPECT_EQ(height, canvas->GetScrollRange(wxVERTICAL));
            EXPECT_EQ(shown.y, canvas->GetScrollThumb(wxVERTICAL));
            EXPECT_EQ(view.Origin().y, canvas->GetScrollPos(wxVERTICAL));
            EXPECT_LE(view.Origin().y + shown.y, height) << "no blank band below the last row";
        }
    }

    wxStatusBar* Status() const { return frame->GetStatusBar(); }

    int gapRight = 0;
    int gapBelow = 0;
};

}  // namespace

TEST_F(Viewport, TheCanvasFillsTheWindowAndKeepsItsMiddleCellAtEveryZoom) {
    Start(600, 480);
    RememberMargins();
    const wxSize fitted = frame->GetClientSize();
    for (int zoom : {100, 200, 400, 25, 50}) {
        SCOPED_TRACE(zoom);
        frame->SetClientSize(fitted);
        Pump();
        ZoomTo(zoom);
        ExpectCanvasFillsTheRoom(600, 480);
        for (const wxSize size : {wxSize(1180, 900), wxSize(700, 420), wxSize(1240, 960), fitted}) {
            SCOPED_TRACE(wxString::Format("%dx%d", size.x, size.y).ToStdString());
            // Somewhere inside the map, where the middle may stay.
            canvas->Scroll(static_cast<int>(canvas->GetView().Extent(240)),
                           static_cast<int>(canvas->GetView().Extent(100)));
            Pump();
            const Point<int> middle = MiddleCell();
            frame->SetClientSize(size);
            Pump();
            ExpectCanvasFillsTheRoom(600, 480);
            const Point<int> now = MiddleCell();
            EXPECT_LE(std::abs(now.x - middle.x), 1) << "the view keeps its middle";
            EXPECT_LE(std::abs(now.y - middle.y), 1);
        }
        // A zoom step keeps the middle cell too.
        const Point<int> middle = MiddleCell();
        Command(zoom == 400 ? ID_ViewZoomOut : ID_ViewZoomIn);
        ExpectCanvasFillsTheRoom(600, 480);
        const Point<int> now = MiddleCell();
        EXPECT_LE(std::abs(now.x - middle.x), 1);
        EXPECT_LE(std::abs(now.y - middle.y), 1);
    }
}

TEST_F(Viewport, TheFittedWindowStaysInsideTheScreenWithoutAWindowManager) {
    // The virtual display runs no window manager: nobody reports the
    // frame's size, and the whole window still has to fit the work area,
    // also for a map opened before the window first shows (as one named on
    // the command line is).
    const wxRect display = wxGetClientDisplayRect();
    for (const wxSize size : {wxSize(255, 255), wxSize(40, 30), wxSize(500, 20), wxSize(20, 500)}) {
        SCOPED_TRACE(wxString::Format("%dx%d", size.x, size.y).ToStdString());
        for (bool shownFirst : {true, false}) {
            FrameMain* window = shownFirst ? frame : new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
            Map map(size.x, size.y);
            map.Fill(Element(codes::kPlains));
            window->GetDocument().Reset(std::move(map));
            window->UpdateFrameSize();
            window->Show();
            for (int i = 0; i < 3; ++i) Pump();
            const wxRect outer = window->GetRect();
            EXPECT_TRUE(display.Contains(outer))
                << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height << (shownFirst ? "" : " new");
            const wxRect status = window->GetStatusBar()->GetScreenRect();
            EXPECT_LE(status.GetBottom(), display.GetBottom()) << "the status bar shows";
            if (!shownFirst) {
                window->GetDocument().SetModified(false);
                window->Destroy();
                Pump();
            }
        }
    }
}

TEST_F(Viewport, ASmallMapLiesInTheMiddleWithTheGridOnItsCellsOnly) {
    Start(40, 30);
    // Fitted at 100 %, the view is the map and nothing moves.
    EXPECT_EQ(Point<int>(0, 0), canvas->GetView().Origin());
    EXPECT_EQ(wxSize(640, 480), canvas->GetClientSize());

    frame->SetClientSize(frame->GetClientSize() + wxSize(300, 200));
    Command(ID_ViewShowGrid, true);
    Pump();
    const wxSize client = canvas->GetClientSize();
    const wxPoint corner((client.x - 640) / 2, (client.y - 480) / 2);
    EXPECT_EQ(Point<int>(-corner.x, -corner.y), canvas->GetView().Origin()) << "the map lies in the middle";
    EXPECT_FALSE(canvas->HasScrollbar(wxHORIZONTAL) && canvas->GetScrollThumb(wxHORIZONTAL) > 0);

    const wxImage screen = GrabScreen(canvas);
    ASSERT_TRUE(screen.IsOk());
    // Around the map: the canvas's background, no grid line.
    const wxColour background = canvas->GetBackgroundColour();
    int marked = 0;
    for (int y = 0; y < client.y; y += 3) {
        for (int x = 0; x < client.x; x += 3) {
            const bool onMap = x >= corner.x && x < corner.x + 640 && y >= corner.y && y < corner.y + 480;
            if (onMap) continue;
            if (screen.GetRed(x, y) != background.Red() || screen.GetGreen(x, y) != background.Green() ||
                screen.GetBlue(x, y) != background.Blue())
                ++marked;
        }
    }
    EXPECT_EQ(0, marked) << "nothing is drawn beside the map";
    // On it, the grid darkens the cells' first row of pixels.
    const unsigned char plainRed = screen.GetRed(corner.x + 8, corner.y + 8);
    EXPECT_NE(plainRed, screen.GetRed(corner.x + 8, corner.y + 16)) << "a grid line between the first two rows";

    // The pointer names a cell only over one.
    const struct {
        wxPoint at;
        const char* text;
    } points[] = {
        {corner + wxPoint(1, 1), "X: 1, Y: 1"}, {corner + wxPoint(639, 479), "X: 40, Y: 30"},
        {corner + wxPoint(-3, 20), ""},         {corner + wxPoint(640, 20), ""},
        {corner + wxPoint(300, 480), ""},       {wxPoint(client.x - 2, client.y - 2), ""},
    };
    for (const auto& p : points) {
        SendMouse(canvas, wxEVT_MOTION, p.at);
        EXPECT_EQ(p.text, Status()->GetStatusText(1)) << p.at.x << "," << p.at.y;
        if (*p.text == 0) {
            EXPECT_EQ("", Status()->GetStatusText(kStatusTile)) << "no tile named beside the map";
        }
    }
    // Drawing still lands on the cells under the pointer.
    canvas->SetMode(edit::Tool::Pencil);
    ASSERT_TRUE(frame->GetPage(0)->SetCurrent(Element(codes::kWoods)));
    frame->GetNotebook()->SetSelection(0);
    SendMouse(canvas, wxEVT_LEFT_DOWN, corner + wxPoint(16 * 5 + 3, 16 * 7 + 3), true);
    SendMouse(canvas, wxEVT_LEFT_UP, corner + wxPoint(16 * 5 + 3, 16 * 7 + 3));
    EXPECT_EQ(codes::kWoods, frame->GetDocument().GetMap().GetBackground(5, 7).GetValue());
    Command(ID_ViewShowGrid, false);
}

TEST_F(Viewport, TheCellFieldHoldsTheLargestCell) {
    wxRect field;
    ASSERT_TRUE(Status()->GetFieldRect(1, field));
    EXPECT_GE(field.width, Status()->GetTextExtent("X: 9999, Y: 9999").x + 4);
}

TEST_F(Viewport, TheStatusFieldsKeepTheirPlacesWhateverTheyShow) {
    Start(40, 30);
    ASSERT_EQ(kStatusFieldCount, Status()->GetFieldsCount());
    const auto places = [this] {
        std::vector<wxRect> rects(kStatusFieldCount);
        for (int i = 0; i < kStatusFieldCount; ++i) EXPECT_TRUE(Status()->GetFieldRect(i, rects[i]));
        return rects;
    };
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, wxPoint(-2, -2));
    const std::vector<wxRect> empty = places();
    EXPECT_EQ("[untitled] (by [unknown])", Status()->GetStatusText(kStatusName));
    for (int i = kStatusTile; i < kStatusFieldCount; ++i) EXPECT_EQ("", Status()->GetStatusText(i)) << i;
    // A mode, a zoom, a selection and the pointer's tile, each in its field.
    Command(ID_EditSymmetryPoint);
    Command(ID_ViewZoomIn);
    Command(wxID_SELECTALL);
    Pump();
    SendMouse(canvas, wxEVT_MOTION, Centre(2, 2));
    EXPECT_EQ("Plains", Status()->GetStatusText(kStatusTile));
    EXPECT_EQ("Symmetry: Point", Status()->GetStatusText(kStatusSymmetry));
    EXPECT_EQ("200 %", Status()->GetStatusText(kStatusView));
    EXPECT_EQ(wxString::FromUTF8("40 \u00D7 30"), Status()->GetStatusText(kStatusSelection));
    EXPECT_EQ(empty, places()) << "no field moved";
    Command(ID_EditSymmetryNone);
    Command(ID_ViewActualSize);
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, wxPoint(-2, -2));
    EXPECT_EQ("", Status()->GetStatusText(kStatusTile));
    EXPECT_EQ(empty, places());
}

TEST_F(Viewport, TheTitleNamesTheMapAndMarksUnsavedChanges) {
    const wxString program = g_messageboxTitle;
    Pump();
    EXPECT_EQ(program + " - [untitled]", frame->GetTitle()) << "a new map by its name";
    frame->GetDocument().AddUndoPoint();
    frame->GetDocument().PlaceTile(1, 1, Element(codes::kWoods));
    Pump();
    EXPECT_EQ(program + " - *[untitled]", frame->GetTitle());
    frame->GetDocument().MarkSaved("/tmp/maps/river.bds");
    Pump();
    EXPECT_EQ(program + " - river.bds", frame->GetTitle()) << "a saved map by its file";
    frame->GetDocument().PlaceTile(2, 1, Element(codes::kWoods));
    Pump();
    EXPECT_EQ(program + " - *river.bds", frame->GetTitle());
}

namespace {

void Wheel(DrawPanel* canvas, wxPoint at, int rotation, bool alt) {
    MouseInput input;
    input.alt = alt;
    input.rotation = rotation;
    SendMouse(canvas, wxEVT_MOUSEWHEEL, at, input);
}

}  // namespace

TEST_F(Viewport, TheWheelSwitchesArmiesAndSaysSoUnlessItIsToScroll) {
    Start(120, 100);
    const Element hq(codes::kHeadquarters);
    const Element next = hq.ChangeArmy(1, Element());  // a notch down: the next army
    const struct {
        bool scrolls;
        bool alt;
        bool switches;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scrolls ? "scrolling wheel" : "army wheel") + (c.alt ? " with Alt" : ""));
        g_infoWheelScrolls = c.scrolls;
        ASSERT_TRUE(frame->GetPage(0)->SetCurrent(hq));
        frame->GetNotebook()->SetSelection(0);
        canvas->Scroll(0, 0);
        Pump();
        frame->UpdateStatusName();
        Wheel(canvas, wxPoint(40, 40), -120, c.alt);
        Pump();
        const Element current = frame->GetSelectedPage()->GetCurrent();
        const wxPoint origin = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        if (c.switches) {
            EXPECT_EQ(next, current);
            EXPECT_EQ("Current tile: Caldrus HQ", Status()->GetStatusText(0));
            EXPECT_EQ(0, origin.y) << "the view stays";
        } else {
            EXPECT_EQ(hq, current) << "the tile stays";
            EXPECT_EQ(48, origin.y) << "three lines down";
        }
    }
}

TEST_F(Viewport, TheSelectionShowsItsSizeAndAnOutlineOnDarkAndLightTerrain) {
    Start(40, 30);
    EditMap(frame, [](Map& m) {
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x) m.SetBackground(x, y, Element(codes::kSea), false);
        m.UpdateDraw();
    });
    canvas->SetMode(edit::Tool::Selection);
    const auto at = [](int x, int y) { return wxPoint(16 * x + 8, 16 * y + 8); };
    // Across the sea and the plains: 10 x 8 cells from (15, 3).
    SendMouse(canvas, wxEVT_LEFT_DOWN, at(15, 3), true);
    SendMouse(canvas, wxEVT_MOTION, at(20, 6), true);
    SendMouse(canvas, wxEVT_MOTION, at(24, 10), true);
    Pump();
    const auto sizeShown = [this](const wxString& text) { return Status()->GetStatusText(kStatusSelection) == text; };
    EXPECT_TRUE(sizeShown(wxString::FromUTF8("10 \u00D7 8"))) << "while it is drawn";
    SendMouse(canvas, wxEVT_LEFT_UP, at(24, 10));
    Pump();
    ASSERT_TRUE(canvas->HasSelection());
    EXPECT_TRUE(sizeShown(wxString::FromUTF8("10 \u00D7 8"))) << "while it floats";

    canvas->Refresh();
    Pump();
    const wxImage screen = GrabScreen(canvas);
    ASSERT_TRUE(screen.IsOk());
    // Along its top edge both a light and a dark pixel, over the sea and
    // over the plains.
    for (const auto& part : {std::make_pair(15, 20), std::make_pair(20, 25)}) {
        int light = 0, dark = 0;
        for (int x = 16 * part.first; x < 16 * part.second; ++x) {
            const int sum = screen.GetRed(x, 48) + screen.GetGreen(x, 48) + screen.GetBlue(x, 48);
            if (sum >= 3 * 240) ++light;
            if (sum <= 3 * 48) ++dark;
        }
        EXPECT_GT(light, 10) << "columns " << part.first;
        EXPECT_GT(dark, 10) << "columns " << part.first;
    }
    Command(ID_EditCancelSelection);
    Pump();
    EXPECT_FALSE(sizeShown(wxString::FromUTF8("10 \u00D7 8"))) << "gone with the selection";
}

TEST_F(Viewport, TheNameFieldFollowsAnUndoOfTheMapInformation) {
    Map named = frame->GetDocument().GetMap();
    named.SetName("River");
    named.SetAuthor("Ann");
    frame->GetDocument().TakeOver(named);
    frame->UpdateStatusName();
    EXPECT_EQ("River (by Ann)", Status()->GetStatusText(0));
    Command(wxID_UNDO);
    EXPECT_EQ("[untitled] (by [unknown])", Status()->GetStatusText(0));
    Command(wxID_REDO);
    EXPECT_EQ("River (by Ann)", Status()->GetStatusText(0));
}

TEST_F(Viewport, ZoomToFitShowsTheWholeMapAsLargeAsItCan) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_ViewZoomToFit);
    ASSERT_TRUE(item);
    EXPECT_EQ("Zoom to &Fit\tCtrl+/", item->GetItemLabel());
    const struct {
        int width, height;
        wxSize client;  // the window's client area
        int zoom;
    } cases[] = {
        {40, 30, wxSize(1200, 900), 100},
        {18, 12, wxSize(1200, 900), 300},
        {10, 8, wxSize(1200, 900), 400},
        {2000, 2000, wxSize(1200, 900), 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%dx%d", c.width, c.height).ToStdString());
        Start(c.width, c.height);
        frame->SetClientSize(c.client);
        Pump();
        Command(ID_ViewZoomToFit);
        EXPECT_EQ(c.zoom, canvas->GetZoom());
        const layout::View view = canvas->GetView();
        const wxSize shown = canvas->GetClientSize();
        if (view.Extent(c.width) <= shown.x && view.Extent(c.height) <= shown.y) {
            const Point<long long> first = view.WindowOfCell({0, 0});
            EXPECT_LE(std::abs(first.x - (shown.x - (first.x + view.Extent(c.width)))), 1)
                << "as much room on the left as on the right";
            EXPECT_GE(first.y, 0);
        } else {
            const Point<int> middle = MiddleCell();
            EXPECT_LE(std::abs(middle.x - c.width / 2), 1) << "the map's middle in the middle";
            EXPECT_LE(std::abs(middle.y - c.height / 2), 1);
        }
    }
}

TEST_F(Viewport, TheViewMenusMnemonicsAreUnique) {
    wxMenu* view = frame->GetMenuBar()->GetMenu(frame->GetMenuBar()->FindMenu("View"));
    ASSERT_TRUE(view);
    std::string seen;
    for (wxMenuItem* item : view->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString label = item->GetItemLabel().BeforeFirst('\t');
        const int at = label.Find('&');
        ASSERT_NE(wxNOT_FOUND, at) << label;
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(label[at + 1].GetValue())));
        EXPECT_EQ(std::string::npos, seen.find(key)) << label << " repeats " << key;
        seen += key;
    }
}

TEST_F(Viewport, TheUndoHistoryPanelListsNamedStepsAndGoesToTheOneClicked) {
    Start(40, 30);
    Command(ID_ViewUndoHistory, true);
    HistoryPanel* panel = frame->GetHistoryPanel();
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(panel->GetScreenRect().Intersects(frame->GetNotebook()->GetScreenRect()));
    EXPECT_GT(panel->GetPosition().y, frame->GetNotebook()->GetRect().GetBottom()) << "below the palette";

    // A pencil stroke over three cells, a line, a fill from the menu.
    ASSERT_TRUE(frame->GetPage(0)->SetCurrent(Element(codes::kWoods)));
    frame->GetNotebook()->SetSelection(0);
    const auto at = [](int x, int y) { return wxPoint(16 * x + 8, 16 * y + 8); };
    canvas->SetMode(edit::Tool::Pencil);
    SendMouse(canvas, wxEVT_LEFT_DOWN, at(1, 1), true);
    SendMouse(canvas, wxEVT_MOTION, at(2, 1), true);
    SendMouse(canvas, wxEVT_MOTION, at(3, 1), true);
    SendMouse(canvas, wxEVT_LEFT_UP, at(3, 1));
    canvas->SetMode(edit::Tool::Line);
    SendMouse(canvas, wxEVT_LEFT_DOWN, at(1, 5), true);
    SendMouse(canvas, wxEVT_MOTION, at(8, 5), true);
    SendMouse(canvas, wxEVT_LEFT_UP, at(8, 5));
    Command(ID_MapFillSea);
    Pump();
    wxListBox* list = panel->GetList();
    const wxString rows[] = {"Start", "Pencil, 3 cells", "Line", "Fill with Sea"};
    ASSERT_EQ(4u, list->GetCount());
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(rows[i], list->GetString(i));
    EXPECT_EQ(3, list->GetSelection()) << "the current step is marked";

    // A click on the pencil's row goes back two steps; the rest stay redoable.
    list->SetSelection(1);
    wxCommandEvent click(wxEVT_LISTBOX, list->GetId());
    click.SetEventObject(list);
    click.SetInt(1);
    list->GetEventHandler()->ProcessEvent(click);
    Pump();
    EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
    EXPECT_EQ(2u, frame->GetDocument().GetHistory().RedoCount());
    EXPECT_EQ(codes::kWoods, frame->GetDocument().GetMap().GetBackground(2, 1).GetValue());
    EXPECT_NE(codes::kWoods, frame->GetDocument().GetMap().GetBackground(4, 5).GetValue()) << "the line is undone";
    EXPECT_EQ(1, list->GetSelection());
    EXPECT_EQ("Line (undone)", list->GetString(2));
    Command(wxID_REDO);
    Pump();
    EXPECT_EQ(2, list->GetSelection()) << "the mark follows a redo";

    // Past the limit the oldest step goes, and the status bar says so once.
    g_infoUndoLimit = 3;
    Command(ID_MapFillPlains);
    Command(ID_MapFillWoods);
    Pump();
    EXPECT_EQ(wxString("The oldest step can no longer be undone: the undo limit is 3 steps."),
              Status()->GetStatusText(0));
    frame->UpdateStatusName();
    Command(ID_MapFillRoads);
    Pump();
    EXPECT_EQ("[untitled] (by [unknown])", Status()->GetStatusText(0)) << "only once";
    EXPECT_EQ("Fill with Roads", list->GetString(list->GetCount() - 1));
    EXPECT_EQ(4u, list->GetCount());

    Command(ID_ViewUndoHistory, false);
    EXPECT_EQ(nullptr, frame->GetHistoryPanel());
}

TEST_F(Viewport, KeysAndMouseListsWhatTheProgramReads) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_HelpKeysMouse);
    ASSERT_TRUE(item);
    EXPECT_EQ("&Keys and Mouse", item->GetItemLabel());
    Command(ID_HelpKeysMouse);
    wxDialog* window = frame->GetKeysWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Keys and Mouse", window->GetTitle());
    const wxString text = frame->KeysAndMouseText();
    for (int i = 0; i < tool::ToolCount(); ++i) {
        const tool::ToolRow& row = tool::ToolRows()[i];
        EXPECT_NE(wxNOT_FOUND, text.Find(wxString::Format("%c\t%s", row.key, row.name))) << row.name;
    }
    for (const char* line :
         {"Ctrl+Z\tUndo", "Ctrl+/\tZoom to Fit", "Ctrl+Q\tExit", "Alt+F4\tExit", "Right button\tPicks",
          "Middle button\tShows the next palette page", "Space + left drag\tMoves the view", "Ctrl + wheel\tZooms",
          "Shift + left button\tKeeps the army's other HQs and labs",
          "Ctrl + left drag inside a selection\tStamps a copy",
          "Ctrl + left button (magic wand)\tSelects every cell of the map holding the clicked tile",
          "Shift + left button (magic wand)\tAdds the cells"})
        EXPECT_NE(wxNOT_FOUND, text.Find(line)) << line;
    EXPECT_NE(wxNOT_FOUND, text.Find("Wheel\tSwitches the army"));
    g_infoWheelScrolls = true;
    EXPECT_NE(wxNOT_FOUND, frame->KeysAndMouseText().Find("Alt + wheel\tSwitches the army"))
        << "the list follows the wheel's preference";
    g_infoWheelScrolls = false;
    window->Close();
    Pump();
    EXPECT_EQ(nullptr, frame->GetKeysWindow());

    // Space held over the canvas shows a grab cursor, released the pointer it had.
    const wxCursor before = canvas->GetCursor();
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    canvas->GetEventHandler()->ProcessEvent(space);
    EXPECT_TRUE(canvas->IsSpaceHeld());
    EXPECT_TRUE(canvas->GetCursor().IsOk());
    EXPECT_FALSE(canvas->GetCursor().IsSameAs(before)) << "another cursor while Space is held";
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_SPACE;
    canvas->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(canvas->IsSpaceHeld());
}

// In Help > Keys and Mouse the second column of each block of lines starts
// in one place, right of the block's longest key or button, however long
// the keys ("Ctrl+Shift+E" beside "F8"); the window shows the longest line
// whole and the texts as they are.
TEST_F(Viewport, KeysAndMouseLinesUpItsColumns) {
    Command(ID_HelpKeysMouse);
    wxDialog* window = frame->GetKeysWindow();
    ASSERT_NE(nullptr, window);
    wxTextCtrl* list = nullptr;
    for (wxWindow* child : window->GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) list = text;
    ASSERT_NE(nullptr, list);
    Pump();
    const wxString text = list->GetValue();
    EXPECT_EQ(frame->KeysAndMouseText(), text);
    const auto xOf = [list](std::size_t position) { return list->PositionToCoords(static_cast<long>(position)).x; };
    int blocks = 0;
    int column = -1, firstEnd = 0;  // of the block so far
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == wxString::npos) end = text.size();
        const wxString line = text.substr(start, end - start);
        if (line.empty()) {
            column = -1;
            firstEnd = 0;
        }
        const std::size_t tab = line.find('\t');
        if (tab != wxString::npos) {
            if (column < 0) ++blocks;
            const int second = xOf(start + tab + 1);
            if (column >= 0) {
                EXPECT_EQ(column, second) << line;
            }
            column = second;
            firstEnd = std::max(firstEnd, xOf(start + tab));
            EXPECT_GT(column, firstEnd) << line;
        }
        EXPECT_LE(xOf(end), list->GetClientSize().x) << "whole: " << line;
        start = end + 1;
    }
    EXPECT_EQ(3, blocks) << "the tools, the commands and the mouse";
    window->Close();
    Pump();
}

TEST_F(Viewport, TheSymmetryModeAndTheWindowsPlaceAreKeptForTheNextStart) {
    Command(ID_EditSymmetryLeftRight);
    frame->SetSize(60, 50, 900, 700);
    Pump();
    const wxRect place = frame->GetRect();
    frame->Close(true);
    Pump();
    frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    EXPECT_EQ(edit::Symmetry::LeftRight, frame->GetDocument().GetSymmetry());
    frame->RestoreWindowPlace();
    frame->Show();
    Pump();
    EXPECT_EQ(place, frame->GetRect());

    // A place off every screen comes back onto the screen.
    io::ViewSettings kept = io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom);
    kept.windowX = -5000;
    kept.windowY = 9000;
    ASSERT_EQ(io::Outcome::kSuccess, kept.Save(io::ViewSettingsFile()));
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    Pump();
    frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->RestoreWindowPlace();
    frame->Show();
    Pump();
    EXPECT_TRUE(wxGetClientDisplayRect().Contains(frame->GetRect()));
    Command(ID_EditSymmetryNone);
}

TEST_F(Viewport, ALineDraggedToTheEdgeScrollsTheViewOn) {
    Start(300, 240);
    ZoomTo(200);
    canvas->Scroll(0, 0);
    Pump();
    ASSERT_TRUE(frame->GetPage(0)->SetCurrent(Element(codes::kRoad)));
    frame->GetNotebook()->SetSelection(0);
    const wxSize client = canvas->GetClientSize();
    const int row = client.y / 2;
    for (edit::Tool tool : {edit::Tool::Pencil, edit::Tool::Line}) {
        SCOPED_TRACE(tool == edit::Tool::Line ? "line" : "pencil");
        canvas->Scroll(0, 0);
        Pump();
        canvas->SetMode(tool);
        SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(40, row), true);
        SendMouse(canvas, wxEVT_MOTION, wxPoint(client.x / 2, row), true);
        // Within a cell of the right edge, the pointer held still.
        SendMouse(canvas, wxEVT_MOTION, wxPoint(client.x - 4, row), true);
        for (int i = 0; i < 20; ++i) Pump();
        const int scrolled = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).x;
        SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(client.x - 4, row));
        Pump();
        if (tool == edit::Tool::Pencil) {
            EXPECT_EQ(0, scrolled) << "a pencil stroke does not scroll";
            continue;
        }
        EXPECT_GT(scrolled, 200) << "the view scrolled right";
        // The line reaches the cell under the pointer after the scroll.
        const int lastCell = (scrolled + client.x - 4) / 32;
        const Map& map = frame->GetDocument().GetMap();
        const int y = row / 32;
        EXPECT_EQ(codes::kRoad, map.GetBackground(lastCell, y).Simplify().GetValue()) << lastCell;
        EXPECT_EQ(codes::kRoad, map.GetBackground(client.x / 32 + 2, y).Simplify().GetValue())
            << "beyond the first view";
        // Released, nothing scrolls on.
        for (int i = 0; i < 5; ++i) Pump();
        EXPECT_EQ(scrolled, canvas->CalcUnscrolledPosition(wxPoint(0, 0)).x);
    }
}
