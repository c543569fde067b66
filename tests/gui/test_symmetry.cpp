// Symmetric drawing in the real window: the Edit > Symmetry submenu and the
// status bar's mark, a pencil stroke and a paste in left and right giving the
// mirrored saved file, the axes on the canvas (never in a screenshot), and
// the status dialog's line for a map that is not mirrored.

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "GuiTest.h"
#include "TempDir.h"
#include "app/StatusFields.h"
#include "canvas/DrawPanel.h"
#include "dialogs/DialogStatus.h"
#include "io/MapFile.h"
#include "model/TileCodes.h"
#include "palette/Page.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

// The window position of the centre of a cell (the canvas is not scrolled).
wxPoint Centre(int x, int y) { return wxPoint(16 * x + 8, 16 * y + 8); }

// Matches pure magenta exactly. A blended or scaled pixel does not count, so the tests read the
// screen at the canvas's own pixel size.
bool IsAxisColour(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255;
}

// Looks at every pixel, so a result of 0 rules out an axis anywhere in the picture and not just in
// the middle.
int AxisPixels(const wxImage& image) {
    int count = 0;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y) count += IsAxisColour(image, x, y) ? 1 : 0;
    return count;
}

class Symmetric : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_infoDrawCursor = false;  // the screen shows the map only
        canvas = frame->GetCanvas();
        Map map(10, 6);
        map.Fill(Element(codes::kPlains));
        ShowMap(std::move(map));
    }

    // The paste test leaves data on the display's clipboard, which would still be there for the
    // next test. It is cleared before the base class takes the window down.
    void TearDown() override {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        FrameTest::TearDown();
    }

    void Drag(const std::vector<wxPoint>& points) {
        SendMouse(canvas, wxEVT_LEFT_DOWN, points.front(), true);
        for (const wxPoint& p : points) SendMouse(canvas, wxEVT_MOTION, p, true);
        SendMouse(canvas, wxEVT_LEFT_UP, points.back(), false);
    }

    // Saves the map through the window and reads the file back.
    Map SavedFile() {
        const std::string path = m_temp / "fair.bds";
        EXPECT_TRUE(frame->DoSaveWrite(wxFileName(path)));
        io::DecodeResult read = io::ReadMapFile(path);
        EXPECT_TRUE(read.map.has_value());
        // A function with a return value cannot use ASSERT. On a failed read the error is already
        // recorded above, and a 1 x 1 map is returned so as not to read an empty optional.
        return read.map ? *read.map : Map(1, 1);
    }

    // Refresh only requests a repaint, which happens later in the event loop. The loop is run
    // several times so that the new picture is on the screen before its pixels are taken.
    wxImage Shown() {
        canvas->Refresh();
        for (int i = 0; i < 5; ++i) Pump();
        return GrabScreen(canvas);
    }

    DrawPanel* canvas = nullptr;
    TempDir m_temp{"bdssymmetry"};
};

}  // namespace

