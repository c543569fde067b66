// The overview window: opened and closed from the View menu, clicking and
// dragging in it scrolls the canvas, and it follows edits and scrolling.

#include <algorithm>

#include <wx/menu.h>
#include <wx/notebook.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "overview/OverviewWindow.h"
#include "render/Overview.h"
#include "ui/Ids.h"

using OverviewTest = FrameTest;

namespace {

void ClickMenu(FrameMain* frame, int id, bool checked) {
    wxCommandEvent click(wxEVT_MENU, id);
    click.SetInt(checked ? 1 : 0);
    frame->GetEventHandler()->ProcessEvent(click);
    Pump();
}

bool MenuChecked(FrameMain* frame, int id) {
    frame->GetMenuBar()->GetMenu(frame->GetMenuBar()->FindMenu("View"))->UpdateUI(frame);
    return frame->GetMenuBar()->FindItem(id)->IsChecked();
}

// The cells the canvas shows whole or in part.
wxRect VisibleCells(DrawPanel* canvas) {
    const wxPoint start = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
    const wxSize size = canvas->GetClientSize();
    return wxRect(start.x / 16, start.y / 16, (start.x + size.x + 15) / 16 - start.x / 16,
                  (start.y + size.y + 15) / 16 - start.y / 16);
}

// The middle of the miniature's pixels of a cell.
wxPoint PixelOfCell(OverviewWindow* overview, int x, int y) {
    const Rect r = overview->GetOverview().GetScale().PixelsOfCells({x, y, 1, 1});
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// A map larger than the canvas's view, so that the canvas scrolls.
void ShowBigMap(FrameMain* frame) {
    Map map(400, 300);
    map.Fill(Element(codes::kPlains));
    frame->GetDocument().Replace(std::move(map));
    frame->UpdateFrameSize();
    Pump();
}

}  // namespace

TEST_F(OverviewTest, TheViewMenuOpensAndClosesIt) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(5u, bar->GetMenuCount());
    EXPECT_EQ("&View", bar->GetMenuLabel(3));  // before Help, as on every desktop
    EXPECT_EQ("&Help", bar->GetMenuLabel(4));
    EXPECT_EQ(nullptr, frame->GetOverview());
    EXPECT_FALSE(MenuChecked(frame, ID_ViewOverview));

    ClickMenu(frame, ID_ViewOverview, true);
    ASSERT_NE(nullptr, frame->GetOverview());
    EXPECT_TRUE(frame->GetOverview()->IsShown());
    EXPECT_TRUE(MenuChecked(frame, ID_ViewOverview));
    // The whole 30 x 20 map at 8 pixels per cell.
    EXPECT_EQ(wxSize(240, 160), frame->GetOverview()->GetPicture()->GetClientSize());
    // Another map, another size: one pixel per cell.
    ShowBigMap(frame);
    EXPECT_EQ(wxSize(400, 300), frame->GetOverview()->GetPicture()->GetClientSize());
    EXPECT_EQ(wxSize(400, 300), frame->GetOverview()->GetClientSize());

    ClickMenu(frame, ID_ViewOverview, false);
    EXPECT_EQ(nullptr, frame->GetOverview());
    EXPECT_FALSE(MenuChecked(frame, ID_ViewOverview));

    // Its own close box closes it as the menu does.
    ClickMenu(frame, ID_ViewOverview, true);
    ASSERT_NE(nullptr, frame->GetOverview());
    frame->GetOverview()->Close();
    Pump();
    EXPECT_EQ(nullptr, frame->GetOverview());
    EXPECT_FALSE(MenuChecked(frame, ID_ViewOverview));
}

