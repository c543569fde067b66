// The drawing tools on the real canvas: synthetic mouse events sent to the
// canvas, the map, the undo history and the palette checked afterwards.

#include <dlfcn.h>

#include <set>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "MapFixture.h"
#include "canvas/DrawPanel.h"
#include "layout/Drag.h"
#include "palette/Page.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

using edit::Point;
using Cells = std::set<Point<int>>;

// The defaults describe a bare pointer event with no button, wheel or modifier. Callers fill it by
// position, so the field order matters: {true, 0, true} is the left button held together with
// Ctrl.
struct Input {
    bool left = false;
    int rotation = 0;
    bool ctrl = false;
};

// Sends one mouse event to the canvas; true when the canvas consumed it (did
// not pass it on to the toolkit).
bool Mouse(DrawPanel* canvas, wxEventType type, int x, int y, Input input = {}) {
    MouseInput mouse;
    mouse.left = input.left;
    mouse.ctrl = input.ctrl;
    mouse.rotation = input.rotation;
    return SendMouse(canvas, type, wxPoint(x, y), mouse);
}

// The window position of the centre of a cell (the canvas is not scrolled).
wxPoint Centre(int x, int y) { return wxPoint(16 * x + 8, 16 * y + 8); }

// A map drawn as text rows in the legend of MapFixture.h, its drawn layer
// derived.
Map MapFromRows(const std::vector<std::string>& rows) { return fixture::MakeMap(rows); }

using fixture::ChangedCells;

// Each test gets a fresh fixture with a 30 by 20 map of plain sea, which is 480 by 320 pixels at
// 16 pixels a cell. Tests that count undo points without clearing the history rely on starting
// from zero here.
class Tools : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_infoDrawCursor = false;  // the screen shows the map and the previews only
        canvas = frame->GetCanvas();
        Map map(30, 20);
        map.Fill(Element(codes::kSea));
        ShowMap(std::move(map));
    }

    // Makes `tile` the current tile of `page` and shows that page.
    void Choose(Page* page, Element tile) {
        // A fatal assertion returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(page->SetCurrent(tile)) << tile.GetValue();
        // Any page that is neither page 0 nor page 1 is taken to be page 2. The assertion below
        // catches a pointer that belongs to none of them.
        frame->GetNotebook()->SetSelection(page == frame->GetPage(0) ? 0 : page == frame->GetPage(1) ? 1 : 2);
        ASSERT_EQ(page, frame->GetSelectedPage());
    }

    // A left-button drag from `from` through `via` to `to`, released at `to`.
    void Drag(wxPoint from, std::vector<wxPoint> via, wxPoint to) {
        Mouse(canvas, wxEVT_LEFT_DOWN, from.x, from.y, {true});
        for (const wxPoint& p : via) Mouse(canvas, wxEVT_MOTION, p.x, p.y, {true});
        // The pointer reaches `to` with the button still held before the release is sent, so the
        // last stretch is part of the drag even when `via` is empty.
        Mouse(canvas, wxEVT_MOTION, to.x, to.y, {true});
        Mouse(canvas, wxEVT_LEFT_UP, to.x, to.y);
    }

    // Borrowed from the frame in SetUp, so the fixture must not delete it.
    DrawPanel* canvas = nullptr;
};

}  // namespace

