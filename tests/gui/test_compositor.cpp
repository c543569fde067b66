// What the canvas paints is the software compositor's picture: the view the
// paint put on the screen at every zoom, and the map the canvas draws for a
// screenshot, against the picture of the map file rendered by the core.

#include <algorithm>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "GuiTest.h"
#include "MapFixture.h"
#include "canvas/DrawPanel.h"
#include "layout/View.h"
#include "render/Compositor.h"
#include "render/ViewPicture.h"
#include "ui/PreferenceStore.h"

using SamePicture = FrameTest;

namespace {

// The legend of MapFixture.h, with a city of army 1 (Y), a neutral city (N)
// and an extra (E).
Map FromRows(const std::vector<std::string>& rows, int tileset) {
    Map map = fixture::MakeMap(rows, {{'Y', 311}, {'N', 351}, {'E', 901}});
    map.SetTileset(tileset);
    return map;
}

const std::vector<std::string> kIsland = {
    "..0...~.....", ".##Y#R~R##..", ".#WM#R~R#E..", "..##PP~##...", ".*...~~...N.", "...#.....##.", "..........#.",
};

// Scattered land in open sea: every combination of land neighbours that the
// shore overlays tell apart occurs somewhere.
const std::vector<std::string> kScattered = {
    "##.#..#.#.##..##..", "...#.####.#....###", "..#..#..#....#.#..", "#.#....#........#.", "...#..#.###.##..#.",
    "....#....####..##.", ".......#......#.##", "#######.#..###.#..", "..####.##..#.#....", "#.#...##......#..#",
};

// The number of pixels in which `shown` differs from `picture`, the picture
// of the whole map, where `shown` shows it with its top-left pixel at view
// pixel `origin`; the first of them. Pixels beyond the map are left out, and
// those under where the toolkit's scroll bars may lie.
int CountDifferences(const wxImage& shown, const render::Image& picture, edit::Point<int> origin, wxPoint& first,
                     int scrollBar = 0) {
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < shown.GetHeight() - scrollBar; ++y) {
        for (int x = 0; x < shown.GetWidth() - scrollBar; ++x) {
            const int px = x + origin.x, py = y + origin.y;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            ++compared;
            const std::uint32_t p = picture.At(px, py);
            const bool same = shown.GetRed(x, y) == ((p >> 16) & 0xFF) && shown.GetGreen(x, y) == ((p >> 8) & 0xFF) &&
                              shown.GetBlue(x, y) == (p & 0xFF);
            if (!same && differing++ == 0) first = wxPoint(x, y);
        }
    }
    return compared == 0 ? -1 : differing;
}

// Units, one of them right above a building whose roof reaches over it.
void AddUnits(FrameMain* frame) {
    EditMap(frame, [&](Map& m) { m.SetForeground(3, 2, Element(codes::kRifleman)); });
    EditMap(frame, [&](Map& m) { m.SetForeground(2, 0, Element(545)); });
    EditMap(frame, [&](Map& m) { m.SetForeground(4, 1, Element(620)); });
    EditMap(frame, [&](Map& m) { m.SetForeground(3, 0, Element(codes::kAntiAirTank)); });
}

}  // namespace

TEST_F(SamePicture, TheCanvasPaintsTheCompositorsPictureAtEveryZoom) {
    g_infoDrawCursor = false;  // the screen shows the map only
    DrawPanel* canvas = frame->GetCanvas();
    for (int tileset : {0, 1, 2, 3, 4, 5, 9}) {
        for (const auto* rows : {&kIsland, &kScattered}) {
            frame->GetDocument().Replace(FromRows(*rows, tileset));
            if (frame->GetDocument().GetMap().GetTileset() != tileset) continue;  // the map refuses the id
            AddUnits(frame);
            const render::Image picture = render::RenderMap(frame->GetDocument().GetMap());
            for (int zoom : {100, 25, 50, 200, 400}) {
                SCOPED_TRACE(testing::Message() << "tileset " << tileset << ", " << zoom << " %");
                canvas->SetZoom(zoom);
                canvas->Scroll(0, 0);
                canvas->Refresh();
                canvas->Update();
                Pump();
                const wxImage shown = GrabScreen(canvas);
                ASSERT_TRUE(shown.IsOk());
                wxPoint first(-1, -1);
                EXPECT_EQ(0,
                          CountDifferences(shown, render::Scale(picture, render::ScalingFor(layout::CellPixels(zoom))),
                                           canvas->GetView().Origin(), first, 16))
                    << "first at " << first.x << "," << first.y;
            }
            canvas->SetZoom(layout::kActualSize);
        }
    }
}

TEST_F(SamePicture, TheMapDrawnForAScreenshotIsTheCompositorsPicture) {
    for (int tileset : {0, 3, 5}) {
        for (const auto* rows : {&kIsland, &kScattered}) {
            SCOPED_TRACE(tileset);
            frame->GetDocument().Replace(FromRows(*rows, tileset));
            AddUnits(frame);
            const Map& map = frame->GetDocument().GetMap();
            wxBitmap bitmap(16 * map.GetWidth(), 16 * map.GetHeight(), 24);
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            ASSERT_TRUE(frame->GetCanvas()->DrawMap(dc));
            dc.SelectObject(wxNullBitmap);
            wxPoint first(-1, -1);
            EXPECT_EQ(0, CountDifferences(bitmap.ConvertToImage(), render::RenderMap(map), {0, 0}, first))
                << "first at " << first.x << "," << first.y;
        }
    }
}
