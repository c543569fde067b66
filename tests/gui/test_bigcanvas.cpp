// The canvas on the largest map, 160 000 pixels a side: it scrolls to every
// corner and the screen there shows those cells.

#include <algorithm>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "render/Compositor.h"
#include "ui/PreferenceStore.h"

using BigCanvas = FrameTest;

namespace {

// Woods scattered over plains, with a unit here and there; the same at a
// cell on every map, so that a small map can stand for a part of a big one.
Element TerrainAt(int x, int y) { return Element((x * 7 + y * 3) % 5 == 0 ? codes::kWoods : codes::kPlains); }
bool UnitAt(int x, int y) { return (x + 2 * y) % 17 == 0; }

void Paint(Map& map, int x0, int y0, int x1, int y1, int originX = 0, int originY = 0) {
    Map::BulkEdit bulk(map);
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            map.SetBackground(x - originX, y - originY, TerrainAt(x, y), true);
            if (UnitAt(x, y)) map.SetForeground(x - originX, y - originY, Element(codes::Unit(codes::kRifleman, 1)));
        }
}

}  // namespace

TEST_F(BigCanvas, ScrollsToEveryCornerOfTheLargestMapAndPaintsIt) {
    const int side = Map::kMaxSize;
    const int reach = 130;  // cells painted at each corner, more than a view holds
    EditMap(frame, [&](Map& m) {
        m = Map(side, side);
        m.Fill(Element(codes::kPlains));
        for (int cx : {0, side - reach})
            for (int cy : {0, side - reach}) Paint(m, cx, cy, cx + reach, cy + reach);
    });
    g_infoDrawCursor = false;  // a stray pointer event must not draw over the picture
    frame->UpdateFrameSize();
    DrawPanel* canvas = frame->GetCanvas();
    Pump();
    ASSERT_EQ(wxSize(16 * side, 16 * side), canvas->GetVirtualSize());
    const wxSize view = canvas->GetClientSize();
    ASSERT_LT(view.x, 16 * (reach - 4));
    ASSERT_LT(view.y, 16 * (reach - 4));

    const wxPoint far(16 * side - view.x, 16 * side - view.y);
    for (const wxPoint& corner : {far, wxPoint(0, far.y), wxPoint(far.x, 0), wxPoint(0, 0)}) {
        // Asked past the far ends, the canvas stops at them.
        canvas->Scroll(corner.x ? corner.x + 5 : 0, corner.y ? corner.y + 5 : 0);
        canvas->Refresh();
        canvas->Update();
        for (int i = 0; i < 10; ++i) Pump();
        const wxPoint start = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        EXPECT_EQ(corner, start);
        const wxImage shown = GrabScreen(canvas);
        ASSERT_TRUE(shown.IsOk());

        // The same cells, with two more on every side for their drawn
        // shapes, as a small map drawn by the compositor.
        const int x0 = std::max(0, start.x / 16 - 3), y0 = std::max(0, start.y / 16 - 3);
        const int x1 = std::min(side, (start.x + view.x) / 16 + 4), y1 = std::min(side, (start.y + view.y) / 16 + 4);
        Map part(x1 - x0, y1 - y0);
        part.Fill(Element(codes::kPlains));
        Paint(part, x0, y0, x1, y1, x0, y0);
        const render::Image expected = render::RenderMap(part);
        int wrong = 0;
        for (int y = 0; y < view.y && y < shown.GetHeight(); ++y)
            for (int x = 0; x < view.x && x < shown.GetWidth(); ++x) {
                const std::uint32_t p = expected.At(start.x + x - 16 * x0, start.y + y - 16 * y0);
                if (shown.GetRed(x, y) != ((p >> 16) & 0xFF) || shown.GetGreen(x, y) != ((p >> 8) & 0xFF) ||
                    shown.GetBlue(x, y) != (p & 0xFF))
                    ++wrong;
            }
        EXPECT_EQ(0, wrong) << "view at " << start.x << "," << start.y;
    }
}