TEST_F(Tools, AFastPencilStrokeFillsEveryCrossedCellAndUndoesAsOne) {
    Choose(frame->GetPage(0), Element(codes::kRoad));
    canvas->SetMode(edit::Tool::Pencil);
    // Held by value, because the document's own map changes during the stroke and is compared with
    // this state twice below.
    const Map sea = frame->GetDocument().GetMap();
    // Motion events three cells apart: right along row 2, then down column
    // 11, then back diagonally.
    Drag(Centre(2, 2), {Centre(5, 2), Centre(8, 2), Centre(11, 2), Centre(11, 5), Centre(11, 8)}, Centre(8, 11));
    Cells crossed;
    for (int x = 2; x <= 11; ++x) crossed.insert({x, 2});
    for (int y = 2; y <= 8; ++y) crossed.insert({11, y});
    // LineCells takes pixels, so the cell centres are written out: (184, 136) is cell (11, 8) and
    // (136, 184) is cell (8, 11). Cells shared with the column, such as the corner (11, 8), are
    // counted once because `crossed` is a set.
    for (const Point<int>& c : layout::LineCells({16 * 11 + 8, 16 * 8 + 8}, {16 * 8 + 8, 16 * 11 + 8}))
        crossed.insert(c);
    EXPECT_EQ(crossed, ChangedCells(sea, frame->GetDocument().GetMap()));
    EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
    // A single undo has to clear all three legs of the stroke; the empty difference below would
    // fail if one interpolated cell were left behind.
    ASSERT_TRUE(frame->GetDocument().Undo());
    EXPECT_TRUE(ChangedCells(sea, frame->GetDocument().GetMap()).empty());
}

TEST_F(Tools, AQuickCtrlDoubleClickStepsTheVariantTwice) {
    Choose(frame->GetPage(0), Element(codes::kRoad));
    canvas->SetMode(edit::Tool::Pencil);
    // A Ctrl click steps the variant of a tile that is already there, so the cell needs a road
    // before the first click.
    EditMap(frame, [&](Map& m) { m.SetBackground(4, 4, Element(codes::kRoad), false); });
    // Two separate Ctrl clicks give the variant a double click must give.
    const wxPoint at = Centre(4, 4);
    const Map start = frame->GetDocument().GetMap();
    for (int i = 0; i < 2; ++i) {
        Mouse(canvas, wxEVT_LEFT_DOWN, at.x, at.y, {true, 0, true});
        Mouse(canvas, wxEVT_LEFT_UP, at.x, at.y, {false, 0, true});
    }
    const Element twice = frame->GetDocument().GetMap().GetBackground(4, 4);
    // Puts the first variant back, so that the double click starts from the same tile as the two
    // single clicks did.
    frame->GetDocument().Replace(start);
    Mouse(canvas, wxEVT_LEFT_DOWN, at.x, at.y, {true, 0, true});
    Mouse(canvas, wxEVT_LEFT_UP, at.x, at.y, {false, 0, true});
    const Element once = frame->GetDocument().GetMap().GetBackground(4, 4);
    // For a quick second press the toolkit sends a double-click event in place of a second
    // LEFT_DOWN. The canvas has to treat it as a press, or the second step would be lost.
    Mouse(canvas, wxEVT_LEFT_DCLICK, at.x, at.y, {true, 0, true});
    Mouse(canvas, wxEVT_LEFT_UP, at.x, at.y, {false, 0, true});
    // Guards the last check: if one step and two steps gave the same tile, a lost second click
    // would go unnoticed.
    EXPECT_NE(once, twice) << "the road has variants to step through";
    EXPECT_EQ(twice, frame->GetDocument().GetMap().GetBackground(4, 4));
}

TEST_F(Tools, ToolKeysOnTheCanvasChooseTheToolAndItsButton) {
    const struct {
        int key;
        int command;
    } cases[] = {{'L', ID_ToolLine},      {'R', ID_ToolSquare},    {'F', ID_ToolFilledSquare}, {'B', ID_ToolBucket},
                 {'S', ID_ToolSelection}, {'W', ID_ToolMagicWand}, {'P', ID_ToolPencil}};
    wxToolBar* toolbar = frame->GetToolBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.SetEventObject(canvas);
        key.m_keyCode = c.key;
        canvas->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(ToolOfCommand(c.command), canvas->GetMode());
        EXPECT_TRUE(toolbar->GetToolState(c.command));
    }
    // With a modifier the key is not a tool key.
    wxKeyEvent ctrlL(wxEVT_KEY_DOWN);
    ctrlL.SetEventObject(canvas);
    ctrlL.m_keyCode = 'L';
    ctrlL.SetControlDown(true);
    canvas->GetEventHandler()->ProcessEvent(ctrlL);
    EXPECT_EQ(edit::Tool::Pencil, canvas->GetMode());
}

