// The canvas seen larger and smaller in the real window: the View menu's
// zoom steps and switches, Ctrl+wheel zooming about the pointer's cell, the
// tools giving the same map at any zoom, the picture equal to the
// compositor's scaled the same way, the grid and the hidden unit layer, the
// status bar's tile and refusal, and a window the user may resize.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "GuiTest.h"
#include "TempDir.h"
#include "app/StatusFields.h"
#include "canvas/DrawPanel.h"
#include "io/MapCodec.h"
#include "io/ViewSettings.h"
#include "layout/View.h"
#include "model/TileCodes.h"
#include "palette/Page.h"
#include "render/Compositor.h"
#include "render/ViewPicture.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Modifier keys held during a made-up mouse event. Both start as false, so a call that leaves them
// out sends a plain event. The order matters to the callers' brace lists: {true, false} is Ctrl
// and {false, true} is Shift.
struct Keys {
    bool control = false;
    bool shift = false;
};

void Mouse(DrawPanel* canvas, wxEventType type, wxPoint at, bool left, Keys keys = {}, int rotation = 0) {
    MouseInput input;
    input.left = left;
    input.ctrl = keys.control;
    input.shift = keys.shift;
    input.rotation = rotation;
    SendMouse(canvas, type, at, input);
}

// The number of pixels in which the screen and a picture differ over the
// part of the screen's picture they share, and the first of them. The
// toolkit's scroll bars may lie over the last pixels of the canvas.
int CountDifferences(const wxImage& screen, const render::Image& picture, wxPoint& first) {
    constexpr int kScrollBar = 16;
    const int width = std::min(screen.GetWidth() - kScrollBar, picture.width);
    const int height = std::min(screen.GetHeight() - kScrollBar, picture.height);
    // With no shared area there is nothing to compare. -1 makes a caller that expects 0 fail
    // instead of passing on an empty comparison.
    if (width <= 0 || height <= 0) return -1;
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The picture packs red, green and blue from bit 16 downwards. Its top byte is left
            // out of the comparison, since the screen has no counterpart to it.
            const std::uint32_t p = picture.At(x, y);
            const bool same = screen.GetRed(x, y) == ((p >> 16) & 0xFF) && screen.GetGreen(x, y) == ((p >> 8) & 0xFF) &&
                              screen.GetBlue(x, y) == (p & 0xFF);
            // The count goes up only for a differing pixel, and `first` is written only while the
            // count is still 0, so it holds the topmost, then leftmost, difference. Without a
            // difference it keeps the caller's value, here (-1, -1).
            if (!same && differing++ == 0) first = wxPoint(x, y);
        }
    }
    return differing;
}

