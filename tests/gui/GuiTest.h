#pragma once
// Shared helpers of the editor's window tests: a main window on the virtual
// display, event pumping and synthetic input.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/window.h>

#include <utility>

#include "app/FrameMain.h"
#include "doc/Document.h"
#include "model/Map.h"

// Lets the toolkit process pending events (realising windows, sizes, paints).
void Pump();

// Sends a mouse event of `type` at window position (x, y) to `window`'s handlers.
bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown = false);

// What a window's client area shows on the screen right now.
wxImage GrabScreen(wxWindow* window);

// Sets up the main window's map directly: `edit` changes a copy, which is
// put in place as it is (no undo point; the views repaint).
template <class Edit>
void EditMap(FrameMain* frame, Edit edit) {
    Map map = frame->GetDocument().GetMap();
    edit(map);
    frame->GetDocument().Replace(std::move(map));
}

// Empties the undo and redo lists, keeping the map and its file name.
inline void ClearHistory(FrameMain* frame) {
    doc::Document& document = frame->GetDocument();
    const std::string name = document.GetFileName();
    document.Reset(document.GetMap());
    document.SetFileName(name);
}

// A fresh main window, shown, destroyed after the test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FrameMain* frame = nullptr;
};
