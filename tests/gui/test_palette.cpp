// The tile palette: its contents, where a click lands and what it selects.

#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "model/TileNames.h"
#include "palette/Page.h"
#include "render/Compositor.h"
#include "render/Images.h"
#include "ui/Ids.h"

using Palette = FrameTest;

namespace {

// The page contents as rows of codes; 0 in a cell not in use is written "-".
std::string Rows(const Page* page) {
    // The expected tables in the tests are compared with this text as one string, so the format
    // has to match them exactly: codes separated by one blank, no blank at the end of a row, and a
    // newline after each row, the last one included.
    std::string text;
    for (int r = 0; r < Page::kRows; ++r) {
        for (int c = 0; c < Page::kColumns; ++c) {
            text += c ? " " : "";
            text += page->IsInUse(c, r) ? std::to_string(page->GetElement(c, r).GetValue()) : "-";
        }
        text += "\n";
    }
    return text;
}

// Sends a left button press at a pixel of the page. The tests write pixels as 5 + 31 * column and
// 12 + 31 * row plus an offset into the 16-pixel tile, so offsets 0 to 15 are on the tile and 16
// to 30 are in the gap.
void Click(Page* page, int x, int y) { SendMouse(page, wxEVT_LEFT_DOWN, x, y, true); }

// The column goes into x and the row into y, so wxPoint(4, 2) means column 4 of row 2.
wxPoint Cell(Page* page) { return wxPoint(page->GetCurrentColumn(), page->GetCurrentRow()); }

}  // namespace

TEST_F(Palette, PagesHoldTheirTilesAndStartTiles) {
    // The buildings start in row 3 with one row per owner: the code is 300 + 10 * (row - 3) +
    // column, so column 1 of row 6 holds 331.
    EXPECT_EQ(
        "0 167 90 150 1 2 -\n"
        "60 30 39 3 16 226 -\n"
        "- - - - - - -\n"
        "300 301 302 303 304 305 306\n"
        "310 311 312 313 314 315 316\n"
        "320 321 322 323 324 325 326\n"
        "330 331 332 333 334 335 336\n"
        "340 341 342 343 344 345 346\n"
        "350 351 352 353 354 355 356\n",
        Rows(frame->GetPage(0)));
    // Row 0 holds the cities 301 + 10 * army, which switch the army. The units below are those of
    // army 0, with codes 500 + kind. The 65534 among them is the eraser, which belongs to no army.
    EXPECT_EQ(
        "301 311 321 331 341 - -\n"
        "- - - - - - -\n"
        "500 520 522 512 65534 - -\n"
        "502 521 501 509 510 - -\n"
        "503 523 511 524 504 - -\n"
        "526 506 505 525 531 532 -\n"
        "529 508 527 528 507 530 -\n"
        "- - - - - - -\n"
        "- - - - - - -\n",
        Rows(frame->GetPage(1)));
    EXPECT_EQ(
        "901 900 920 921 902 - -\n"
        "924 904 925 923 926 - -\n"
        "- - - - - - -\n"
        "946 986 1046 966 1026 - -\n"
        "- - - - - - -\n- - - - - - -\n- - - - - - -\n- - - - - - -\n- - - - - - -\n",
        Rows(frame->GetPage(2)));
    for (int r = 0; r < Page::kRows; ++r)
        for (int c = 0; c < Page::kColumns; ++c)
            if (frame->GetPage(2)->IsInUse(c, r)) {
                const Element tile = frame->GetPage(2)->GetElement(c, r);
                // A drawn part of a larger tile is looked up by its simplified code. A cell whose
                // own code simplified to something else could not be matched that way.
                EXPECT_EQ(tile, tile.Simplify()) << "every part of an extra finds its cell";
            }

    EXPECT_EQ(0, frame->GetPage(0)->GetCurrent().GetValue());
    // The eraser's cell and what it draws are different codes: GetElement gives kEraser for this
    // cell, while GetCurrent gives the code that is to be put on the map.
    EXPECT_EQ(codes::kNoUnit, frame->GetPage(1)->GetCurrent().GetValue()) << "the eraser draws no unit";
    EXPECT_EQ(wxPoint(4, 2), Cell(frame->GetPage(1)));
    EXPECT_EQ(901, frame->GetPage(2)->GetCurrent().GetValue());
    EXPECT_EQ(frame->GetPage(0), frame->GetSelectedPage());
}