class Zoom : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        Start(Map(16, 12));
    }

    // A new map: plains with a little of everything on it.
    void Start(Map map) {
        // The tests rely on these cells: woods at (3, 3), a rifleman at (2, 2) and sea at (9, 3),
        // which has sea above and below it. Moving them breaks the status bar and hidden unit
        // tests, and a map passed in must be at least 10 cells wide and 6 high to hold them all.
        map.Fill(Element(codes::kPlains));
        for (int y = 2; y < 6; ++y) map.SetBackground(9, y, Element(codes::kSea), false);
        map.SetBackground(3, 3, Element(codes::kWoods), false);
        map.SetBackground(5, 1, Element(codes::kMountain), false);
        map.SetForeground(2, 2, Element(codes::kRifleman));
        map.SetForeground(6, 4, Element(codes::kAntiAirTank));
        map.UpdateDraw();
        ShowMap(std::move(map));
    }

    // Zooms with the menu to `percent`, then fits the window to the map.
    void ZoomTo(int percent) {
        ASSERT_NO_FATAL_FAILURE(CanvasTest::ZoomTo(percent));
        frame->UpdateFrameSize();
        Pump();
    }

    // Page 0 holds the terrain and page 1 the first army's units used here. The tile is set before
    // its page comes to the front, so the page already has the right tile when it becomes the
    // current one.
    void Choose(int page, Element tile) {
        ASSERT_TRUE(frame->GetPage(page)->SetCurrent(tile)) << tile.GetValue();
        frame->GetNotebook()->SetSelection(page);
    }

    // `points` must not be empty. A single point acts as a click, with a press, one motion and a
    // release all at the same place.
    void Drag(const std::vector<wxPoint>& points, Keys keys = {}) {
        Mouse(canvas, wxEVT_LEFT_DOWN, points.front(), true, keys);
        // The motion begins again at the first point, so the canvas sees a move within the pressed
        // cell before it sees one to another cell.
        for (const wxPoint& p : points) Mouse(canvas, wxEVT_MOTION, p, true, keys);
        Mouse(canvas, wxEVT_LEFT_UP, points.back(), false, keys);
        Pump();
    }

    // A pencil stroke, a line and a selection moved, by cells, at the present zoom.
    void DrawWithEveryTool() {
        Choose(0, Element(codes::kRoad));
        canvas->SetMode(edit::Tool::Pencil);
        Drag({Centre(1, 7), Centre(2, 7), Centre(3, 8), Centre(4, 8)});
        canvas->SetMode(edit::Tool::Line);
        Drag({Centre(1, 10), Centre(5, 9), Centre(7, 11)});
        Choose(0, Element(codes::kWoods));
        canvas->SetMode(edit::Tool::FilledSquare);
        Drag({Centre(11, 1), Centre(13, 2)});
        canvas->SetMode(edit::Tool::Selection);
        // This drag marks the cells from (1, 1) to (3, 3), with the rifleman and the woods among
        // them. The next drag starts at (2, 2), inside the selection, so it moves the cells
        // instead of marking new ones. It ends at (5, 4), a shift of 3 right and 2 down.
        Drag({Centre(1, 1), Centre(3, 3)});
        ASSERT_TRUE(canvas->HasSelection());
        Drag({Centre(2, 2), Centre(3, 3), Centre(5, 4)});
        Command(ID_EditCancelSelection);
        EXPECT_FALSE(canvas->HasSelection());
    }

    // Encodes the map in memory, so two drawings can be compared byte for byte without touching
    // the disk.
    Bytes SavedFile() const { return io::Encode(frame->GetDocument().GetMap(), 0).bytes; }

    wxStatusBar* Status() const { return frame->GetStatusBar(); }
};

}  // namespace

TEST_F(Zoom, TheViewMenuStepsTheZoomAndShowsItInTheStatusBar) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(5u, bar->GetMenuCount());
    EXPECT_EQ("&View", bar->GetMenuLabel(3)) << "the View menu stands before Help";
    EXPECT_EQ(100, canvas->GetZoom());
    ASSERT_EQ(kStatusFieldCount, Status()->GetFieldsCount()) << "every field in its place";
    EXPECT_EQ("", Status()->GetStatusText(kStatusView)) << "at 100 % the status bar is as it always was";

    const struct {
        int id;
        int zoom;
    } steps[] = {{ID_ViewZoomIn, 200},     {ID_ViewZoomIn, 300},    {ID_ViewZoomIn, 400}, {ID_ViewZoomIn, 400},
                 {ID_ViewActualSize, 100}, {ID_ViewZoomOut, 50},    {ID_ViewZoomOut, 25}, {ID_ViewZoomOut, 25},
                 {ID_ViewZoomIn, 50},      {ID_ViewActualSize, 100}};
    for (const auto& step : steps) {
        Command(step.id);
        EXPECT_EQ(step.zoom, canvas->GetZoom()) << step.id;
        EXPECT_EQ(layout::CellPixels(step.zoom), canvas->GetView().CellSize());
        if (step.zoom == 100) {
            EXPECT_EQ("", Status()->GetStatusText(kStatusView));
        } else {
            ASSERT_EQ(kStatusFieldCount, Status()->GetFieldsCount());
            EXPECT_EQ(wxString::Format("%d %%", step.zoom), Status()->GetStatusText(kStatusView));
        }
        EXPECT_EQ(step.zoom, io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom).zoom)
            << "the zoom is kept for the next start";
    }

    // The switches, shown checked and kept too.
    wxMenuItem* grid = bar->FindItem(ID_ViewShowGrid);
    wxMenuItem* units = bar->FindItem(ID_ViewShowUnits);
    ASSERT_TRUE(grid && units);
    EXPECT_TRUE(grid->IsCheckable() && units->IsCheckable());
    Command(ID_ViewShowGrid, true);
    Command(ID_ViewShowUnits, false);
    bar->GetMenu(3)->UpdateUI(frame);
    EXPECT_TRUE(grid->IsChecked());
    EXPECT_FALSE(units->IsChecked());
    ASSERT_EQ(kStatusFieldCount, Status()->GetFieldsCount());
    EXPECT_EQ("100 %, grid, units hidden", Status()->GetStatusText(kStatusView));
    // Below 50 % the grid is not drawn, and the status bar does not claim it.
    Command(ID_ViewZoomOut);
    Command(ID_ViewZoomOut);
    EXPECT_EQ("25 %, units hidden", Status()->GetStatusText(kStatusView));
    bar->GetMenu(3)->UpdateUI(frame);
    EXPECT_TRUE(grid->IsChecked()) << "the switch itself stays on";
    Command(ID_ViewActualSize);
    const io::ViewSettings kept = io::ViewSettings::Load(io::ViewSettingsFile(), layout::IsZoom);
    EXPECT_TRUE(kept.grid);
    EXPECT_FALSE(kept.units);
    Command(ID_ViewShowGrid, false);
    Command(ID_ViewShowUnits, true);
    EXPECT_EQ("", Status()->GetStatusText(kStatusView));
}

