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

// The panel lies in the main window below the palette, clear of the
// canvas, the palette and the status bar, and its miniature fits it.
void ExpectInItsPlace(FrameMain* frame, OverviewWindow* overview) {
    EXPECT_FALSE(overview->IsTopLevel()) << "a panel of the main window, not a window of its own";
    EXPECT_EQ(frame, wxGetTopLevelParent(overview));
    const wxRect panel = overview->GetScreenRect();
    const wxRect palette = frame->GetNotebook()->GetScreenRect();
    EXPECT_FALSE(panel.Intersects(palette));
    EXPECT_FALSE(panel.Intersects(frame->GetCanvas()->GetScreenRect()));
    EXPECT_FALSE(panel.Intersects(frame->GetStatusBar()->GetScreenRect()));
    EXPECT_GT(panel.y, palette.GetBottom()) << "below the palette";
    EXPECT_EQ(frame->GetNotebook()->GetPosition().x, overview->GetPosition().x) << "in the palette's column";
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    EXPECT_TRUE(client.Contains(panel));
    const wxRect picture = overview->GetPicture()->GetRect();
    EXPECT_TRUE(wxRect(overview->GetClientSize()).Contains(picture)) << "the whole miniature shows";
}

}  // namespace

TEST_F(OverviewTest, TheViewMenuShowsAndHidesThePanelAndTheNextStartRemembers) {
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ("&View", bar->GetMenuLabel(3));  // before Help, as on every desktop
    EXPECT_EQ(nullptr, frame->GetOverview());
    EXPECT_FALSE(MenuChecked(frame, ID_ViewOverview));

    ClickMenu(frame, ID_ViewOverview, true);
    ASSERT_NE(nullptr, frame->GetOverview());
    EXPECT_TRUE(frame->GetOverview()->IsShown());
    EXPECT_TRUE(MenuChecked(frame, ID_ViewOverview));
    ExpectInItsPlace(frame, frame->GetOverview());
    // Another map, another miniature, still below the palette.
    ShowBigMap(frame);
    ExpectInItsPlace(frame, frame->GetOverview());

    // The next window starts with it.
    FrameMain* next = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    EXPECT_NE(nullptr, next->GetOverview());
    next->Destroy();
    Pump();

    ClickMenu(frame, ID_ViewOverview, false);
    EXPECT_EQ(nullptr, frame->GetOverview());
    EXPECT_FALSE(MenuChecked(frame, ID_ViewOverview));
    next = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    EXPECT_EQ(nullptr, next->GetOverview());
    next->Destroy();
    Pump();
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
        // The mark spans the cells the canvas shows, at the miniature's scale.
        const render::OverviewScale scale = overview->GetOverview().GetScale();
        const double cells = static_cast<double>(client.x) * 100 / (16 * zoom);
        EXPECT_NEAR(std::min(cells, 400.0) * scale.zoom / scale.cellsPerPixel, mark.width, 2.0 + scale.zoom);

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
    // A map small enough for pixels of its own per cell.
    Map map(150, 100);
    map.Fill(Element(codes::kPlains));
    frame->GetDocument().Replace(std::move(map));
    frame->UpdateFrameSize();
    Pump();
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

// The panel keeps its place whatever the map, and shows the whole of a
// square map: a block drawn in its last rows shows in the miniature on the
// screen, also after an undo.
TEST_F(OverviewTest, ASquareMapShowsWholeAndThePanelStaysPut) {
    auto show = [this](int width, int height) {
        frame->GetDocument().Replace(Map(width, height));
        frame->UpdateFrameSize();
        Pump();
    };
    show(2000, 2000);
    ClickMenu(frame, ID_ViewOverview, true);
    OverviewWindow* overview = frame->GetOverview();
    ASSERT_NE(nullptr, overview);
    for (int i = 0; i < 3; ++i) Pump();
    ExpectInItsPlace(frame, overview);
    const wxSize picture = overview->GetPicture()->GetSize();
    EXPECT_EQ(picture.x, picture.y) << "square as the map";
    const wxSize room = overview->GetPicture()->GetParent()->GetClientSize();
    EXPECT_GE(picture.x, std::min(room.x, room.y) - 20) << "as large as the panel allows below its title";

    // A block of woods in the last rows.
    frame->AddUndoPoint();
    for (int y = 1980; y < 2000; ++y)
        for (int x = 0; x < 2000; ++x) frame->GetDocument().PlaceTile(x, y, Element(codes::kWoods));
    Pump();
    const render::OverviewColours& colours = render::GetOverviewColours(frame->GetDocument().GetMap().GetTileset());
    const wxPoint last = PixelOfCell(overview, 1000, 1999);
    const wxImage shown = GrabScreen(overview->GetPicture());
    ASSERT_TRUE(shown.IsOk());
    ASSERT_LT(last.y, shown.GetHeight()) << "the last rows are on the screen";
    const std::uint32_t woods = colours.background[codes::kWoods];
    EXPECT_EQ(wxColour((woods >> 16) & 0xFF, (woods >> 8) & 0xFF, woods & 0xFF),
              wxColour(shown.GetRed(last.x, last.y), shown.GetGreen(last.x, last.y), shown.GetBlue(last.x, last.y)));

    const wxRect before = overview->GetScreenRect();
    ClickMenu(frame, wxID_UNDO, false);
    for (int i = 0; i < 3; ++i) Pump();
    EXPECT_EQ(before, overview->GetScreenRect()) << "an undo moves nothing";
    EXPECT_EQ(picture, overview->GetPicture()->GetSize());

    // A small map after the large one: another miniature, below the palette again.
    show(40, 30);
    ExpectInItsPlace(frame, overview);
}