TEST_F(OverviewTest, ClickingAndDraggingScrollTheCanvasThere) {
    ShowBigMap(frame);
    ClickMenu(frame, ID_ViewOverview, true);
    OverviewWindow* overview = frame->GetOverview();
    ASSERT_NE(nullptr, overview);
    DrawPanel* canvas = frame->GetCanvas();
    ASSERT_FALSE(VisibleCells(canvas).Contains(350, 250));

    const wxPoint far = PixelOfCell(overview, 350, 250);
    SendMouse(overview->GetPicture(), wxEVT_LEFT_DOWN, far.x, far.y, true);
    Pump();
    EXPECT_TRUE(VisibleCells(canvas).Contains(350, 250)) << VisibleCells(canvas).x << "," << VisibleCells(canvas).y;
    // The rectangle of the view follows.
    const Rect mark = overview->GetViewMark();
    EXPECT_TRUE(far.x >= mark.x && far.x < mark.x + mark.width && far.y >= mark.y && far.y < mark.y + mark.height);

    // Dragging keeps scrolling, to the map's corners and beyond them.
    const wxPoint middle = PixelOfCell(overview, 200, 20);
    SendMouse(overview->GetPicture(), wxEVT_MOTION, middle.x, middle.y, true);
    Pump();
    EXPECT_TRUE(VisibleCells(canvas).Contains(200, 20));
    SendMouse(overview->GetPicture(), wxEVT_MOTION, -40, -40, true);
    Pump();
    EXPECT_EQ(wxPoint(0, 0), canvas->CalcUnscrolledPosition(wxPoint(0, 0)));
    SendMouse(overview->GetPicture(), wxEVT_LEFT_UP, -40, -40, false);
    // Moving without the button scrolls nothing.
    SendMouse(overview->GetPicture(), wxEVT_MOTION, far.x, far.y, false);
    Pump();
    EXPECT_EQ(wxPoint(0, 0), canvas->CalcUnscrolledPosition(wxPoint(0, 0)));

    // Scrolling the canvas otherwise moves the rectangle too.
    canvas->Scroll(399 * 16, 299 * 16);
    Pump();
    const wxPoint corner = PixelOfCell(overview, 399, 299);
    const Rect moved = overview->GetViewMark();
    EXPECT_EQ(moved.x + moved.width, corner.x + 1);
    EXPECT_EQ(moved.y + moved.height, corner.y + 1);
}

// At every zoom a click shows its cell, and the rectangle is the view's
// share of the map: half as wide at twice the zoom.
TEST_F(OverviewTest, ClicksAndTheRectangleFollowTheZoom) {
    ShowBigMap(frame);
    ClickMenu(frame, ID_ViewOverview, true);
    OverviewWindow* overview = frame->GetOverview();
    ASSERT_NE(nullptr, overview);
    DrawPanel* canvas = frame->GetCanvas();
    for (const int zoom : {25, 50, 200, 400}) {
        SCOPED_TRACE(zoom);
        ClickMenu(frame, ID_ViewActualSize, false);
        while (canvas->GetZoom() < zoom) ClickMenu(frame, ID_ViewZoomIn, false);
        while (canvas->GetZoom() > zoom) ClickMenu(frame, ID_ViewZoomOut, false);
        ASSERT_EQ(zoom, canvas->GetZoom());

        const wxPoint far = PixelOfCell(overview, 350, 250);
        SendMouse(overview->GetPicture(), wxEVT_LEFT_DOWN, far.x, far.y, true);
        SendMouse(overview->GetPicture(), wxEVT_LEFT_UP, far.x, far.y, false);
        Pump();
        const wxSize client = canvas->GetClientSize();
        const Rect shown = canvas->GetView().MapArea(client.x, client.y);  // in map pixels, 16 a cell
        EXPECT_TRUE(shown.Contains(350 * 16 + 8, 250 * 16 + 8)) << shown.x / 16 << "," << shown.y / 16;
        const Rect mark = overview->GetViewMark();
        EXPECT_TRUE(far.x >= mark.x && far.x < mark.x + mark.width && far.y >= mark.y && far.y < mark.y + mark.height);
        // One miniature pixel a cell on this map: the mark spans the cells the canvas shows.
        const double cells = static_cast<double>(client.x) * 100 / (16 * zoom);
        EXPECT_NEAR(std::min(cells, 400.0), mark.width, 2.0);

        // The far corner: the rectangle ends at the map's last cell.
        const wxPoint corner = PixelOfCell(overview, 399, 299);
        SendMouse(overview->GetPicture(), wxEVT_LEFT_DOWN, corner.x, corner.y, true);
        SendMouse(overview->GetPicture(), wxEVT_LEFT_UP, corner.x, corner.y, false);
        Pump();
        const Rect end = overview->GetViewMark();
        EXPECT_EQ(end.x + end.width, corner.x + 1);
        EXPECT_EQ(end.y + end.height, corner.y + 1);
    }
    ClickMenu(frame, ID_ViewActualSize, false);
}