// Walks the edges of the hit area. A tile takes 16 pixels of its 31-pixel step, so in column 3 the
// tile covers x = 98 to 113, and 114 is already a miss. The margins left of column 0 and above row
// 0 count as part of the first column and row.
TEST_F(Palette, ClicksLandOnTileSquaresOnly) {
    const struct {
        int x, y;
        wxPoint cell;  // expected current cell afterwards; (0, 0) stays when the click misses
        const char* what;
        // clang-format off
    } cases[] = {
        {5 + 31 * 2 + 8, 12 + 31 * 1 + 8, {2, 1}, "inside a tile"},
        {5 + 31 * 3 + 15, 12 + 15, {3, 0}, "the tile's last pixel"},
        {5 + 31 * 3 + 16, 12 + 8, {0, 0}, "the gap right of a tile"},
        {5 + 8, 12 + 31 * 1 + 16, {0, 0}, "the gap below a tile"},
        {2, 12 + 31 * 1 + 4, {0, 1}, "the 5-pixel strip left of column 0"},
        {5 + 31 * 4 + 2, 3, {4, 0}, "the 12-pixel strip above row 0"},
        {5 + 31 * 3, 12 + 31 * 2, {0, 0}, "a cell not in use"},
        {5 + 31 * 6 + 2, 12 + 31 * 0 + 2, {0, 0}, "column 6 of row 0 is not in use"},
        {5 + 31 * 7 + 2, 12 + 31 * 3 + 2, {0, 0}, "right of the last column"},
        {5 + 31 * 6 + 3, 12 + 31 * 8 + 3, {6, 8}, "the last cell"},
    };
    // clang-format on
    Page* page = frame->GetPage(0);
    for (const auto& c : cases) {
        // Back to cell (0, 0) before each case, so that a miss shows as (0, 0) and not as the hit
        // of the case before.
        page->UpdateCurrent(0, 0);
        Click(page, c.x, c.y);
        EXPECT_EQ(c.cell, Cell(page)) << c.what;
    }
    // On the terrain page a building is simply selected.
    Click(page, 5 + 31 * 1 + 3, 12 + 31 * 6 + 3);
    EXPECT_EQ(331, page->GetCurrent().GetValue());
    // Had the click on building 331 been taken as a switch to army 3, as the same kind of tile
    // does on the Unit page, other cells could have changed. The last row still starts with 350.
    EXPECT_EQ(350, page->GetElement(0, 8).GetValue());
}

TEST_F(Palette, EveryCellNamesItsTileInItsToolTip) {
    auto move = [](Page* page, int x, int y) { SendMouse(page, wxEVT_MOTION, x, y); };
    for (int index = 0; index < 3; ++index) {
        Page* page = frame->GetPage(index);
        for (int r = 0; r < Page::kRows; ++r)
            for (int c = 0; c < Page::kColumns; ++c) {
                // The middle of the 16-pixel tile.
                const wxPoint at = Page::TilePosition(c, r) + wxPoint(8, 8);
                move(page, at.x, at.y);
                // The cities of the Unit page switch the army of its units.
                const std::string name =
                    index == 1 && r == 0 ? "Units of " + tile::ArmyName(c) : tile::Name(page->GetElement(c, r));
                // A cell not in use has a position like the others, but moving over it must leave
                // the tooltip text empty.
                const std::string expected = page->IsInUse(c, r) ? name : "";
                EXPECT_EQ(expected, page->GetToolTipText().ToStdString()) << index << ": " << c << "," << r;
                // Without this check a tile missing from the name table would pass, because an
                // empty name would equal an empty tooltip.
                EXPECT_EQ(!expected.empty(), page->IsInUse(c, r)) << "every tile has a name";
            }
        // Off the tiles, in the gap between two of them, no tooltip.
        move(page, 5 + 16 + 4, 12 + 4);
        // The point (25, 16) lies between tile 0, which ends at x = 20, and tile 1, which starts
        // at x = 36. On page 0 the pointer comes from the last cell, which has a tooltip, so this
        // also shows that an existing one is removed.
        EXPECT_EQ(nullptr, page->GetToolTip()) << index;
    }
    // The loop above takes its expected names from tile::Name, so a wrong name there would go
    // unnoticed. These are written out by hand.
    const struct {
        int page, column, row;
        const char* name;
    } samples[] = {{0, 4, 0, "Road"},
                   {0, 2, 0, "Woods"},
                   {0, 1, 3, "Vantor city"},
                   {1, 4, 2, "Unit eraser"},
                   {1, 0, 3, "Vantor tank"},
                   {2, 2, 3, "Oil platform"},
                   {1, 0, 0, "Units of Vantor"},
                   {1, 4, 0, "Units of Murkesh"},
                   {0, 1, 7, "Murkesh city"}};
    for (const auto& s : samples) {
        Page* page = frame->GetPage(s.page);
        const wxPoint at = Page::TilePosition(s.column, s.row) + wxPoint(3, 3);
        move(page, at.x, at.y);
        EXPECT_EQ(s.name, page->GetToolTipText()) << s.name;
    }
    // The units are named in the army the page shows.
    Page* units = frame->GetPage(1);
    Click(units, 5 + 31 * 1 + 3, 12 + 3);  // the city of army 1
    // The same cell was "Vantor tank" in the samples. With army 1 shown its code goes from 502 to
    // 500 + 40 * 1 + 2 = 542, and the name has to follow.
    const wxPoint tank = Page::TilePosition(0, 3) + wxPoint(3, 3);
    move(units, tank.x, tank.y);
    EXPECT_EQ("Caldrus tank", units->GetToolTipText());
}