TEST_F(Zoom, CtrlWheelZoomsAboutTheCellUnderThePointer) {
    Start(Map(60, 50));
    const wxSize client = canvas->GetClientSize();
    for (const wxPoint at : {wxPoint(client.x / 3, client.y / 4), wxPoint(client.x - 20, client.y - 30)}) {
        Command(ID_ViewActualSize);
        canvas->Scroll(0, 0);
        const edit::Point<int> cell = canvas->GetView().Cell({at.x, at.y});
        for (int rotation : {120, 120, 120, 120, -120, -120, -120, -120, -120, 120}) {
            const int before = canvas->GetZoom();
            Mouse(canvas, wxEVT_MOUSEWHEEL, at, false, {true, false}, rotation);
            EXPECT_EQ(rotation > 0 ? layout::ZoomIn(before) : layout::ZoomOut(before), canvas->GetZoom());
            const layout::View view = canvas->GetView();
            // Where the map can scroll far enough, the cell stays put.
            const bool room = view.Extent(60) > client.x && view.Extent(50) > client.y;
            if (room) {
                EXPECT_EQ(cell, view.Cell({at.x, at.y})) << "zoom " << canvas->GetZoom();
            }
        }
    }
    // The plain wheel without an army tile scrolls; with Shift sideways.
    ZoomTo(200);
    canvas->Scroll(0, 0);
    Choose(0, Element(codes::kPlains));
    Mouse(canvas, wxEVT_MOUSEWHEEL, wxPoint(30, 30), false, {}, -120);
    EXPECT_EQ(wxPoint(0, 48), canvas->CalcUnscrolledPosition(wxPoint(0, 0)));
    Mouse(canvas, wxEVT_MOUSEWHEEL, wxPoint(30, 30), false, {false, true}, -120);
    EXPECT_EQ(wxPoint(48, 48), canvas->CalcUnscrolledPosition(wxPoint(0, 0)));
}

TEST_F(Zoom, EveryToolGivesTheSameFileAtThreeHundredAsAtHundred) {
    DrawWithEveryTool();
    const Bytes atHundred = SavedFile();
    ASSERT_FALSE(atHundred.empty());

    // A fresh map is needed, since the second drawing must start from the same cells as the first
    // for the files to be equal.
    Start(Map(16, 12));
    ZoomTo(300);
    // The rightmost column drawn on is 13, so columns 0 to 13 must be in view: 14 cells of 48
    // pixels, or 672. In a narrower window Centre would give points outside the canvas.
    ASSERT_GE(canvas->GetClientSize().x, 14 * 48) << "the fitted window shows the cells drawn on";
    DrawWithEveryTool();
    EXPECT_EQ(atHundred, SavedFile());
}

TEST_F(Zoom, TheCanvasIsTheCompositorsPictureScaled) {
    const Map& map = frame->GetDocument().GetMap();
    for (int zoom : {200, 25, 50, 400}) {
        SCOPED_TRACE(zoom);
        ZoomTo(zoom);
        // The expected picture starts at the map's corner, so the canvas has to as well. Where the
        // window cannot hold the whole map, only the visible part is compared.
        canvas->Scroll(0, 0);
        Pump();
        const render::Image expected =
            render::Scale(render::RenderMap(map), render::ScalingFor(layout::CellPixels(zoom)));
        const wxImage screen = GrabScreen(canvas);
        wxPoint first(-1, -1);
        EXPECT_EQ(0, CountDifferences(screen, expected, first)) << "first at " << first.x << "," << first.y;
    }
}