TEST_F(Symmetric, TheSubmenuChoosesTheModeAndTheStatusBarMarksIt) {
    wxMenuItem* submenu = frame->GetMenuBar()->FindItem(ID_EditSymmetry);
    ASSERT_NE(nullptr, submenu);
    ASSERT_TRUE(submenu->IsSubMenu());
    const int ids[] = {ID_EditSymmetryNone, ID_EditSymmetryLeftRight, ID_EditSymmetryTopBottom, ID_EditSymmetryPoint,
                       ID_EditSymmetryFourWays};
    for (int id : ids) EXPECT_EQ(wxITEM_RADIO, frame->GetMenuBar()->FindItem(id)->GetKind()) << id;
    wxStatusBar* statusBar = frame->GetStatusBar();
    auto checked = [&] {
        submenu->GetSubMenu()->UpdateUI(frame);
        int id = -1;
        for (int i : ids) id = frame->GetMenuBar()->FindItem(i)->IsChecked() ? i : id;
        return id;
    };
    EXPECT_EQ(ID_EditSymmetryNone, checked());
    ASSERT_EQ(kStatusFieldCount, statusBar->GetFieldsCount());
    EXPECT_EQ("", statusBar->GetStatusText(kStatusSymmetry)) << "without a mode the status bar is as it always was";

    const struct {
        int id;
        edit::Symmetry mode;
        const char* mark;
    } cases[] = {
        {ID_EditSymmetryLeftRight, edit::Symmetry::LeftRight, "Symmetry: Left and Right"},
        {ID_EditSymmetryTopBottom, edit::Symmetry::TopBottom, "Symmetry: Top and Bottom"},
        {ID_EditSymmetryPoint, edit::Symmetry::Point, "Symmetry: Point"},
        {ID_EditSymmetryFourWays, edit::Symmetry::FourWays, "Symmetry: Four Ways"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        Command(c.id);
        EXPECT_EQ(c.mode, frame->GetDocument().GetSymmetry());
        EXPECT_EQ(c.id, checked());
        ASSERT_EQ(kStatusFieldCount, statusBar->GetFieldsCount());
        EXPECT_EQ(c.mark, statusBar->GetStatusText(kStatusSymmetry));
        EXPECT_EQ("[untitled] (by [unknown])", statusBar->GetStatusText(0));
        SendMouse(canvas, wxEVT_MOTION, 5, 5);
        EXPECT_EQ("X: 1, Y: 1", statusBar->GetStatusText(1)) << "the pointer's cell keeps its field";
    }
    Command(ID_EditSymmetryNone);
    EXPECT_EQ(edit::Symmetry::None, frame->GetDocument().GetSymmetry());
    EXPECT_EQ("", statusBar->GetStatusText(kStatusSymmetry));
}

// Draws on the left half only and expects the right half to fill itself. The image belongs to the
// other army: a unit of army 0 gets a counterpart of army 1.
TEST_F(Symmetric, APencilStrokeInLeftAndRightGivesTheMirroredFile) {
    Command(ID_EditSymmetryLeftRight);
    Page* units = frame->GetPage(1);
    ASSERT_TRUE(units->SetCurrent(Element(codes::Unit(codes::kRifleman, 0))));
    frame->GetNotebook()->SetSelection(1);
    canvas->SetMode(edit::Tool::Pencil);
    Drag({Centre(1, 1), Centre(2, 1), Centre(3, 1), Centre(3, 2)});
    EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount()) << "one stroke, one undo point";

    const Map saved = SavedFile();
    const int army0 = codes::Unit(codes::kRifleman, 0);
    const int army1 = codes::Unit(codes::kRifleman, 1);
    // Visits all 60 cells, so a stray unit fails the test just as a missing one does.
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 6; ++y) {
            const bool drawn = (y == 1 && x >= 1 && x <= 3) || (x == 3 && y == 2);
            // With 9 - x, columns 1 to 3 of row 1 become 8 to 6, and the end of the stroke at (3,
            // 2) becomes (6, 2).
            const bool image = (y == 1 && x >= 6 && x <= 8) || (x == 6 && y == 2);
            const int expected = drawn ? army0 : image ? army1 : codes::kNoUnit;
            EXPECT_EQ(expected, saved.GetForeground(x, y).GetValue()) << x << "," << y;
        }
    }
    // A single undo must remove the stroke and its image together; otherwise the map would be left
    // uneven.
    ASSERT_TRUE(frame->GetDocument().Undo());
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(codes::kNoUnit, frame->GetDocument().GetMap().GetForeground(x, y).GetValue());
}