// A unit's code is 500 + 40 * army + kind. Switching the army replaces the army part in the unit
// cells and keeps the kind, the layout and the current cell.
TEST_F(Palette, CitiesSwitchTheArmyOfTheUnits) {
    Page* page = frame->GetPage(1);
    Click(page, 5 + 31 * 1 + 3, 12 + 31 * 2 + 3);  // the unit 520
    EXPECT_EQ(520, page->GetCurrent().GetValue());
    Click(page, 5 + 31 * 3 + 3, 12 + 3);  // the city of army 3
    EXPECT_EQ(wxPoint(1, 2), Cell(page)) << "the current cell stays";
    // The current cell is still column 1 of row 2, but its tile is now 640, the same kind 20 in
    // army 3. Whoever keeps the old value of GetCurrent over a switch draws for the wrong army.
    EXPECT_EQ(500 + 40 * 3 + 20, page->GetCurrent().GetValue());
    EXPECT_EQ(500 + 40 * 3 + 32, page->GetElement(5, 5).GetValue());
    EXPECT_EQ(331, page->GetElement(3, 0).GetValue()) << "the cities stay";
    // The eraser stands among the units but has no army part, so a switch must leave its code
    // alone.
    EXPECT_EQ(codes::kEraser, page->GetElement(4, 2).GetValue());

    // With the eraser current a city switches too, and the eraser stays current.
    page->UpdateCurrent(4, 2);
    Click(page, 5 + 3, 12 + 3);
    EXPECT_EQ(wxPoint(4, 2), Cell(page));
    EXPECT_EQ(500, page->GetElement(0, 2).GetValue());

    // Index 5 has a row of buildings on the terrain page but no units. The call leaves the page at
    // army 0; applying the formula would have put 700 into this cell.
    page->ChangeArmy(5);
    EXPECT_EQ(500, page->GetElement(0, 2).GetValue()) << "there are no neutral units";
}

TEST_F(Palette, AClickSwitchesTheSelectionToolToThePencil) {
    DrawPanel* canvas = frame->GetCanvas();
    canvas->SetMode(edit::Tool::Selection);
    // This is column 3 of row 2. The click lands on a tile square, which is enough to change the
    // tool, although the current cell does not move.
    Click(frame->GetPage(0), 5 + 31 * 3, 12 + 31 * 2);  // a cell not in use still switches
    EXPECT_EQ(edit::Tool::Pencil, canvas->GetMode());
    // The mode and the pressed toolbar button are separate states and have to change together.
    EXPECT_TRUE(frame->GetToolBar()->GetToolState(ID_ToolPencil));

    canvas->SetMode(edit::Tool::Selection);
    // x = 21 is the first pixel after tile 0, so the click hits no cell and the tool stays as
    // well.
    Click(frame->GetPage(0), 5 + 16, 12 + 3);  // a gap does nothing at all
    EXPECT_EQ(edit::Tool::Selection, canvas->GetMode());

    canvas->SetMode(edit::Tool::Line);
    Click(frame->GetPage(2), 5 + 3, 12 + 3);
    EXPECT_EQ(edit::Tool::Line, canvas->GetMode()) << "other tools stay";
}

