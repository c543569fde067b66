// The canvas and the software compositor must show the same picture: the
// editor's view and a rendered map file are one image.

#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "render/Compositor.h"

using SamePicture = FrameTest;

namespace {

// A map from text rows, one character per cell.
Map FromRows(const std::vector<std::string>& rows, int tileset) {
    Map map(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    map.SetTileset(tileset);
    for (int y = 0; y < map.GetHeight(); ++y) {
        for (int x = 0; x < map.GetWidth(); ++x) {
            int code = 60;
            switch (rows[y][x]) {
                case '.': code = 0; break;    // plains
                case 'f': code = 90; break;   // woods
                case '^': code = 150; break;  // mountain
                case '=': code = 1; break;    // road
                case '~': code = 3; break;    // river
                case 'p': code = 16; break;   // pipe
                case 'r': code = 30; break;   // reef
                case 'h': code = 300; break;  // HQ, army 0
                case 'c': code = 311; break;  // city, army 1
                case 'n': code = 351; break;  // neutral city
                case 'x': code = 901; break;  // an extra
                default: code = 60; break;    // sea
            }
            map.SetBackground(x, y, Element(code), false);
        }
    }
    map.UpdateDraw();
    return map;
}

const std::vector<std::string> kIsland = {
    "  h   ~     ", " ..c.=~=..  ", " .f^.=~=.x  ", "  ..pp~..   ", " r   ~~   n ", "   .     .. ", "          . ",
};

// Scattered land in open sea: every combination of land neighbours that the
// shore overlays tell apart occurs somewhere.
const std::vector<std::string> kScattered = {
    ".. .  . . ..  ..  ", "   . .... .    ...", "  .  .  .    . .  ", ". .    .        . ", "   .  . ... ..  . ",
    "    .    ....  .. ", "       .      . ..", "....... .  ... .  ", "  .... ..  . .    ", ". .   ..      .  .",
};

wxImage CanvasPicture(FrameMain* frame) {
    const Map& map = frame->GetDocument().GetMap();
    wxBitmap bitmap(16 * map.GetWidth(), 16 * map.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);  // the compositor starts from black
    dc.Clear();
    frame->GetCanvas()->DrawMap(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The number of pixels in which the canvas and the compositor differ, and
// the first of them.
int CountDifferences(const wxImage& canvas, const render::Image& composed, wxPoint& first) {
    if (composed.width != canvas.GetWidth() || composed.height != canvas.GetHeight()) return -1;
    int differing = 0;
    for (int y = 0; y < composed.height; ++y) {
        for (int x = 0; x < composed.width; ++x) {
            const std::uint32_t p = composed.At(x, y);
            const bool same = canvas.GetRed(x, y) == ((p >> 16) & 0xFF) && canvas.GetGreen(x, y) == ((p >> 8) & 0xFF) &&
                              canvas.GetBlue(x, y) == (p & 0xFF);
            if (!same && differing++ == 0) first = wxPoint(x, y);
        }
    }
    return differing;
}

}  // namespace

TEST_F(SamePicture, CanvasAndCompositorDrawTheSamePixels) {
    for (int tileset : {0, 1, 2, 3, 4, 5, 9}) {
        for (const auto* rows : {&kIsland, &kScattered}) {
            frame->GetDocument().Replace(FromRows(*rows, tileset));
            if (frame->GetDocument().GetMap().GetTileset() != tileset) continue;  // the map refuses the id
            // Units, one of them right above a building whose roof reaches over it.
            EditMap(frame, [&](Map& m) { m.SetForeground(3, 2, Element(codes::kRifleman)); });
            EditMap(frame, [&](Map& m) { m.SetForeground(2, 0, Element(545)); });
            EditMap(frame, [&](Map& m) { m.SetForeground(4, 1, Element(620)); });
            EditMap(frame, [&](Map& m) { m.SetForeground(3, 0, Element(codes::kAntiAirTank)); });

            wxPoint first(-1, -1);
            EXPECT_EQ(0,
                      CountDifferences(CanvasPicture(frame), render::RenderMap(frame->GetDocument().GetMap()), first))
                << "tileset " << tileset << ", first at " << first.x << "," << first.y;
        }
    }
}