TEST_F(Tools, AShapeReachingOutOfTheMapPlacesItsInsideCells) {
    // The small map is 80 by 64 pixels, so the drag's end at pixel (120, 104) lies outside it on
    // both axes.
    frame->GetDocument().Replace(Map(5, 4));
    EditMap(frame, [&](Map& m) { m.Fill(Element(codes::kSea)); });
    // The map has a new size, so the frame is brought up to date before any mouse event is sent.
    frame->UpdateFrameSize();
    Pump();
    Choose(frame->GetPage(0), Element(codes::kPlains));
    canvas->SetMode(edit::Tool::FilledSquare);
    const Map before = frame->GetDocument().GetMap();
    Drag(Centre(3, 2), {}, Centre(7, 6));  // beyond the map, still inside the window
    // The dragged rectangle spans 5 by 5 cells, from (3, 2) to (7, 6). Only columns 3 and 4 and
    // rows 2 and 3 exist on the map, which leaves four cells.
    EXPECT_EQ((Cells{{3, 2}, {4, 2}, {3, 3}, {4, 3}}), ChangedCells(before, frame->GetDocument().GetMap()));
}

TEST_F(Tools, TheBucketFillsTheClickedRegionOnly) {
    // Three sea areas that meet only at the map's right and bottom borders
    // (outside, the map reads as sea, but the fill stays inside).
    const std::vector<std::string> rows = {
        "..#...",
        "..#...",
        "..####",
        "..#...",
    };
    struct Case {
        const char* name;
        Page* page;
        Element tile;
        Point<int> click;
        std::vector<std::string> after;  // backgrounds after the fill
        Cells units;                     // cells given the unit
    };
    const Element infantry = Element(codes::kRifleman);
    ASSERT_TRUE(infantry.IsUnitNonEmpty());
    // clang-format off
    const std::vector<Case> cases = {
        {"woods on the top right sea", frame->GetPage(0), Element(codes::kWoods), {4, 0},
         {"..#WWW", "..#WWW", "..####", "..#..."}, {}},
        {"woods on the bottom right sea", frame->GetPage(0), Element(codes::kWoods), {5, 3},
         {"..#...", "..#...", "..####", "..#WWW"}, {}},
        {"woods on the plains", frame->GetPage(0), Element(codes::kWoods), {2, 0},
         {"..W...", "..W...", "..WWWW", "..W..."}, {}},
        {"a unit on the plains", frame->GetPage(1), infantry, {3, 2}, rows,
         {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {4, 2}, {5, 2}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->GetDocument().Replace(MapFromRows(rows));
        frame->UpdateFrameSize();  // the view is the map: cells where Centre puts them
        ClearHistory(frame);
        Choose(c.page, c.tile);
        canvas->SetMode(edit::Tool::PaintBucket);
        const wxPoint at = Centre(c.click.x, c.click.y);
        Mouse(canvas, wxEVT_LEFT_DOWN, at.x, at.y, {true});
        Mouse(canvas, wxEVT_LEFT_UP, at.x, at.y);
        const Map expected = MapFromRows(c.after);
        EXPECT_TRUE(ChangedCells(expected, frame->GetDocument().GetMap()).empty());
        Cells units;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 4; ++y)
                if (frame->GetDocument().GetMap().GetForeground(x, y) != codes::kNoUnit) units.insert({x, y});
        EXPECT_EQ(c.units, units);
        for (const Point<int>& u : c.units) EXPECT_EQ(c.tile, frame->GetDocument().GetMap().GetForeground(u.x, u.y));
        EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
    }
}

TEST_F(Tools, FillPointAddsTheConnectedCellsOfTheKey) {
    frame->GetDocument().Replace(MapFromRows({
        "..#.",
        "..#.",
        "##..",
    }));
    edit::Region region;
    EXPECT_TRUE(canvas->FillPoint(0, 0, Element(codes::kSea), edit::Direction::Seed, region));
    EXPECT_EQ((Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}), Cells(region.begin(), region.end()));
    EXPECT_FALSE(canvas->FillPoint(1, 1, Element(codes::kSea), edit::Direction::Seed, region)) << "already in";
    EXPECT_FALSE(canvas->FillPoint(0, 2, Element(codes::kSea), edit::Direction::Seed, region)) << "plains";
    EXPECT_FALSE(canvas->FillPoint(4, 0, Element(codes::kSea), edit::Direction::Seed, region)) << "outside";
    // Cells already in the region are walls: the right sea joins around them.
    EXPECT_TRUE(canvas->FillPoint(3, 0, Element(codes::kSea), edit::Direction::Seed, region));
    EXPECT_EQ((Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}),
              Cells(region.begin(), region.end()));
}