TEST_F(Palette, SetCurrentFindsTheCellOfATile) {
    Page* units = frame->GetPage(1);
    // The page starts on the eraser, so the current cell is moved away first. Otherwise the next
    // check would pass even if SetCurrent did nothing.
    units->UpdateCurrent(0, 2);
    EXPECT_TRUE(units->SetCurrent(Element(codes::kNoUnit)));
    EXPECT_EQ(wxPoint(4, 2), Cell(units));

    // The code is 589. The page has to switch to army 2 before a cell can match; kind 9 then sits
    // where army 0 shows 509, in column 3 of row 3.
    EXPECT_TRUE(units->SetCurrent(Element(500 + 40 * 2 + 9)));  // army 2, kind 9
    EXPECT_EQ(wxPoint(3, 3), Cell(units));
    EXPECT_EQ(500 + 40 * 2, units->GetElement(0, 2).GetValue()) << "the page shows army 2";

    Page* terrain = frame->GetPage(0);
    Element road(1);
    // Looks for a code other than 1 that simplifies to the road, so the test does not depend on a
    // particular variant. The last match below 300 is kept.
    for (int code = 4; code < 300; ++code)
        if (Element(code).Simplify() == 1) road = Element(code);
    // If no variant was found, road is still 1 and the lookup below would only test the plain
    // tile, so the test stops here.
    ASSERT_NE(1, road.GetValue()) << "a drawn road variant";
    EXPECT_TRUE(terrain->SetCurrent(road));
    EXPECT_EQ(wxPoint(4, 0), Cell(terrain));
    EXPECT_TRUE(terrain->SetCurrent(Element(351)));
    EXPECT_EQ(wxPoint(1, 8), Cell(terrain));
    EXPECT_FALSE(terrain->SetCurrent(Element(codes::kRocketTrooper))) << "no unit on the terrain page";
    // A failed lookup leaves the current cell where the last successful one put it.
    EXPECT_EQ(wxPoint(1, 8), Cell(terrain));
}

TEST_F(Palette, TheCanvasDrawsWithThePageTheNotebookShows) {
    // SetSelection, unlike ChangeSelection, sends the page-changed events, so handlers of those
    // run here too.
    frame->GetNotebook()->SetSelection(2);
    EXPECT_EQ(frame->GetPage(2), frame->GetSelectedPage());
}

TEST_F(Palette, TheCurrentTileSitsOnTheHighlightInTheMapsTileset) {
    Page* page = frame->GetPage(0);
    page->UpdateCurrent(2, 1);  // shoal
    const wxImage highlight(images::NotebookSelectedXpm());

    // Two tilesets, one after the other: the second round fails if the page keeps showing sprites
    // of the tileset it started with.
    for (int tileset : {0, 4}) {
        EditMap(frame, [&](Map& m) { m.SetTileset(tileset); });
        // Refresh only marks the page as dirty and Update paints it at once. Both have to come
        // before the screen is read, or the picture could still show the previous tileset.
        page->Refresh();
        page->Update();
        for (int i = 0; i < 5; ++i) Pump();
        const wxImage shown = GrabScreen(page);
        ASSERT_TRUE(shown.IsOk());

        // The highlight's frame around the tile, 4 pixels left and above, 3 right and below.
        const wxRect square = Page::HighlightRect(2, 1);
        // The square is 4 + 16 + 3 = 23 pixels wide, so its offsets run from 0 to 22 and the tile
        // covers 4 to 19. These four points lie outside the tile, where the highlight itself is
        // visible.
        for (const wxPoint& at : {wxPoint(0, 0), wxPoint(22, 22), wxPoint(2, 20), wxPoint(21, 1)}) {
            const wxPoint p = square.GetTopLeft() + at;
            EXPECT_EQ(
                wxColour(highlight.GetRed(at.x, at.y), highlight.GetGreen(at.x, at.y), highlight.GetBlue(at.x, at.y)),
                wxColour(shown.GetRed(p.x, p.y), shown.GetGreen(p.x, p.y), shown.GetBlue(p.x, p.y)))
                << "tileset " << tileset << " at " << at.x << "," << at.y;
        }

        // Every tile in use shows its sprite of the map's tileset.
        for (const wxPoint cell : {wxPoint(2, 1), wxPoint(0, 0), wxPoint(5, 1)}) {
            wxBitmap bitmap(16, 16, 24);
            wxMemoryDC dc(bitmap);
            // A new bitmap has undefined contents. Clearing it gives the pixels the sprite leaves
            // out a known colour to compare.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            frame->GetCanvas()->DrawElement(dc, 0, 0, tileset, page->GetElement(cell.x, cell.y), false, false);
            // The bitmap has to be released from the DC before it is converted, since a bitmap
            // still selected may not hold all that was drawn.
            dc.SelectObject(wxNullBitmap);
            const wxImage sprite = bitmap.ConvertToImage();
            const wxPoint at = Page::TilePosition(cell.x, cell.y);
            // Differences are counted so that a wrong sprite gives one failure and not up to 256.
            int differing = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (sprite.GetRed(x, y) != shown.GetRed(at.x + x, at.y + y) ||
                        sprite.GetGreen(x, y) != shown.GetGreen(at.x + x, at.y + y) ||
                        sprite.GetBlue(x, y) != shown.GetBlue(at.x + x, at.y + y))
                        ++differing;
            EXPECT_EQ(0, differing) << "tileset " << tileset << ", cell " << cell.x << "," << cell.y;
        }
    }
}