TEST_F(Zoom, TheGridShowsFromFiftyPercentUp) {
    for (int zoom : {25, 50, 200}) {
        SCOPED_TRACE(zoom);
        ZoomTo(zoom);
        // The two grabs differ by the grid switch alone, so each pixel that changes between them
        // belongs to the grid.
        const wxImage plain = GrabScreen(canvas);
        Command(ID_ViewShowGrid, true);
        const wxImage grid = GrabScreen(canvas);
        Command(ID_ViewShowGrid, false);
        int lines = 0, inside = 0;
        const int cell = layout::CellPixels(zoom);
        for (int y = 0; y < 12 * cell; ++y) {
            for (int x = 0; x < 16 * cell; ++x) {
                const bool same = plain.GetRed(x, y) == grid.GetRed(x, y) &&
                                  plain.GetGreen(x, y) == grid.GetGreen(x, y) &&
                                  plain.GetBlue(x, y) == grid.GetBlue(x, y);
                if (same) continue;
                // A cell's own edge is its left column and its top row. The right and bottom
                // borders count as the edges of the next cells.
                if (x % cell == 0 || y % cell == 0) {
                    ++lines;
                } else {
                    ++inside;
                }
            }
        }
        EXPECT_EQ(0, inside) << "the grid covers only the cells' edges";
        if (zoom >= 50) {
            // Lines in one direction only would give exactly this bound, so going over it takes
            // both. At 200 % a cell is 32 pixels: 192 cells with just their top rows make 6144,
            // while a full grid has 63 edge pixels a cell, 12096 in all.
            EXPECT_GT(lines, 12 * 16 * cell) << "a line along every cell";
        } else {
            EXPECT_EQ(0, lines) << "too small a zoom for a grid";
        }
    }
}

TEST_F(Zoom, HiddenUnitsShowTheTerrainAndDrawingAUnitShowsThemAgain) {
    ZoomTo(200);
    Command(ID_ViewShowUnits, false);
    EXPECT_FALSE(canvas->GetShowUnits());
    // A copy, so clearing the units for the expected picture leaves them in the document, which is
    // checked further down.
    Map terrain = frame->GetDocument().GetMap();
    terrain.ClearUnits();
    // A cell at 200 % is 32 pixels wide.
    const render::Image expected = render::Scale(render::RenderMap(terrain), render::ScalingFor(32));
    wxPoint first(-1, -1);
    EXPECT_EQ(0, CountDifferences(GrabScreen(canvas), expected, first)) << "first at " << first.x << "," << first.y;
    EXPECT_EQ(codes::kRifleman, frame->GetDocument().GetMap().GetForeground(2, 2).GetValue())
        << "hiding shows, it changes nothing";

    // Terrain drawn while the units are hidden leaves them hidden.
    Choose(0, Element(codes::kWoods));
    Drag({Centre(12, 8)});
    EXPECT_FALSE(canvas->GetShowUnits());
    // A unit drawn shows them again: nothing is placed unseen.
    Choose(1, Element(codes::kRifleman));
    Drag({Centre(12, 9)});
    EXPECT_TRUE(canvas->GetShowUnits());
    EXPECT_EQ(codes::kRifleman, frame->GetDocument().GetMap().GetForeground(12, 9).GetValue());
    frame->GetMenuBar()->GetMenu(3)->UpdateUI(frame);
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(ID_ViewShowUnits)->IsChecked());
}

TEST_F(Zoom, TheStatusBarNamesTheTileAndWhyTheChosenOneIsRefused) {
    ZoomTo(200);
    Choose(1, Element(codes::kRifleman));
    const struct {
        int x, y;
        const char* text;
    } cells[] = {
        {0, 0, "Plains"},
        {3, 3, "Woods"},
        {2, 2, "Vantor rifleman on Plains"},
        {9, 3, "Sea - A rifleman cannot stand on sea"},
    };
    for (const auto& c : cells) {
        Mouse(canvas, wxEVT_MOTION, Centre(c.x, c.y), false);
        EXPECT_EQ(wxString::Format("X: %d, Y: %d", c.x + 1, c.y + 1), Status()->GetStatusText(1));
        ASSERT_EQ(kStatusFieldCount, Status()->GetFieldsCount());
        EXPECT_EQ(c.text, Status()->GetStatusText(kStatusTile));
        EXPECT_EQ("200 %", Status()->GetStatusText(kStatusView));
    }
    // The field follows a change under a pointer that does not move.
    frame->GetDocument().PlaceTile(9, 3, Element(codes::kPlains));
    EXPECT_EQ("Plains", Status()->GetStatusText(kStatusTile)) << "the map changed";
    frame->GetNotebook()->SetSelection(0);
    Choose(1, Element(codes::kRifleman));
    EXPECT_EQ("Plains", Status()->GetStatusText(kStatusTile));
    frame->GetDocument().PlaceTile(9, 3, Element(codes::kSea));
    EXPECT_EQ("Sea - A rifleman cannot stand on sea", Status()->GetStatusText(kStatusTile));
    canvas->SetMode(edit::Tool::Selection);
    EXPECT_EQ("Sea", Status()->GetStatusText(kStatusTile)) << "the selection tool places nothing";
    Mouse(canvas, wxEVT_LEAVE_WINDOW, wxPoint(-2, 20), false);
    EXPECT_EQ("", Status()->GetStatusText(kStatusTile)) << "the tile's field empties with the pointer";
}