// The source is placed and copied before the mode is chosen, so it gets no image of its own. The
// stamp at columns 1 and 2 is then reflected to 8 and 7, which reverses its order: the woods come
// first at 7 and the city follows at 8.
TEST_F(Symmetric, APasteInLeftAndRightGivesTheMirroredFile) {
    // A city of army 0 and woods with a rifleman, copied without a mode.
    EditMap(frame, [](Map& map) {
        map.SetBackground(1, 1, Element(codes::Building(codes::kCity, 0)), true);
        map.SetBackground(2, 1, Element(codes::kWoods), true);
        map.SetForeground(2, 1, Element(codes::Unit(codes::kRifleman, 0)));
    });
    canvas->Select(1, 1, 2, 1);
    Command(wxID_COPY);
    Command(ID_EditCancelSelection);

    Command(ID_EditSymmetryLeftRight);
    Command(wxID_PASTE);  // floating at the top-left visible cell
    ASSERT_TRUE(canvas->HasSelection());
    Drag({Centre(0, 0), Centre(1, 3)});  // moved to (1, 3)
    Command(ID_EditCancelSelection);     // stamped there and at the image
    EXPECT_FALSE(canvas->HasSelection());
    EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount()) << "the stamp is one undo point";

    const Map saved = SavedFile();
    EXPECT_EQ(codes::Building(codes::kCity, 0), saved.GetBackground(1, 3).GetValue());
    EXPECT_EQ(codes::kWoods, saved.GetBackground(2, 3).GetValue());
    EXPECT_EQ(codes::Unit(codes::kRifleman, 0), saved.GetForeground(2, 3).GetValue());
    // The image: mirrored whole at columns 7 and 8, army 1's.
    EXPECT_EQ(codes::kWoods, saved.GetBackground(7, 3).GetValue());
    EXPECT_EQ(codes::Unit(codes::kRifleman, 1), saved.GetForeground(7, 3).GetValue());
    EXPECT_EQ(codes::Building(codes::kCity, 1), saved.GetBackground(8, 3).GetValue());
    // The source stays as it was; nothing else changed.
    EXPECT_EQ(codes::Building(codes::kCity, 0), saved.GetBackground(1, 1).GetValue());
    // Two cells of the source, two of the stamp and two of its image make six. Any other number
    // means that something was erased or mirrored that should not have been.
    int changed = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 6; ++y) changed += saved.GetBackground(x, y) != codes::kPlains ? 1 : 0;
    EXPECT_EQ(6, changed);
}

// Cells are 16 pixels wide, so the map measures 160 x 96. The vertical axis covers x = 79 and 80,
// the horizontal one y = 47 and 48, one pixel on each side of the middle.
TEST_F(Symmetric, TheAxesAreDrawnOverTheMapButNotIntoScreenshots) {
    // Shows that the plain map contains no pixel of the axis colour. The later counts and probes
    // depend on that.
    EXPECT_EQ(0, AxisPixels(Shown()));
    struct Case {
        int id;
        bool vertical;    // the line between columns 4 and 5
        bool horizontal;  // the line between rows 2 and 3
    };
    for (const Case c : {Case{ID_EditSymmetryLeftRight, true, false}, Case{ID_EditSymmetryTopBottom, false, true},
                         Case{ID_EditSymmetryFourWays, true, true}}) {
        SCOPED_TRACE(c.id);
        Command(c.id);
        const wxImage shown = Shown();
        ASSERT_TRUE(shown.IsOk());
        // Probes one pixel of each half of the line, at places far apart: the left half near the
        // top and the right half near the bottom. Comparing with the expected flag also checks
        // that a line is absent where the mode has none.
        EXPECT_EQ(c.vertical, IsAxisColour(shown, 79, 10) && IsAxisColour(shown, 80, 90));
        EXPECT_EQ(c.horizontal, IsAxisColour(shown, 10, 47) && IsAxisColour(shown, 150, 48));
        EXPECT_FALSE(IsAxisColour(shown, 78, 10)) << "two pixels wide";
    }
    Command(ID_EditSymmetryPoint);
    const wxImage point = Shown();
    // The centre is at (80, 48). The cross reaches at least 20 pixels to the left of it, while a
    // point 43 pixels above it is clear.
    EXPECT_TRUE(IsAxisColour(point, 79, 48) && IsAxisColour(point, 60, 47)) << "a cross at the centre";
    EXPECT_FALSE(IsAxisColour(point, 79, 5)) << "no line through the map";

    // The screenshot is the map alone.
    const std::string path = m_temp / "shot.png";
    // Taken while the point mode is still on, so a cross drawn into the file would be counted.
    ASSERT_TRUE(frame->DoScreenshotWrite(wxFileName(path), 1));
    const wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(0, AxisPixels(shot));

    Command(ID_EditSymmetryNone);
    EXPECT_EQ(0, AxisPixels(Shown()));
}