namespace {

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// What a page shows on the screen after a full repaint.
wxImage Shown(FrameMain* frame, int index) {
    // The page is read from the screen, so the notebook has to bring it to the front first.
    frame->GetNotebook()->SetSelection(static_cast<size_t>(index));
    Page* page = frame->GetPage(index);
    page->Refresh();
    page->Update();
    for (int i = 0; i < 5; ++i) Pump();
    return GrabScreen(page);
}

}  // namespace

TEST_F(Palette, TheUnitPageShowsWhichArmyIsCurrent) {
    Page* page = frame->GetPage(1);
    const wxImage highlight(images::NotebookSelectedXpm());
    // The highlight's bottom left corner: left of the city's sprite and below it.
    const wxPoint corner(1, 21);
    const wxColour pressed = PixelAt(highlight, corner.x, corner.y);
    // Army 0 is the start state and needs no click. Going on to 3 and then 1 also shows that the
    // city pressed before is released again.
    for (int army : {0, 3, 1}) {
        if (army != 0) Click(page, 5 + 31 * army + 3, 12 + 3);
        EXPECT_EQ(army, page->GetUnitArmy());
        const wxImage shown = Shown(frame, 1);
        ASSERT_TRUE(shown.IsOk());
        for (int city = 0; city < 5; ++city) {
            const wxPoint at = Page::HighlightRect(city, 0).GetTopLeft() + corner;
            if (city == army) {
                EXPECT_EQ(pressed, PixelAt(shown, at.x, at.y)) << "army " << army;
            } else {
                // One pressed city at a time: a switch that forgot to repaint the old one would
                // fail here.
                EXPECT_NE(pressed, PixelAt(shown, at.x, at.y)) << "army " << army << ", city " << city;
            }
        }
    }
    // The Terrain page's buildings are tiles to draw with: none stands pressed.
    EXPECT_FALSE(frame->GetPage(0)->IsArmySwitch(1, 3));
    // The place decides, not the code: the first city of this page and the building in column 1 of
    // row 3 on the Terrain page are both 301, yet only the one here switches.
    EXPECT_TRUE(page->IsArmySwitch(2, 0));
    EXPECT_FALSE(page->IsArmySwitch(0, 2)) << "a unit";
}

TEST_F(Palette, EverySpriteStaysInsideItsCell) {
    for (int index = 0; index < 3; ++index) {
        Page* page = frame->GetPage(index);
        const wxImage shown = Shown(frame, index);
        ASSERT_TRUE(shown.IsOk());
        // Column 6 of row 2 is empty on every page.
        const wxColour background = PixelAt(shown, Page::TilePosition(6, 2).x + 8, Page::TilePosition(6, 2).y + 8);
        // Counts the sprites that were really checked, so that the test cannot pass by skipping
        // every cell.
        int tall = 0;
        for (int c = 0; c < Page::kColumns; ++c) {
            // Row 0 has no tile above it to run into.
            for (int r = 1; r < Page::kRows; ++r) {
                render::SpriteRect sprite;
                if (!page->IsInUse(c, r) || !render::FindSprite(page->GetElement(c, r), sprite)) continue;
                // A sprite of at most 16 pixels fits its tile square and cannot reach the cell
                // above.
                if (sprite.height <= 16) continue;
                ++tall;
                // Between the tile of the cell above and this cell's square
                // the page shows its background, the sprite's top cut off.
                const wxRect box = Page::CellBox(c, r);
                const wxPoint tile = Page::TilePosition(c, r);
                int intruding = 0;
                // Three pixel rows directly above the cell's box, as wide as the tile: 48 pixels,
                // each adding 1 if it is not background.
                for (int y = box.y - 3; y < box.y; ++y)
                    for (int x = tile.x; x < tile.x + 16; ++x) intruding += PixelAt(shown, x, y) != background;
                EXPECT_EQ(0, intruding) << "page " << index << ", cell " << c << "," << r << ": "
                                        << tile::Name(page->GetElement(c, r));
            }
        }
        // The Unit page's tall sprites, its cities, stand on its first row.
        if (index != 1) {
            EXPECT_GT(tall, 0) << "page " << index;
        }
    }
}