// A stroke step names the tile it placed, set once after the placement: the
// field never shows the cell's old tile in between (the map changes while
// the field still shows what it showed before the step).
TEST_F(Zoom, AStrokeStepNamesThePlacedTileOnce) {
    ZoomTo(200);
    Choose(0, Element(codes::kWoods));
    canvas->SetMode(edit::Tool::Pencil);
    Mouse(canvas, wxEVT_MOTION, Centre(8, 3), false);
    ASSERT_EQ("Plains", Status()->GetStatusText(kStatusTile));
    // The field's text whenever the map changes.
    struct Watch : doc::DocumentListener {
        wxStatusBar* bar = nullptr;
        std::vector<wxString> held;
        void CellsChanged(const std::vector<Rect>&) override { held.push_back(bar->GetStatusText(kStatusTile)); }
    } watch;
    watch.bar = Status();
    frame->GetDocument().AddListener(&watch);
    // clang-format off
    const struct {
        wxEventType type;
        int x, y;
        bool left;
        const char* text;  // the field after the step
    } steps[] = {
        {wxEVT_LEFT_DOWN, 9, 3, true, "Woods"},   // sea before
        {wxEVT_MOTION, 9, 4, true, "Woods"},      // sea before
        {wxEVT_MOTION, 8, 4, true, "Woods"},      // plains before
        {wxEVT_LEFT_UP, 8, 4, false, "Woods"},
        {wxEVT_MOTION, 9, 5, false, "Sea"},
    };
    // clang-format on
    for (const auto& s : steps) {
        const wxString before = Status()->GetStatusText(kStatusTile);
        watch.held.clear();
        Mouse(canvas, s.type, Centre(s.x, s.y), s.left);
        EXPECT_EQ(s.text, Status()->GetStatusText(kStatusTile)) << s.x << "," << s.y;
        for (const wxString& text : watch.held) EXPECT_EQ(before, text) << s.x << "," << s.y;
    }
    frame->GetDocument().RemoveListener(&watch);
    EXPECT_EQ(codes::kWoods, frame->GetDocument().GetMap().GetBackground(9, 4).GetValue());
    EXPECT_EQ(codes::kSea, frame->GetDocument().GetMap().GetBackground(9, 5).GetValue());
}

TEST_F(Zoom, TheWindowMayBeResizedAndTheCanvasTakesTheRoom) {
    EXPECT_TRUE(frame->GetWindowStyle() & wxRESIZE_BORDER);
    EXPECT_TRUE(frame->GetWindowStyle() & wxMAXIMIZE_BOX);
    const wxSize canvasBefore = canvas->GetSize();
    const wxPoint paletteBefore = frame->GetNotebook()->GetPosition();
    frame->SetClientSize(frame->GetClientSize() + wxSize(120, 80));
    Pump();
    // The small map left room beside and below it that the resized canvas
    // takes too, down to the margins.
    EXPECT_EQ(paletteBefore + wxPoint(120, 0), frame->GetNotebook()->GetPosition()) << "the palette keeps to the right";
    EXPECT_EQ(frame->GetNotebook()->GetPosition().x - 10, canvas->GetRect().GetRight() + 1);
    EXPECT_EQ(frame->GetClientSize().y - 10, canvas->GetRect().GetBottom() + 1);
    EXPECT_GT(canvas->GetSize().x, canvasBefore.x + 120);
    // The fitting sizes it again for a map.
    frame->UpdateFrameSize();
    Pump();
    EXPECT_EQ(canvasBefore, canvas->GetSize());
    EXPECT_EQ(paletteBefore, frame->GetNotebook()->GetPosition());
}

