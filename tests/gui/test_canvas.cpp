// The canvas's pictures: the map drawn into a memory context.

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "GuiTest.h"
#include "canvas/DrawPanel.h"
#include "palette/Page.h"

using Canvas = FrameTest;

namespace {

// The map of the main window drawn by the canvas onto a grey background.
wxImage DrawWithCanvas(FrameMain* frame) {
    const Map& map = frame->m_map;
    wxBitmap bitmap(16 * map.GetWidth(), 16 * map.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    frame->m_drawPanel->DrawMap(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool SameImage(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return false;
    return std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

bool IsGrey(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 128 && image.GetGreen(x, y) == 128 && image.GetBlue(x, y) == 128;
}

}  // namespace

TEST_F(Canvas, DrawMapWithoutClippingDrawsEveryCell) {
    frame->m_map = Map(40, 25);
    frame->m_map.Fill(Element(0));
    const wxImage image = DrawWithCanvas(frame);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 25; ++y) EXPECT_FALSE(IsGrey(image, 16 * x + 8, 16 * y + 8)) << x << "," << y;
}

TEST_F(Canvas, ClippingLimitsTheCellsDrawn) {
    frame->m_map = Map(20, 20);
    frame->m_map.Fill(Element(0));
    wxBitmap bitmap(320, 320, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    dc.SetClippingRegion(160, 160, 16, 16);
    frame->m_drawPanel->DrawMap(dc);
    dc.DestroyClippingRegion();
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_FALSE(IsGrey(image, 168, 168));
    EXPECT_TRUE(IsGrey(image, 8, 8));
    EXPECT_TRUE(IsGrey(image, 168, 150)) << "cells around the box are drawn only inside it";
}

TEST_F(Canvas, ATilesetOutsideTheSourcesDrawsLikeTileset0) {
    frame->m_map = Map(6, 4);
    frame->m_map.SetBackground(2, 2, Element(301), true);
    frame->m_map.SetTileset(0);
    const wxImage normal = DrawWithCanvas(frame);
    for (int odd : {6, -1, 1000000}) {
        frame->m_map.SetTileset(odd);
        if (frame->m_map.GetTileset() != odd) continue;  // the map refuses the id
        EXPECT_TRUE(SameImage(normal, DrawWithCanvas(frame))) << odd;
    }
    // A palette page and the paint handler draw through the same sources.
    frame->m_map.SetTileset(99);
    frame->m_pageTerrain->Refresh();
    frame->m_drawPanel->Refresh();
    frame->m_drawPanel->Update();
    Pump();
}

TEST_F(Canvas, NotDrawableTilesDrawNothing) {
    wxBitmap bitmap(32, 32, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    for (int code : {Element::kNoUnit, Element::kNoTerrain, 5000, -3})
        EXPECT_TRUE(frame->m_drawPanel->DrawElement(dc, 8, 8, 0, Element(code), true, false));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_TRUE(IsGrey(image, x, y)) << x << "," << y;
}