// The woods at (11, 3) have their image at column 29 - 11 = 18, which is still plains. The dialog
// counts from one and therefore names (12, 4) and (19, 4).
TEST_F(Symmetric, TheStatusDialogNamesTheFirstCellsNotMirrored) {
    Map map(30, 20);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(11, 3, Element(codes::kWoods), true);
    map.SetDirty(false);
    // Symmetric in no mode: the dialog is as it always is.
    DialogStatus* plain = new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition);
    EXPECT_EQ(nullptr, plain->m_symmetry);
    // Size and layout without the line serve as the measure: the dialog with the line may only
    // grow downwards.
    const wxSize plainSize = plain->GetClientSize();
    const wxPoint totalAt = plain->m_total->GetPosition();
    plain->Destroy();

    DialogStatus* d = new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition, edit::Symmetry::LeftRight);
    ASSERT_NE(nullptr, d->m_symmetry);
    EXPECT_EQ("Not mirrored: (12, 4) and (19, 4)", d->m_symmetry->GetLabel());
    EXPECT_EQ(totalAt, d->m_total->GetPosition()) << "the lines above stay where they were";
    EXPECT_EQ(plainSize.x, d->GetClientSize().x);
    EXPECT_GT(d->GetClientSize().y, plainSize.y);
    // No control overlaps another, and all lie inside the dialog.
    const wxRect client(wxPoint(0, 0), d->GetClientSize());
    const wxRect line = d->m_symmetry->GetRect();
    EXPECT_TRUE(client.Contains(line));
    EXPECT_FALSE(line.Intersects(d->m_total->GetRect()));
    EXPECT_FALSE(line.Intersects(d->m_close->GetRect()));
    EXPECT_TRUE(client.Contains(d->m_close->GetRect()));
    d->Destroy();

    // A map drawn symmetric: no line.
    map.SetBackground(18, 3, Element(codes::kWoods), true);
    // The woods at (18, 3) complete the pair. The mode is still passed in, so the missing line
    // comes from the map being even and not from the mode being off.
    DialogStatus* fair = new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition, edit::Symmetry::LeftRight);
    EXPECT_EQ(nullptr, fair->m_symmetry);
    EXPECT_EQ(plainSize, fair->GetClientSize());
    fair->Destroy();
    // A dialog's Destroy normally leaves the deletion to idle time. Running the loop here lets
    // that happen while the local map the dialogs point to still exists.
    Pump();
}

// Pictures of the canvas in each mode for a person to look at: written into
// the folder named by BDS_SYMMETRY_SHOTS when it is set, skipped otherwise.
TEST_F(Symmetric, Screenshots) {
    const char* folder = std::getenv("BDS_SYMMETRY_SHOTS");
    if (!folder) GTEST_SKIP() << "set BDS_SYMMETRY_SHOTS to a folder to get the pictures";
    EditMap(frame, [](Map& map) {
        map = Map(25, 15);
        map.Fill(Element(codes::kSea));
        for (int x = 2; x < 23; ++x)
            for (int y = 2; y < 13; ++y) map.SetBackground(x, y, Element(codes::kPlains), true);
    });
    frame->UpdateFrameSize();
    for (const auto& shot :
         {std::make_pair(ID_EditSymmetryLeftRight, "left-right"),
          std::make_pair(ID_EditSymmetryTopBottom, "top-bottom"), std::make_pair(ID_EditSymmetryPoint, "point"),
          std::make_pair(ID_EditSymmetryFourWays, "four-ways")}) {
        Command(shot.first);
        frame->GetDocument().AddUndoPoint();
        frame->GetDocument().PlaceTile(4, 4, Element(codes::Building(codes::kHeadquarters, 0)));
        frame->GetDocument().PlaceTile(5, 4, Element(codes::kRoad));
        frame->GetDocument().PlaceTile(6, 4, Element(codes::kRoad));
        frame->GetDocument().PlaceTile(6, 5, Element(codes::Unit(codes::kLightTank, 0)));
        for (int i = 0; i < 10; ++i) Pump();
        // The whole window, its menus and status bar included.
        const wxRect rect = frame->GetScreenRect();
        const std::string file = std::string(folder) + "/symmetry-" + shot.second + ".png";
        const wxString command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s", rect.width,
                                                  rect.height, rect.x, rect.y, file);
        EXPECT_EQ(0, std::system(command.mb_str()));
        frame->GetDocument().Undo();
    }
    // The status dialog of a map that is not mirrored.
    Map map(30, 20);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(11, 3, Element(codes::kWoods), true);
    map.SetBackground(0, 0, Element(codes::Building(codes::kCity, 0)), true);
    DialogStatus* d = new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition, edit::Symmetry::LeftRight);
    d->Move(20, 20);
    d->Show();
    for (int i = 0; i < 10; ++i) Pump();
    const wxImage dialog = GrabScreen(d);
    ASSERT_TRUE(dialog.IsOk());
    dialog.SaveFile(std::string(folder) + "/symmetry-status.png", wxBITMAP_TYPE_PNG);
    d->Destroy();
    Pump();
}