TEST_F(Zoom, SpaceHeldWithALeftDragMovesTheViewWhateverTheTool) {
    // At 200 % this map is 2560 x 2240 pixels, which leaves room for the view to move without
    // being stopped at the map's edge.
    Start(Map(80, 70));
    ZoomTo(200);
    canvas->Scroll(100, 100);
    const Bytes before = SavedFile();
    for (edit::Tool tool : {edit::Tool::Pencil, edit::Tool::Selection}) {
        canvas->SetMode(tool);
        // Read again for each tool, since the first pan leaves the view moved.
        const wxPoint origin = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        wxKeyEvent space(wxEVT_KEY_DOWN);
        space.m_keyCode = WXK_SPACE;
        canvas->GetEventHandler()->ProcessEvent(space);
        Drag({wxPoint(200, 200), wxPoint(180, 190), wxPoint(150, 170)});
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_SPACE;
        // Without the release, Space would still count as held when the next tool's turn begins.
        canvas->GetEventHandler()->ProcessEvent(up);
        // The map follows the pointer: dragging 50 pixels left and 30 up, from (200, 200) to (150,
        // 170), moves the view's origin 50 right and 30 down.
        EXPECT_EQ(origin + wxPoint(50, 30), canvas->CalcUnscrolledPosition(wxPoint(0, 0)));
        EXPECT_FALSE(canvas->HasSelection());
    }
    EXPECT_EQ(before, SavedFile()) << "a pan draws nothing";
}

// Runs only as the child of the test below, on a screen scaled by 2.
TEST(ScaledScreenChild, CellsAreThirtyTwoCrispPixels) {
    // The variable serves twice: its presence marks the child process, and its value is the folder
    // for the screenshot.
    if (std::getenv("BDS_SCALE_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of ScaledScreen";
    // This test has no fixture, so it prepares the preferences, the window and the map itself. The
    // cursor switch need not be put back, as the process ends with this test.
    ResetPreferences();
    g_infoDrawCursor = false;
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Map map(12, 8);
    map.Fill(Element(codes::kPlains));
    for (int y = 0; y < 8; ++y) map.SetBackground(5, y, Element(codes::kSea), false);
    map.SetBackground(2, 2, Element(codes::kMountain), false);
    map.SetForeground(3, 4, Element(codes::kRifleman));
    map.UpdateDraw();
    frame->GetDocument().Replace(map);
    frame->UpdateFrameSize();
    for (int i = 0; i < 4; ++i) Pump();
    DrawPanel* canvas = frame->GetCanvas();
    // Everything below assumes two screen pixels to each window pixel, so the test stops here if
    // the scale was not taken up.
    ASSERT_EQ(2.0, canvas->GetContentScaleFactor());
    // The screen's own pixels: twice the window's.
    const wxSize size = canvas->GetClientSize() * 2;
    const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0)) * 2;
    const std::string path = std::string(std::getenv("BDS_SCALE_CHILD")) + "/screen.png";
    // The command captures the whole screen and cuts out the canvas. +repage drops the offset of
    // the cut, so the saved picture starts at its own corner.
    const std::string command = "import -window root -crop " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                "+" + std::to_string(origin.x) + "+" + std::to_string(origin.y) + " +repage " + path;
    ASSERT_EQ(0, std::system(command.c_str()));
    const wxImage screen(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(screen.IsOk());
    // A cell of 16 window pixels at a scale of 2 becomes 32 screen pixels, so the 12 columns make
    // 384. A canvas drawn at 16 and then enlarged by the toolkit could blur and would differ from
    // this.
    const render::Image expected = render::Scale(render::RenderMap(map), render::ScalingFor(16, 2));
    EXPECT_EQ(32 * 12, expected.width);
    wxPoint first(-1, -1);
    EXPECT_EQ(0, CountDifferences(screen, expected, first)) << "first at " << first.x << "," << first.y;
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    // Destroy only marks a top-level window for deletion. The deletion itself happens while events
    // are handled.
    Pump();
}

TEST(ScaledScreen, TheCanvasDrawsAtTheScreensPixels) {
    // Must outlive the child, which writes its screenshot here.
    TempDir dir("bdsscaled");
    // The toolkit reads GDK_SCALE as it starts up, so a process already running cannot switch to
    // the doubled screen and the check needs one of its own.
    const ChildRun child =
        RunTestsInChild("ScaledScreenChild.*", {{"BDS_SCALE_CHILD", dir.Str()}, {"GDK_SCALE", "2"}}, true);
    EXPECT_TRUE(child.Succeeded()) << "the child ended with status " << child.status << " after printing:\n"
                                   << child.printed;
}
