// The canvas's pictures: the map drawn into a memory context for a
// screenshot, and what the paint shows on the screen as the view scrolls,
// the map changes, the styled cursor moves and a selection floats.

#include <wx/dcmemory.h>
#include <algorithm>
#include <cstdlib>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <wx/dialog.h>
#include <wx/statusbr.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "palette/Page.h"
#include "render/Compositor.h"
#include "ui/PreferenceStore.h"

using Canvas = FrameTest;

namespace {

// The map of the main window drawn by the canvas onto a plain background.
wxImage DrawWithCanvas(FrameMain* frame, const wxColour& background = wxColour(128, 128, 128)) {
    // The bitmap covers the entire map at 16 pixels a cell, whatever the window shows, so a 40 x
    // 25 map gives 640 x 400 pixels. A caller can then cut out the part the screen shows by its
    // scroll offset in pixels.
    const Map& map = frame->GetDocument().GetMap();
    wxBitmap bitmap(16 * map.GetWidth(), 16 * map.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    frame->GetCanvas()->DrawMap(dc);
    // The bitmap has to leave the memory context before it is read; wxWidgets does not allow other
    // use of a bitmap while it is selected into one.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The map of the main window as the core's compositor renders it (what a
// rendered map file shows), for comparing with what the paint put on the
// screen.
wxImage Composed(FrameMain* frame) {
    const render::Image picture = render::RenderMap(frame->GetDocument().GetMap());
    wxImage image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.At(x, y);
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    return image;
}

// Compares every byte, three per pixel. The sizes are checked first because std::equal is given no
// end for the second picture and would read past a smaller one.
bool SameImage(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return false;
    return std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Equal wherever `expected` is not `ignored`: where no sprite covers a
// pixel, the screen keeps whatever was there before.
bool SameWhereDrawn(const wxImage& expected, const wxImage& actual, const wxColour& ignored) {
    // A difference in size counts as a mismatch; nothing is cropped to fit, so callers cut both
    // pictures to the same rectangle first.
    if (expected.GetSize() != actual.GetSize()) return false;
    for (int y = 0; y < expected.GetHeight(); ++y) {
        for (int x = 0; x < expected.GetWidth(); ++x) {
            const wxColour e(expected.GetRed(x, y), expected.GetGreen(x, y), expected.GetBlue(x, y));
            // The test is one-sided: a pixel is skipped when the expected picture has the key
            // colour, whatever the screen shows there. Callers therefore draw the expected picture
            // on a background as unusual as (1, 2, 3).
            if (e == ignored) continue;
            if (e != wxColour(actual.GetRed(x, y), actual.GetGreen(x, y), actual.GetBlue(x, y))) return false;
        }
    }
    return true;
}

// An exact match with the grey that DrawWithCanvas uses by default, so a grey pixel means that
// nothing was drawn there.
bool IsGrey(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 128 && image.GetGreen(x, y) == 128 && image.GetBlue(x, y) == 128;
}

}  // namespace

TEST_F(Canvas, DrawMapWithoutClippingDrawsEveryCell) {
    frame->GetDocument().Replace(Map(40, 25));
    EditMap(frame, [&](Map& m) { m.Fill(Element(codes::kPlains)); });
    const wxImage image = DrawWithCanvas(frame);
    // Looks at the centre of each cell: the last one, (39, 24), is sampled at pixel (632, 392) of
    // 640 x 400.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 25; ++y) EXPECT_FALSE(IsGrey(image, 16 * x + 8, 16 * y + 8)) << x << "," << y;
}

TEST_F(Canvas, ClippingLimitsTheCellsDrawn) {
    frame->GetDocument().Replace(Map(20, 20));
    EditMap(frame, [&](Map& m) { m.Fill(Element(codes::kPlains)); });
    wxBitmap bitmap(320, 320, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    // The box is exactly cell (10, 10), pixels 160 to 175 both ways. Of the points checked below,
    // (168, 168) is its centre, (8, 8) is far away, and (168, 150) lies in cell (10, 9) just
    // above, where drawing of a neighbour would show if it escaped the clipping.
    dc.SetClippingRegion(160, 160, 16, 16);
    frame->GetCanvas()->DrawMap(dc);
    dc.DestroyClippingRegion();
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_FALSE(IsGrey(image, 168, 168));
    EXPECT_TRUE(IsGrey(image, 8, 8));
    EXPECT_TRUE(IsGrey(image, 168, 150)) << "cells around the box are drawn only inside it";
}

TEST_F(Canvas, ATilesetOutsideTheSourcesDrawsLikeTileset0) {
    frame->GetDocument().Replace(Map(6, 4));
    EditMap(frame, [&](Map& m) { m.SetBackground(2, 2, Element(codes::kCity), true); });
    EditMap(frame, [&](Map& m) { m.SetTileset(0); });
    const wxImage normal = DrawWithCanvas(frame);
    // A small positive number, a negative one and a huge one each have to give the very picture of
    // tileset 0, byte for byte.
    for (int odd : {6, -1, 1000000}) {
        EditMap(frame, [&](Map& m) { m.SetTileset(odd); });
        EXPECT_TRUE(SameImage(normal, DrawWithCanvas(frame))) << odd;
    }
    // A palette page and the paint handler draw through the same sources:
    // on the screen too, an unknown tileset looks like tileset 0.
    Page* page = frame->GetPage(0);
    // Refresh only marks the window as needing a repaint and Update carries it out; the pumps then
    // let pending events run before the screen is read.
    auto shown = [&](wxWindow* window) {
        window->Refresh();
        window->Update();
        for (int i = 0; i < 5; ++i) Pump();
        return GrabScreen(window);
    };
    EditMap(frame, [&](Map& m) { m.SetTileset(0); });
    // Both reference pictures are taken while the tileset is 0. A failed grab ends the test at the
    // checks below, since SameImage needs the pixel data of both pictures.
    const wxImage page0 = shown(page), canvas0 = shown(frame->GetCanvas());
    ASSERT_TRUE(page0.IsOk());
    ASSERT_TRUE(canvas0.IsOk());
    EditMap(frame, [&](Map& m) { m.SetTileset(99); });
    EXPECT_TRUE(SameImage(page0, shown(page)));
    EXPECT_TRUE(SameImage(canvas0, shown(frame->GetCanvas())));
}

TEST_F(Canvas, NotDrawableTilesDrawNothing) {
    wxBitmap bitmap(32, 32, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    // Such codes must still make DrawElement return true while leaving the bitmap untouched.
    // Drawing at (8, 8) in a 32 x 32 bitmap leaves 8 pixels around the 16 x 16 cell, so anything
    // spilling over its edges would be found too.
    for (int code : {codes::kNoUnit, codes::kNoTerrain, 5000, -3})
        EXPECT_TRUE(frame->GetCanvas()->DrawElement(dc, 8, 8, 0, Element(code), true, false));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_TRUE(IsGrey(image, x, y)) << x << "," << y;
}

namespace {

// The canvas repainted as a whole, as shown.
wxImage GrabCanvas(DrawPanel* canvas) {
    canvas->Refresh();
    canvas->Update();
    for (int i = 0; i < 10; ++i) Pump();
    return GrabScreen(canvas);
}

}  // namespace

TEST_F(Canvas, ThePaintShowsTheMapAtTheScrollPosition) {
    frame->GetDocument().Replace(Map(120, 90));
    EditMap(frame, [&](Map& m) {
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 90; ++y) m.SetBackground(x, y, Element((x * 7 + y * 3) % 2 ? 0 : 90), true);
    });
    EditMap(frame, [&](Map& m) { m.SetBackground(50, 40, Element(codes::kCity), true); });
    g_infoDrawCursor = false;  // a stray pointer event must not draw over the picture
    frame->UpdateFrameSize();
    DrawPanel* canvas = frame->GetCanvas();
    Pump();
    const wxColour key(1, 2, 3);
    const wxImage whole = Composed(frame);

    for (const wxPoint& start : {wxPoint(0, 0), wxPoint(37, 405)}) {
        canvas->Scroll(start.x, start.y);
        for (int i = 0; i < 20; ++i) Pump();
        const wxPoint view = canvas->GetViewStart();
        const wxImage shown = GrabCanvas(canvas);
        ASSERT_TRUE(shown.IsOk());
        const wxImage expected = whole.GetSubImage(wxRect(view, shown.GetSize()));
        const bool same = SameWhereDrawn(expected, shown, key);
        EXPECT_TRUE(same) << view.x << "," << view.y;
        if (!same) {
            expected.SaveFile(wxString::Format("/tmp/canvas_expected_%d.png", view.y), wxBITMAP_TYPE_PNG);
            shown.SaveFile(wxString::Format("/tmp/canvas_shown_%d.png", view.y), wxBITMAP_TYPE_PNG);
        }
    }
}

// The canvas keeps the view's picture between paints and composes only what
// changed or scrolled into view: after each scroll step and each edit, what
// is shown (without asking for a whole repaint) is the map at that position.
TEST_F(Canvas, ScrollsAndEditsShowTheMapWithoutAWholeRepaint) {
    frame->GetDocument().Replace(Map(120, 90));
    EditMap(frame, [&](Map& m) {
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 90; ++y) m.SetBackground(x, y, Element((x * 5 + y * 3) % 4 ? 0 : 90), true);
        for (int x = 1; x < 120; x += 4)
            for (int y = 1; y < 90; y += 3) m.SetForeground(x, y, Element(500 + (x + y) % 13));
    });
    g_infoDrawCursor = false;
    frame->UpdateFrameSize();
    DrawPanel* canvas = frame->GetCanvas();
    canvas->Refresh();
    for (int i = 0; i < 10; ++i) Pump();
    const wxColour key(1, 2, 3);
    wxImage whole = Composed(frame);
    const auto check = [&](const char* step) {
        canvas->Update();
        for (int i = 0; i < 5; ++i) Pump();
        int vx = 0, vy = 0;
        canvas->CalcUnscrolledPosition(0, 0, &vx, &vy);
        const wxImage shown = GrabScreen(canvas);
        ASSERT_TRUE(shown.IsOk());
        const wxImage expected = whole.GetSubImage(wxRect(wxPoint(vx, vy), shown.GetSize()));
        const bool same = SameWhereDrawn(expected, shown, key);
        EXPECT_TRUE(same) << step << " at " << vx << "," << vy;
        if (!same) shown.SaveFile(wxString::Format("/tmp/canvas_store_%d_%d.png", vx, vy), wxBITMAP_TYPE_PNG);
    };
    // A step of a few pixels, a diagonal one back, and a jump farther than
    // the view.
    const wxPoint steps[] = {{0, 5}, {7, -3}, {900, 600}};
    for (const wxPoint& step : steps) {
        const wxPoint start = canvas->GetViewStart();
        canvas->Scroll(std::max(0, start.x + step.x), std::max(0, start.y + step.y));
        check("scrolled");
    }
    // An edit of a cell in view, then a scroll before the paint.
    canvas->Scroll(100, 100);
    frame->GetDocument().PlaceTile(12, 12, Element(codes::kCity));
    frame->GetDocument().PlaceTile(13, 14, Element(codes::kPlains));
    whole = Composed(frame);
    check("edited");
    frame->GetDocument().PlaceTile(20, 10, Element(codes::kCity));
    canvas->Scroll(130, 90);
    whole = Composed(frame);
    check("edited and scrolled");
}

// The whole gesture: a drag under way when the focus goes, then the release.
TEST_F(Canvas, LosingTheFocusDuringADragPlacesNothing) {
    DrawPanel* canvas = frame->GetCanvas();
    const Map before = frame->GetDocument().GetMap();
    // A line dragged from (1, 1) to (3, 1), still held.
    canvas->SetMode(edit::Tool::Line);
    SendMouse(canvas, wxEVT_LEFT_DOWN, 16 + 8, 16 + 8, true);
    SendMouse(canvas, wxEVT_MOTION, 48 + 8, 16 + 8, true);
    wxFocusEvent lost(wxEVT_KILL_FOCUS, canvas->GetId());
    lost.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(lost);
    SendMouse(canvas, wxEVT_LEFT_UP, 48 + 8, 16 + 8, false);
    EXPECT_EQ(before.GetBackground(), frame->GetDocument().GetMap().GetBackground());
    EXPECT_EQ(before.GetForeground(), frame->GetDocument().GetMap().GetForeground());
    EXPECT_EQ(0u, frame->GetDocument().GetHistory().UndoCount());
}

TEST_F(Canvas, TheCellCoordinatesAreClearedWhenThePointerLeavesHoweverItLeft) {
    DrawPanel* canvas = frame->GetCanvas();
    wxStatusBar* status = frame->GetStatusBar();
    // Pixel (40, 24) is in cell (2, 1) counted from 0, and the status bar counts from 1. Each case
    // calls this first, so that there is a text to clear.
    const auto overCell = [&] {
        SendMouse(canvas, wxEVT_MOTION, 40, 24);
        ASSERT_EQ("X: 3, Y: 2", status->GetStatusText(1));
    };
    // A modal dialog shown over the canvas and closed again.
    overCell();
    wxDialog dialog(frame, wxID_ANY, "Modal", wxPoint(20, 20), wxSize(200, 100));
    // Has to be queued before ShowModal, which does not return until the dialog ends; the call
    // then runs inside the dialog's own event loop.
    wxTheApp->CallAfter([&] { dialog.EndModal(wxID_OK); });
    dialog.ShowModal();
    EXPECT_EQ("", status->GetStatusText(1)) << "after a modal dialog";
    // The canvas losing the focus.
    overCell();
    wxFocusEvent lost(wxEVT_KILL_FOCUS, canvas->GetId());
    lost.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ("", status->GetStatusText(1)) << "after the focus left";
    // The pointer leaving the window.
    overCell();
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, -2, 24);
    EXPECT_EQ("", status->GetStatusText(1)) << "after leaving";
}

TEST_F(Canvas, TheStyledCursorIsDrawnOverTheCellAndErasedOnLeaving) {
    DrawPanel* canvas = frame->GetCanvas();
    const wxColour key(1, 2, 3);
    const wxImage map = Composed(frame);
    const wxImage plain = GrabCanvas(canvas);
    ASSERT_TRUE(SameWhereDrawn(map.GetSubImage(wxRect(wxPoint(0, 0), plain.GetSize())), plain, key));

    // The pointer over cell (2, 2): the frame around the cell and the pointer icon.
    SendMouse(canvas, wxEVT_ENTER_WINDOW, 40, 40);
    SendMouse(canvas, wxEVT_MOTION, 40, 40);
    for (int i = 0; i < 5; ++i) Pump();
    const wxImage withCursor = GrabScreen(canvas);
    EXPECT_FALSE(
        SameWhereDrawn(map.GetSubImage(wxRect(31, 31, 34, 34)), withCursor.GetSubImage(wxRect(31, 31, 34, 34)), key))
        << "a cursor is drawn over the cell";
    EXPECT_TRUE(SameWhereDrawn(map.GetSubImage(wxRect(100, 100, 200, 100)),
                               withCursor.GetSubImage(wxRect(100, 100, 200, 100)), key))
        << "nothing is drawn away from it";

    // Leaving erases it and draws none.
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, 40, 40);
    for (int i = 0; i < 5; ++i) Pump();
    const wxImage after = GrabScreen(canvas);
    EXPECT_TRUE(SameWhereDrawn(map.GetSubImage(wxRect(wxPoint(0, 0), after.GetSize())), after, key));
}

// The paint draws the cursor: a repaint of the cells under it (an edit made
// from the keyboard) keeps it, and a scroll takes it away, leaving no copy
// where the scroll moved the window's pixels.
TEST_F(Canvas, TheStyledCursorStaysOverARepaintAndGoesWithAScroll) {
    frame->GetDocument().Replace(Map(120, 90));
    EditMap(frame, [&](Map& m) {
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 90; ++y) m.SetBackground(x, y, Element((x * 5 + y * 3) % 4 ? 0 : 90), true);
    });
    frame->UpdateFrameSize();
    DrawPanel* canvas = frame->GetCanvas();
    Pump();
    const wxColour key(1, 2, 3);
    const wxImage map = Composed(frame);
    const wxImage plain = GrabCanvas(canvas);
    ASSERT_TRUE(SameWhereDrawn(map.GetSubImage(wxRect(wxPoint(0, 0), plain.GetSize())), plain, key));
    const wxRect aroundCell(31, 31, 34, 34);  // cell (2, 2), the frame and the icon