TEST_F(OverviewTest, AnEditChangesThePixelOfItsCell) {
    ShowBigMap(frame);
    ClickMenu(frame, ID_ViewOverview, true);
    OverviewWindow* overview = frame->GetOverview();
    ASSERT_NE(nullptr, overview);
    const render::OverviewColours& colours = render::GetOverviewColours(frame->GetDocument().GetMap().GetTileset());
    const wxPoint at = PixelOfCell(overview, 120, 80);
    EXPECT_EQ(colours.background[codes::kPlains], overview->GetOverview().GetImage().At(at.x, at.y));

    // An edit through the document, as the canvas's tools make them.
    frame->AddUndoPoint();
    ASSERT_TRUE(frame->GetCanvas()->SetElement(120, 80, Element(codes::Building(codes::kCity, 1)), false, false));
    Pump();
    EXPECT_EQ(colours.army[1], overview->GetOverview().GetImage().At(at.x, at.y));
    // And on the screen.
    const wxImage shown = GrabScreen(overview->GetPicture());
    ASSERT_TRUE(shown.IsOk());
    const std::uint32_t army = colours.army[1];
    EXPECT_EQ(wxColour((army >> 16) & 0xFF, (army >> 8) & 0xFF, army & 0xFF),
              wxColour(shown.GetRed(at.x, at.y), shown.GetGreen(at.x, at.y), shown.GetBlue(at.x, at.y)));

    // Undo puts the whole map back, and the miniature with it.
    ClickMenu(frame, wxID_UNDO, false);
    EXPECT_EQ(colours.background[codes::kPlains], overview->GetOverview().GetImage().At(at.x, at.y));
}

// The overview takes the size of each map's miniature, small after large,
// and stands where it hides neither the map nor the palette.
TEST_F(OverviewTest, ItFitsEachMapAndStandsClearOfTheCanvasAndThePalette) {
    const wxRect area = wxGetClientDisplayRect();
    auto show = [this](int width, int height) {
        frame->GetDocument().Replace(Map(width, height));
        frame->UpdateFrameSize();
        Pump();
    };
    show(2000, 2000);
    ClickMenu(frame, ID_ViewOverview, true);
    OverviewWindow* overview = frame->GetOverview();
    ASSERT_NE(nullptr, overview);
    const wxRect palette = frame->GetNotebook()->GetScreenRect();
    EXPECT_EQ(wxSize(500, 500), overview->GetPicture()->GetClientSize());
    EXPECT_TRUE(area.Contains(overview->GetScreenRect()));
    EXPECT_FALSE(overview->GetScreenRect().Intersects(palette)) << "the palette stays free for clicks";

    struct Case {
        int width, height;
        wxSize picture;
    };
    const Case cases[] = {{40, 30, {320, 240}}, {2000, 2000, {500, 500}}, {30, 20, {240, 160}}};
    for (const Case& c : cases) {
        show(c.width, c.height);
        for (int i = 0; i < 5; ++i) Pump();
        ASSERT_EQ(overview, frame->GetOverview());
        EXPECT_EQ(c.picture, overview->GetPicture()->GetSize()) << c.width;
        EXPECT_EQ(c.picture, overview->GetClientSize()) << c.width << ": no black border around the miniature";
        // On the screen too: the window shows the miniature and no more.
        const wxImage shown = GrabScreen(overview);
        ASSERT_TRUE(shown.IsOk());
        EXPECT_EQ(c.picture, shown.GetSize());
        const wxRect at = overview->GetScreenRect();
        EXPECT_TRUE(area.Contains(at)) << c.width;
        EXPECT_FALSE(at.Intersects(frame->GetNotebook()->GetScreenRect())) << c.width;
        if (c.width < 100) {
            EXPECT_FALSE(at.Intersects(frame->GetScreenRect())) << c.width << ": beside the main window";
        }
    }
}