TEST_F(Tools, TheRightButtonPicksTheTileUnderThePointer) {
    frame->GetDocument().Replace(MapFromRows({
        "##W...",
        "##....",
        "......",
        "......",
    }));
    frame->UpdateFrameSize();  // the view is the map: cells where Centre puts them
    const Element tank = Element(codes::kRifleman).ChangeArmy(2, Element());
    EditMap(frame, [&](Map& m) { ASSERT_TRUE(m.SetForeground(1, 1, tank)); });
    const Element extra(900);
    EditMap(frame, [&](Map& m) { ASSERT_TRUE(m.SetBackground(4, 2, extra, true)); });
    struct Case {
        const char* name;
        Page* current;
        Element tile;
        Point<int> click;
        int page;        // the notebook page shown afterwards
        Element picked;  // the tile shown current on that page
    };
    // clang-format off
    const Case cases[] = {
        {"the eraser picks the unit", frame->GetPage(1), Element(codes::kEraser), {1, 1}, 1, tank},
        {"the eraser on an empty cell picks the eraser", frame->GetPage(1), Element(codes::kEraser), {0, 0}, 1,
         Element(codes::kEraser)},
        {"a unit picks the eraser on the sea", frame->GetPage(1), Element(codes::kRifleman), {5, 3}, 1, Element(codes::kEraser)},
        {"terrain picks the woods", frame->GetPage(0), Element(codes::kPlains), {2, 0}, 0, Element(codes::kWoods)},
        {"terrain under a unit picks the plains", frame->GetPage(0), Element(codes::kWoods), {1, 1}, 0, Element(codes::kPlains)},
        {"an extra picks the extra", frame->GetPage(2), Element(codes::kCamp), {4, 2}, 2, extra},
        {"terrain picks an extra on the extra page", frame->GetPage(0), Element(codes::kPlains), {4, 2}, 2, extra},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.current, c.tile);
        const Map before = frame->GetDocument().GetMap();
        const wxPoint at = Centre(c.click.x, c.click.y);
        Mouse(canvas, wxEVT_RIGHT_DOWN, at.x, at.y);
        Mouse(canvas, wxEVT_RIGHT_UP, at.x, at.y);
        EXPECT_EQ(c.page, frame->GetNotebook()->GetSelection());
        const Page* page = frame->GetSelectedPage();
        EXPECT_EQ(c.picked, page->GetElement(page->GetCurrentColumn(), page->GetCurrentRow()));
        EXPECT_TRUE(ChangedCells(before, frame->GetDocument().GetMap()).empty());
        EXPECT_EQ(0u, frame->GetDocument().GetHistory().UndoCount());
    }
}

TEST_F(Tools, TheMiddleButtonCyclesThePalettePages) {
    frame->GetNotebook()->SetSelection(0);
    const Map before = frame->GetDocument().GetMap();
    // Starting from the terrain page, three clicks go once round the three pages, and the fourth
    // shows that the cycle goes on after wrapping.
    const wxString names[] = {"Unit", "Extra", "Terrain", "Unit"};
    for (const wxString& name : names) {
        Mouse(canvas, wxEVT_MIDDLE_DOWN, 40, 40);
        Mouse(canvas, wxEVT_MIDDLE_UP, 40, 40);
        EXPECT_EQ(name, frame->GetSelectedPage()->GetName());
    }
    EXPECT_TRUE(ChangedCells(before, frame->GetDocument().GetMap()).empty());
}