    SendMouse(canvas, wxEVT_ENTER_WINDOW, 40, 40);
    SendMouse(canvas, wxEVT_MOTION, 40, 40);
    for (int i = 0; i < 5; ++i) Pump();
    ASSERT_FALSE(SameWhereDrawn(map.GetSubImage(aroundCell), GrabScreen(canvas).GetSubImage(aroundCell), key));

    canvas->RefreshCells({{1, 1, 3, 3}});
    canvas->Update();
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_FALSE(SameWhereDrawn(map.GetSubImage(aroundCell), GrabScreen(canvas).GetSubImage(aroundCell), key))
        << "the cursor is drawn over the repainted cells";

    canvas->Scroll(48, 32);
    for (int i = 0; i < 10; ++i) Pump();
    const wxPoint view = canvas->GetViewStart();
    ASSERT_EQ(wxPoint(48, 32), view);
    const wxImage scrolled = GrabScreen(canvas);
    EXPECT_TRUE(SameWhereDrawn(map.GetSubImage(wxRect(view, scrolled.GetSize())), scrolled, key))
        << "no cursor and no copy of it after the scroll";
}

TEST_F(Canvas, AFloatingSelectionIsPaintedAtItsOriginWithAnOutline) {
    g_infoDrawCursor = false;
    DrawPanel* canvas = frame->GetCanvas();
    EditMap(frame, [&](Map& m) {
        for (int x = 2; x < 5; ++x)
            for (int y = 2; y < 4; ++y) m.SetBackground(x, y, Element(codes::kWoods), true);  // woods in the sea
    });
    const wxColour key(1, 2, 3);
    const wxImage map = Composed(frame);
    canvas->Select(2, 2, 3, 2);
    FloatCopyOfSelection(frame, 12, 9);  // shown over open sea
    const wxImage shown = GrabCanvas(canvas);
    ASSERT_TRUE(shown.IsOk());
    // Inside the outline the selection's cells show their tiles.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            const wxRect inner(2, 2, 12, 12);
            const wxImage want = map.GetSubImage(wxRect(16 * (2 + i), 16 * (2 + j), 16, 16)).GetSubImage(inner);
            const wxImage got = shown.GetSubImage(wxRect(16 * (12 + i), 16 * (9 + j), 16, 16)).GetSubImage(inner);
            EXPECT_TRUE(SameWhereDrawn(want, got, key)) << i << "," << j;
        }
    }
    // The outline is dotted black on the selection's border (the toolkit may
    // smooth the dots a little, so "black" is "very dark" here).
    int dark = 0;
    for (int x = 16 * 12; x < 16 * 15; ++x)
        if (shown.GetRed(x, 16 * 9) + shown.GetGreen(x, 16 * 9) + shown.GetBlue(x, 16 * 9) < 80) ++dark;
    EXPECT_GT(dark, 8);
    EXPECT_LT(dark, 40) << "dotted, not solid";
    // The map under it is not changed by painting.
    EXPECT_EQ(60, frame->GetDocument().GetMap().GetBackground(12, 9).GetValue());
}
