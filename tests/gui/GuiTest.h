#pragma once
// Shared helpers of the editor's window tests: a main window on the virtual
// display, event pumping and synthetic input.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/window.h>

#include "app/FrameMain.h"

// Lets the toolkit process pending events (realising windows, sizes, paints).
void Pump();

// Sends a mouse event of `type` at window position (x, y) to `window`'s handlers.
bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown = false);

// What a window's client area shows on the screen right now.
wxImage GrabScreen(wxWindow* window);

// A fresh main window, shown, destroyed after the test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FrameMain* frame = nullptr;
};