TEST_F(Tools, TheWheelTurnsTheArmyOfBuildingsAndUnits) {
    // This building has armies 0 to 4: one notch down from 0 gives 1, one notch up wraps to 4, and
    // down from 4 returns to 0.
    const Element hq0(300);
    ASSERT_EQ(0, hq0.GetArmy());
    // Its cycle is one army longer than that of hq0, so a notch up from 0 gives 5. The wrap point
    // therefore depends on the tile.
    const Element lab0(306);
    const Element unit0 = Element(codes::kRifleman).ChangeArmy(0, Element());
    struct Case {
        Page* page;
        Element tile;
        int rotation;
        // Equal to `tile` for the silo, the woods and the eraser, which the wheel must leave alone
        // while still consuming the event.
        Element expected;
    };
    // clang-format off
    const Case cases[] = {
        {frame->GetPage(0), hq0, -120, hq0.ChangeArmy(1, Element())},
        {frame->GetPage(0), hq0, 120, hq0.ChangeArmy(4, Element())},
        {frame->GetPage(0), hq0.ChangeArmy(4, Element()), -120, hq0},
        {frame->GetPage(0), lab0, 120, lab0.ChangeArmy(5, Element())},
        {frame->GetPage(0), lab0.ChangeArmy(5, Element()), -120, lab0},
        {frame->GetPage(0), Element(codes::kMissileSilo), -120, Element(codes::kMissileSilo)},
        {frame->GetPage(0), Element(codes::kWoods), 120, Element(codes::kWoods)},
        {frame->GetPage(1), unit0, -120, unit0.ChangeArmy(1, Element())},
        {frame->GetPage(1), unit0, 120, unit0.ChangeArmy(4, Element())},
        {frame->GetPage(1), Element(codes::kEraser), 120, Element(codes::kEraser)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tile.GetValue() << " by " << c.rotation);
        Choose(c.page, c.tile);
        EXPECT_TRUE(Mouse(canvas, wxEVT_MOUSEWHEEL, 60, 60, {false, c.rotation})) << "the wheel event is consumed";
        EXPECT_EQ(c.expected, c.page->GetElement(c.page->GetCurrentColumn(), c.page->GetCurrentRow()));
    }
    // The wheel changes the tile chosen in the palette, not the map, so no case may add an undo
    // point.
    EXPECT_EQ(0u, frame->GetDocument().GetHistory().UndoCount());
    // Other events go on to the toolkit.
    EXPECT_FALSE(Mouse(canvas, wxEVT_MOTION, 60, 60));
}

namespace {

// Turns the real mouse wheel of the virtual display one notch: X buttons 4
// (up) and 5 (down) pressed and released through the X test extension, which
// the toolkit's own input simulation loads but does not offer for the wheel.
bool TurnWheel(bool down) {
    using Display = void;
    // Looked up at run time among the libraries already loaded, so the test needs no X headers or
    // link to them; Display is only passed around as an opaque pointer. Being static, each lookup
    // happens once.
    static const auto display = reinterpret_cast<Display* (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    static const auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(RTLD_DEFAULT, "XFlush"));
    // The handle is kept for the life of the process, because fakeButton points into this library.
    static void* const xtest = dlopen("libXtst.so.6", RTLD_NOW);
    static const auto fakeButton =
        xtest ? reinterpret_cast<int (*)(Display*, unsigned, int, unsigned long)>(dlsym(xtest, "XTestFakeButtonEvent"))
              : nullptr;
    // Besides a missing symbol, display() itself returns null when the toolkit has no X display.
    // The caller then gets false and fails its assertion before anything is sent.
    if (!display || !flush || !fakeButton || !display()) return false;
    const unsigned button = down ? 5 : 4;
    // The third argument is 1 for press and 0 for release, and the last is a delay of none. The
    // release must follow, or the server would regard the button as held.
    fakeButton(display(), button, 1, 0);
    fakeButton(display(), button, 0, 0);
    // Requests wait in the client's buffer until they are flushed; without this the server might
    // not see the notch while the test is waiting for it.
    flush(display());
    return true;
}

}  // namespace

TEST_F(Tools, TheRealWheelOverTheCanvasTurnsTheArmyInsteadOfScrolling) {
    // At 3200 by 2400 pixels the map is meant to be larger than the canvas, so that there is
    // something to scroll.
    frame->GetDocument().Replace(Map(200, 150));
    EditMap(frame, [&](Map& m) { m.Fill(Element(codes::kPlains)); });
    frame->UpdateFrameSize();
    for (int i = 0; i < 5; ++i) Pump();
    canvas->Scroll(40, 56);
    for (int i = 0; i < 5; ++i) Pump();
    const wxPoint view = canvas->GetViewStart();
    // The view must be away from the origin: at the top edge a notch up could not scroll, and the
    // check below would prove nothing.
    ASSERT_NE(wxPoint(0, 0), view);
    Choose(frame->GetPage(0), Element(codes::kHeadquarters));

    wxUIActionSimulator input;
    // The server delivers wheel buttons to the window under the pointer, so the pointer is moved
    // over the canvas before the first notch.
    input.MouseMove(canvas->ClientToScreen(wxPoint(100, 100)));
    for (int i = 0; i < 10; ++i) Pump();
    const Page* page = frame->GetPage(0);
    for (const bool down : {true, false, false}) {
        ASSERT_TRUE(TurnWheel(down));
        // The simulated input arrives through the event loop, unlike the events from Mouse, so it
        // needs several rounds before the result is checked.
        for (int i = 0; i < 10; ++i) Pump();
        EXPECT_EQ(view, canvas->GetViewStart());
    }
    // Down: army 0 to 1; up twice: back to 0, then 4.
    EXPECT_EQ(Element(codes::kHeadquarters).ChangeArmy(4, Element()),
              page->GetElement(page->GetCurrentColumn(), page->GetCurrentRow()));
    input.MouseMove(wxPoint(1279, 1023));  // out of the way of later windows
    for (int i = 0; i < 5; ++i) Pump();
}

namespace {

// The canvas as shown on the screen.
wxImage Shown(DrawPanel* canvas) {
    // Lets pending paint events run first; otherwise the picture could show the canvas as it was
    // before the last mouse event.
    for (int i = 0; i < 5; ++i) Pump();
    return GrabScreen(canvas);
}

// The all-sea map with `tile` drawn over `cells`, as the canvas shows it.
wxImage Expected(FrameMain* frame, const wxSize& size, const Cells& cells, Element tile) {
    // Has the size of the screenshot, so that a pixel has the same coordinates in both images.
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    // Any pixel DrawMap does not paint keeps this near-black colour, so a gap inside the map area
    // would show up as a difference.
    dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
    dc.Clear();
    frame->GetCanvas()->DrawMap(dc);
    for (const Point<int>& c : cells)
        frame->GetCanvas()->DrawElement(dc, 16 * c.x, 16 * c.y, frame->GetDocument().GetMap().GetTileset(), tile, false,
                                        false);
    // The bitmap has to be released from the device context before it is converted to an image.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The number of cells of the map area whose pixels differ, leaving out the
// `skipped` cells and a margin of `margin` pixels inside every cell.
int DifferentCells(const wxImage& a, const wxImage& b, int columns, int rows, const Cells& skipped = {},
                   int margin = 0) {
    // Counts cells, not pixels: the first differing pixel ends the search in its cell. Both images
    // must cover at least 16 * columns by 16 * rows pixels, since the coordinates are not checked
    // here.
    int different = 0;
    for (int cx = 0; cx < columns; ++cx) {
        for (int cy = 0; cy < rows; ++cy) {
            if (skipped.count({cx, cy})) continue;
            bool same = true;
            // The margin is taken off both sides. With a margin of 2, cell row 3 compares pixel
            // rows 50 to 61 instead of 48 to 63, and a margin of 8 or more would compare nothing.
            for (int y = 16 * cy + margin; y < 16 * cy + 16 - margin && same; ++y)
                for (int x = 16 * cx + margin; x < 16 * cx + 16 - margin && same; ++x)
                    same = a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
                           a.GetBlue(x, y) == b.GetBlue(x, y);
            if (!same) ++different;
        }
    }
    return different;
}

}  // namespace

TEST_F(Tools, ThePreviewFollowsTheDragAndLeavesNoTrace) {
    Choose(frame->GetPage(0), Element(codes::kWoods));
    canvas->SetMode(edit::Tool::FilledSquare);
    const Map before = frame->GetDocument().GetMap();
    Mouse(canvas, wxEVT_MOTION, Centre(2, 2).x, Centre(2, 2).y);
    Mouse(canvas, wxEVT_LEFT_DOWN, Centre(2, 2).x, Centre(2, 2).y, {true});
    Mouse(canvas, wxEVT_MOTION, Centre(6, 5).x, Centre(6, 5).y, {true});
    const wxImage big = Shown(canvas);
    ASSERT_TRUE(big.IsOk());
    const wxSize size = big.GetSize();
    // DifferentCells reads all 30 by 20 cells, so the screenshot has to show the whole map, 480 by
    // 320 pixels.
    ASSERT_GE(size.x, 16 * 30);
    ASSERT_GE(size.y, 16 * 20);
    Cells wide;
    for (int x = 2; x <= 6; ++x)
        for (int y = 2; y <= 5; ++y) wide.insert({x, y});
    EXPECT_EQ(0, DifferentCells(Expected(frame, size, wide, Element(codes::kWoods)), big, 30, 20));

    // Shrinking the drag removes the cells that left the preview.
    Mouse(canvas, wxEVT_MOTION, Centre(3, 3).x, Centre(3, 3).y, {true});
    const wxImage small = Shown(canvas);
    // The wide preview had 20 cells and this one has 4. If one of the other 16 were not restored
    // to sea, it would count as different.
    EXPECT_EQ(0, DifferentCells(Expected(frame, size, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, Element(codes::kWoods)), small,
                                30, 20));
    EXPECT_TRUE(ChangedCells(before, frame->GetDocument().GetMap()).empty());

    // Leaving the canvas removes the preview.
    Mouse(canvas, wxEVT_LEAVE_WINDOW, -3, Centre(3, 3).y, {true});
    // With no cells given, the expected picture is the bare map, and the tile passed along is not
    // drawn.
    EXPECT_EQ(0, DifferentCells(Expected(frame, size, {}, Element(codes::kWoods)), Shown(canvas), 30, 20));
    EXPECT_TRUE(ChangedCells(before, frame->GetDocument().GetMap()).empty());
}

TEST_F(Tools, ThePreviewIsRedrawnWhereTheStyledCursorWasErased) {
    // Overrides the setting from SetUp for this test only; SetUp turns it off again before the
    // next one.
    g_infoDrawCursor = true;
    Choose(frame->GetPage(0), Element(codes::kWoods));
    canvas->SetMode(edit::Tool::FilledSquare);
    Mouse(canvas, wxEVT_MOTION, Centre(2, 2).x, Centre(2, 2).y);
    Mouse(canvas, wxEVT_LEFT_DOWN, Centre(2, 2).x, Centre(2, 2).y, {true});
    Mouse(canvas, wxEVT_MOTION, Centre(6, 5).x, Centre(6, 5).y, {true});
    // One row down: the cursor over (6, 5) is erased, and that cell stays in
    // the preview, so it must be drawn again.
    Mouse(canvas, wxEVT_MOTION, Centre(6, 6).x, Centre(6, 6).y, {true});
    const wxImage shown = Shown(canvas);
    ASSERT_TRUE(shown.IsOk());
    Cells preview;
    for (int x = 2; x <= 6; ++x)
        for (int y = 2; y <= 6; ++y) preview.insert({x, y});
    // The cells under the cursor's frame and pointer are left out; the
    // frame may reach one pixel into the cells around.
    const Cells underCursor = {{6, 6}, {7, 6}, {8, 6}, {6, 7}, {7, 7}, {8, 7}};
    // Of the 600 cells the six under the cursor are skipped. The other 594 are compared on their
    // inner 12 by 12 pixels, which allows for the frame's overlap.
    EXPECT_EQ(0, DifferentCells(Expected(frame, shown.GetSize(), preview, Element(codes::kWoods)), shown, 30, 20,
                                underCursor, 2));
}

TEST_F(Tools, ASelectionDragSelectsTheDraggedRectangle) {
    canvas->SetMode(edit::Tool::Selection);
    // A press and release in place selects nothing.
    Mouse(canvas, wxEVT_LEFT_DOWN, Centre(2, 2).x, Centre(2, 2).y, {true});
    Mouse(canvas, wxEVT_LEFT_UP, Centre(2, 2).x, Centre(2, 2).y);
    EXPECT_FALSE(canvas->HasSelection());

    const Map before = frame->GetDocument().GetMap();
    Drag(Centre(5, 4), {Centre(3, 3)}, Centre(2, 2));
    ASSERT_TRUE(canvas->HasSelection());
    // The drag runs up and to the left, from (5, 4) to (2, 2), yet the area starts at its top left
    // cell: position (2, 2), 4 columns wide and 3 rows high, both end cells included.
    EXPECT_EQ(Rect({2, 2, 4, 3}), canvas->GetSelectionArea());
    EXPECT_TRUE(ChangedCells(before, frame->GetDocument().GetMap()).empty());
    EXPECT_EQ(0u, frame->GetDocument().GetHistory().UndoCount());
}

namespace {

// Whether two maps hold the same tiles in all three layers.
bool SameLayers(const Map& a, const Map& b) {
    // Comparing the sizes first also keeps the loops below from reading outside the smaller map.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int x = 0; x < a.GetWidth(); ++x)
        for (int y = 0; y < a.GetHeight(); ++y)
            if (a.GetBackground(x, y) != b.GetBackground(x, y) ||
                a.GetBackgroundDraw(x, y) != b.GetBackgroundDraw(x, y) ||
                a.GetForeground(x, y) != b.GetForeground(x, y))
                return false;
    return true;
}

}  // namespace

// A lifted selection over roads, woods and units: cancelling it (Esc) keeps
// the map exactly as it was; removing it (Delete) erases the area with one
// undo point, and undo brings every layer back.
TEST_F(Tools, CancellingALiftedSelectionKeepsTheMapAndRemovingItCanBeUndone) {
    frame->GetDocument().Replace(MapFromRows({
        "..........",
        ".#RRRWW##.",
        ".#R##WW##.",
        ".#RRRRR##.",
        "..........",
    }));
    frame->UpdateFrameSize();  // the view is the map: cells where Centre puts them
    EditMap(frame, [&](Map& m) {
        ASSERT_TRUE(m.SetForeground(3, 1, Element(codes::kRifleman)));  // a unit on the road
        ASSERT_TRUE(m.SetForeground(5, 2, Element(codes::kReconCar)));  // one in the woods
    });
    frame->GetDocument().SetModified(false);
    const Map saved = frame->GetDocument().GetMap();

    struct Case {
        const char* what;
        int command;
        bool erases;
    };
    for (const Case& c : {Case{"Cancel Selection", ID_EditCancelSelection, false},
                          Case{"Remove Selection", ID_EditRemoveSelection, true}}) {
        SCOPED_TRACE(c.what);
        canvas->SetMode(edit::Tool::Selection);
        Drag(Centre(1, 1), {Centre(3, 2)}, Centre(6, 3));
        ASSERT_TRUE(canvas->HasSelection());
        Command(c.command);
        Pump();
        EXPECT_FALSE(canvas->HasSelection());
        if (!c.erases) {
            EXPECT_TRUE(SameLayers(saved, frame->GetDocument().GetMap()));
            EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
            EXPECT_EQ(0u, frame->GetDocument().GetHistory().UndoCount());
            continue;
        }
        for (int x = 1; x <= 6; ++x) {
            for (int y = 1; y <= 3; ++y) {
                EXPECT_EQ(Element(codes::kSea), frame->GetDocument().GetMap().GetBackground(x, y)) << x << "," << y;
                EXPECT_EQ(Element(codes::kNoUnit), frame->GetDocument().GetMap().GetForeground(x, y)) << x << "," << y;
            }
        }
        EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
        ASSERT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
        Command(wxID_UNDO);
        Pump();
        EXPECT_TRUE(SameLayers(saved, frame->GetDocument().GetMap()));
        EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    }
}
