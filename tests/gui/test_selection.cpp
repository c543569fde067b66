// The selection tool, the Edit commands and the clipboard in a real window,
// and the clipboard between two editor processes on one display.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "GuiTest.h"
#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "io/ClipboardPayload.h"
#include "io/MapFile.h"
#include "model/TileCodes.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

// Button and Ctrl state carried by one made-up mouse event. The defaults describe a pointer with
// nothing held, so a caller names only what differs.
struct Input {
    bool left = false;
    bool ctrl = false;
};

void Mouse(DrawPanel* canvas, wxEventType type, wxPoint at, Input input = {}) {
    MouseInput mouse;
    mouse.left = input.left;
    mouse.ctrl = input.ctrl;
    SendMouse(canvas, type, at, mouse);
}

// The window position of the centre of a cell (the canvas is not scrolled).
wxPoint Centre(int x, int y) { return wxPoint(16 * x + 8, 16 * y + 8); }

// A data object of any format name holding the given bytes.
wxCustomDataObject* Item(const wxString& format, const std::vector<std::uint8_t>& bytes) {
    // SetData copies the bytes, so the vector may be changed or destroyed afterwards. The caller
    // owns the returned object until it passes it to the clipboard.
    auto* item = new wxCustomDataObject(wxDataFormat(format));
    item->SetData(bytes.size(), bytes.data());
    return item;
}

// Takes over the item: once SetData has it, the clipboard frees it, and the caller must neither
// use nor delete it. A failed ASSERT leaves only this function, so the calling test would go on.
void PutOnClipboard(wxDataObject* item) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(item);
    wxTheClipboard->Close();
}

// Fixture for a 30 x 20 map with one small landmark: two cells of element 90 side by side, with
// unit 500 on the left one. The tests recognise the moved, copied or erased area by these two
// numbers, so changing the landmark means changing the expectations as well.
class Selections : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_infoDrawCursor = false;
        canvas = frame->GetCanvas();
        Map map(30, 20);
        // The fill differs from 60, the value an erased cell gets. That lets a test tell a cell
        // that was erased from one that was never touched or was restored by an undo.
        map.Fill(Element(0));
        // Woods with an infantry unit at (3, 4) and (4, 4).
        map.SetBackground(3, 4, Element(90), true);
        map.SetBackground(4, 4, Element(90), true);
        map.SetForeground(3, 4, Element(500));
        ShowMap(std::move(map));
        canvas->SetMode(edit::Tool::Selection);
        Pump();
    }

    // Refers to the document's own map and therefore follows its changes. A test that needs an
    // earlier state has to take a copy, as in "const Map before = MapNow()".
    const Map& MapNow() const { return frame->GetDocument().GetMap(); }
    std::size_t UndoPoints() const { return frame->GetDocument().GetHistory().UndoCount(); }
    const edit::FloatingSelection& Floating() const { return frame->GetDocument().GetSelection(); }

    // The clipboard belongs to the whole display and outlives the window, so what one test leaves
    // there could enable Paste in the next. If it cannot be opened, clearing is skipped and the
    // base class still tears down.
    void TearDown() override {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        FrameTest::TearDown();
    }

    // Asks the frame as wxWidgets does when it refreshes a menu: it sends an update event for the
    // id and reads what the handler put into it. The answer is computed at the time of the call,
    // with no wait for idle time.
    bool Enabled(int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }

    // One press, one move straight to the end point and one release, with Ctrl held through all
    // three if asked for. With equal end points the canvas still gets a motion event, but one
    // without any distance.
    void Drag(wxPoint from, wxPoint to, Input input = {}) {
        input.left = true;
        Mouse(canvas, wxEVT_LEFT_DOWN, from, input);
        Mouse(canvas, wxEVT_MOTION, to, input);
        // The release reports the button as already up, as a real left-up event does.
        input.left = false;
        Mouse(canvas, wxEVT_LEFT_UP, to, input);
    }

    // Lifts the woods with the selection tool.
    void SelectWoods() {
        // Call this only while nothing floats. With a selection already over (3, 4), the same
        // press would land inside it and move it instead of drawing a new outline.
        Drag(Centre(3, 4), Centre(4, 4));
        ASSERT_TRUE(canvas->HasSelection());
    }

    DrawPanel* canvas = nullptr;
};

}  // namespace

// The outline spans both end cells, whichever way the drag goes: from (5, 5) to (2, 3) the corner
// is (2, 3), the width 5 - 2 + 1 = 4 and the height 5 - 3 + 1 = 3. Movement decides whether
// anything is selected, so a single pixel gives a 1 x 1 area while a click gives none.
TEST_F(Selections, DraggingSelectsTheSpannedCells) {
    struct Case {
        const char* name;
        wxPoint from, to;
        bool selects;
        int x, y, width, height;
    };
    // clang-format off
    const Case cases[] = {
        {"BackAndUp", Centre(5, 5), Centre(2, 3), true, 2, 3, 4, 3},
        {"AClick", Centre(5, 5), Centre(5, 5), false, 0, 0, 0, 0},
        {"OnePixelInsideOneCell", Centre(5, 5), Centre(5, 5) + wxPoint(1, 0), true, 5, 5, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.from, c.to);
        ASSERT_EQ(c.selects, canvas->HasSelection());
        if (c.selects) {
            EXPECT_EQ(c.x, Floating().GetX());
            EXPECT_EQ(c.y, Floating().GetY());
            EXPECT_EQ(c.width, Floating().GetWidth());
            EXPECT_EQ(c.height, Floating().GetHeight());
        }
        // Leaves nothing floating for the next case, which starts its press at the same cell.
        // After the click there is nothing to cancel, and the command must then change nothing
        // either.
        Command(ID_EditCancelSelection);
        EXPECT_FALSE(canvas->HasSelection());
        EXPECT_FALSE(MapNow().IsDirty());
        EXPECT_EQ(0u, UndoPoints());
    }
}

// Lifting alone must not touch the map: an unmoved selection that is cancelled leaves map, dirty
// flag and history as they were. Deleting it is one undoable step, and undoing that step also
// clears the dirty flag.
TEST_F(Selections, EscKeepsTheMapDeleteErasesWithAnUndoPoint) {
    const Map before = MapNow();
    SelectWoods();
    Command(ID_EditCancelSelection);
    EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    EXPECT_TRUE(before.GetForeground() == MapNow().GetForeground());
    EXPECT_FALSE(MapNow().IsDirty());
    EXPECT_EQ(0u, UndoPoints());

    SelectWoods();
    Command(ID_EditRemoveSelection);
    EXPECT_FALSE(canvas->HasSelection());
    EXPECT_EQ(60, MapNow().GetBackground(3, 4).GetValue());  // the preferred terrain: sea
    EXPECT_EQ(60, MapNow().GetBackground(4, 4).GetValue());
    EXPECT_EQ(codes::kNoUnit, MapNow().GetForeground(3, 4).GetValue());
    EXPECT_TRUE(MapNow().IsDirty());
    // An ASSERT, because the undo below says something about the delete only if the delete left
    // exactly one point.
    ASSERT_EQ(1u, UndoPoints());
    Command(wxID_UNDO);
    EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    EXPECT_TRUE(before.GetBackgroundDraw() == MapNow().GetBackgroundDraw());
    EXPECT_TRUE(before.GetForeground() == MapNow().GetForeground());
    EXPECT_FALSE(MapNow().IsDirty());
}

namespace {

// Moving the woods with the mouse one cell right and one down, then Esc.
void MoveAndStamp(FrameMain* frame, DrawPanel* canvas, bool ctrl, int leftBehind) {
    const doc::Document& document = frame->GetDocument();
    const auto MapNow = [&]() -> const Map& { return document.GetMap(); };
    const auto UndoPoints = [&] { return document.GetHistory().UndoCount(); };
    const auto Floating = [&]() -> const edit::FloatingSelection& { return document.GetSelection(); };
    // The press is inside the lifted area, so the drag carries that area along. Its corner goes
    // from (3, 4) to (4, 5), the same step as the pointer's.
    Mouse(canvas, wxEVT_LEFT_DOWN, Centre(3, 4), {true, ctrl});
    Mouse(canvas, wxEVT_MOTION, Centre(4, 5), {true, ctrl});
    Mouse(canvas, wxEVT_LEFT_UP, Centre(4, 5), {false, ctrl});
    ASSERT_TRUE(canvas->HasSelection());
    EXPECT_EQ(4, Floating().GetX());
    EXPECT_EQ(5, Floating().GetY());
    EXPECT_EQ(1u, UndoPoints()) << "the erase, or the stamped copy";
    EXPECT_EQ(leftBehind, MapNow().GetBackground(3, 4).GetValue());

    wxCommandEvent esc(wxEVT_MENU, ID_EditCancelSelection);
    frame->GetEventHandler()->ProcessEvent(esc);  // stamps it at its new place
    // One point comes from the drag and one from the stamp, so each can be undone separately.
    EXPECT_EQ(2u, UndoPoints());
    EXPECT_EQ(90, MapNow().GetBackground(4, 5).GetValue());
    EXPECT_EQ(90, MapNow().GetBackground(5, 5).GetValue());
    EXPECT_EQ(500, MapNow().GetForeground(4, 5).GetValue());
    EXPECT_EQ(leftBehind, MapNow().GetBackground(3, 4).GetValue());

    // Two undo steps give the map before the move back.
    for (int i = 0; i < 2; ++i) {
        wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
        frame->GetEventHandler()->ProcessEvent(undo);
    }
    EXPECT_EQ(90, MapNow().GetBackground(3, 4).GetValue());
    EXPECT_EQ(500, MapNow().GetForeground(3, 4).GetValue());
    // 0 is the fixture's fill, so the stamp was truly undone; an erase would have left 60. The
    // undo also must not bring the floating piece back, or the woods would exist twice.
    EXPECT_EQ(0, MapNow().GetBackground(4, 5).GetValue());
    EXPECT_FALSE(canvas->HasSelection());
}

}  // namespace

TEST_F(Selections, DraggingMovesTheSelectionAndErasesItsSource) {
    SelectWoods();
    MoveAndStamp(frame, canvas, false, 60);
}

TEST_F(Selections, CtrlDraggingLeavesACopyBehind) {
    SelectWoods();
    MoveAndStamp(frame, canvas, true, 90);
}

// The second drag does two jobs. Its press at (10, 10) is outside the piece floating at (3, 6),
// which stamps that piece, and the same drag then outlines columns 10 to 12, a width of 3.
TEST_F(Selections, PressOutsideAppliesTheSelection) {
    SelectWoods();
    Drag(Centre(3, 4), Centre(3, 6));      // moved two rows down
    Drag(Centre(10, 10), Centre(12, 11));  // a new outline elsewhere
    EXPECT_EQ(90, MapNow().GetBackground(3, 6).GetValue()) << "the old selection was stamped";
    ASSERT_TRUE(canvas->HasSelection());
    EXPECT_EQ(10, Floating().GetX());
    EXPECT_EQ(3, Floating().GetWidth());
}

// The lift is the only step between the two loops, so it alone accounts for the change from
// disabled to enabled. None of the commands is run.
TEST_F(Selections, SelectionCommandsAreEnabledOnlyWithASelection) {
    const int ids[] = {wxID_CUT,
                       wxID_COPY,
                       ID_EditCancelSelection,
                       ID_EditRemoveSelection,
                       ID_EditFlipHorizontal,
                       ID_EditFlipVertical,
                       ID_EditRotateClockwise,
                       ID_EditRotateCounterClockwise,
                       ID_EditDeleteUnits};
    for (const int id : ids) EXPECT_FALSE(Enabled(id)) << id;
    SelectWoods();
    for (const int id : ids) EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(Selections, PasteIsOfferedOnlyForTheEditorsOwnFormat) {
    const int pastes[] = {wxID_PASTE, ID_EditPasteTerrain, ID_EditPasteUnits};
    SelectWoods();
    // Encoded once from the lifted woods, so the last two cases carry identical bytes and only the
    // format name can decide whether a paste is offered.
    const std::vector<std::uint8_t> payload = Floating().EncodePayload();
    struct Case {
        const char* name;
        // Created with the table and handed to the clipboard once by PutOnClipboard, which is why
        // nothing here deletes it.
        wxDataObject* item;
        bool offered;
    };
    // clang-format off
    const Case cases[] = {
        {"Text", new wxTextDataObject("woods"), false},
        {"AnotherVersion", Item("BDSMapEditor-v0.9-map-part", payload), false},
        {"ThisVersion", Item(g_clipboardstring, payload), true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.item);
        Pump();
        for (const int id : pastes) EXPECT_EQ(c.offered, Enabled(id)) << id;
        if (!c.offered) {
            // The paste does nothing; the current selection stays.
            Command(wxID_PASTE);
            EXPECT_TRUE(canvas->HasSelection());
            EXPECT_EQ(3, Floating().GetX());
            EXPECT_TRUE(Floating().InPlace());
        }
    }
    // Pins the exact name. Editors recognise each other's data by this string, so changing it ends
    // the exchange with any editor that still uses the old one.
    EXPECT_EQ("BDSMapEditor-v1.0-map-part", g_clipboardstring);
}

// The format name is the right one, so the contents must be the reason for the refusal. The
// earlier selection has to survive it: still in place and 2 wide, not 100.
TEST_F(Selections, AShortPayloadIsRefusedAndNothingChanges) {
    SelectWoods();
    // Announces 100 x 100 cells but carries one.
    std::vector<std::uint8_t> bytes = {100, 0, 0, 0, 100, 0, 0, 0};
    // Eight bytes of size, two little-endian numbers of 100, and twelve bytes for one cell make
    // 20. The announced area would need 8 + 12 * 10000 = 120008.
    bytes.resize(8 + 12, 0);
    PutOnClipboard(Item(g_clipboardstring, bytes));
    Pump();
    const Map before = MapNow();
    Command(wxID_PASTE);
    EXPECT_TRUE(canvas->HasSelection());
    EXPECT_TRUE(Floating().InPlace());
    EXPECT_EQ(2, Floating().GetWidth());
    EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    EXPECT_EQ(0u, UndoPoints());
}

// Copies once, then runs the three paste commands on the same clipboard contents. Pasting terrain
// brings no unit, and pasting units keeps the mountains (150) underneath. Each piece is 2 wide and
// is dragged to its own column, 5, 8 or 11, so the stamps do not overlap and each can be checked
// separately.
TEST_F(Selections, CopyThenPasteVariantsAtTheTopLeftVisibleCell) {
    // A map larger than the view, scrolled, so the visible corner is not (0, 0).
    EditMap(frame, [](Map& map) {
        map = Map(200, 150);
        map.Fill(Element(150));  // mountains
        map.SetBackground(40, 40, Element(90), true);
        map.SetBackground(41, 40, Element(90), true);
        map.SetForeground(40, 40, Element(500));
        map.SetDirty(false);
    });
    // The document now holds a map of another size, so the frame is told about it before the
    // canvas is scrolled.
    frame->UpdateFrameSize();
    Pump();
    // Selected by cell numbers, because the mouse helpers take window positions and cell (40, 40),
    // 640 pixels in, need not be visible.
    canvas->Select(40, 40, 2, 1);
    Command(wxID_COPY);
    EXPECT_TRUE(canvas->HasSelection()) << "a copy keeps the selection";
    Command(ID_EditCancelSelection);
    Pump();
    for (const int id : {int(wxID_PASTE), int(ID_EditPasteTerrain), int(ID_EditPasteUnits)})
        EXPECT_TRUE(Enabled(id)) << id;

    // 83 pixels across is five columns and 3 pixels, so column 5 is the first visible one, partly
    // cut off. 112 pixels down is exactly the top of row 7.
    canvas->Scroll(16 * 5 + 3, 16 * 7);
    Pump();
    struct Case {
        int id;
        int x;           // the cell pasted to, in row 7
        int background;  // at (x, 7) after Esc
        int unit;
    };
    const Case cases[] = {
        {wxID_PASTE, 5, 90, 500}, {ID_EditPasteTerrain, 8, 90, codes::kNoUnit}, {ID_EditPasteUnits, 11, 150, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Taken afresh in each round, since the stamp of the round before changed the map and
        // added an undo point.
        const std::size_t undoPoints = UndoPoints();
        const Map before = MapNow();
        Command(c.id);
        ASSERT_TRUE(canvas->HasSelection());
        EXPECT_FALSE(Floating().InPlace());
        EXPECT_EQ(5, Floating().GetX());
        EXPECT_EQ(7, Floating().GetY());
        EXPECT_EQ(undoPoints, UndoPoints()) << "a paste takes no undo point";
        // Move it to its column with the mouse, then stamp it.
        const wxPoint press(16 * 5 + 8 - (16 * 5 + 3), 8);
        // In the first case the distance is 0, and the paste stays at column 5.
        Drag(press, press + wxPoint(16 * (c.x - 5), 0));
        EXPECT_EQ(c.x, Floating().GetX());
        EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground()) << "moving a paste erases nothing";
        Command(ID_EditCancelSelection);
        EXPECT_EQ(undoPoints + 1, UndoPoints());
        EXPECT_EQ(c.background, MapNow().GetBackground(c.x, 7).GetValue());
        EXPECT_EQ(c.unit, MapNow().GetForeground(c.x, 7).GetValue());
    }
}

// The paste at the end shows that the cut filled the clipboard before it erased: the source at (3,
// 4) is already sea, so the 90 can only come from there.
TEST_F(Selections, CutOfALiftedSelectionErasesItsSource) {
    SelectWoods();
    Command(wxID_CUT);
    EXPECT_FALSE(canvas->HasSelection());
    EXPECT_EQ(60, MapNow().GetBackground(3, 4).GetValue());
    EXPECT_EQ(1u, UndoPoints());
    Command(wxID_PASTE);
    ASSERT_TRUE(canvas->HasSelection());
    // Positions in the floating piece count from its own corner, so (0, 0) is the cell cut from
    // (3, 4).
    EXPECT_EQ(90, Floating().GetFloating().GetBackground(0, 0).GetValue());
}

// Applies several transforms to one lifted piece. A quarter turn makes the 2 x 1 woods 1 x 2, and
// since the piece then no longer matches its source, the source is erased with one undo point.
TEST_F(Selections, TransformsAndSelectAllThroughTheMenu) {
    SelectWoods();
    Command(ID_EditRotateClockwise);
    EXPECT_EQ(1, Floating().GetWidth());
    EXPECT_EQ(2, Floating().GetHeight());
    EXPECT_EQ(1u, UndoPoints()) << "the source area was erased";
    Command(ID_EditFlipVertical);
    Command(ID_EditDeleteUnits);
    EXPECT_EQ(codes::kNoUnit, Floating().GetFloating().GetForeground(0, 0).GetValue());
    EXPECT_EQ(codes::kNoUnit, Floating().GetFloating().GetForeground(0, 1).GetValue());
    Command(wxID_SELECTALL);  // stamps the turned woods first
    // The turned piece covers (3, 4) and (3, 5). The second cell held 0 before, so 90 there proves
    // that the piece was stamped and not dropped.
    EXPECT_EQ(90, MapNow().GetBackground(3, 5).GetValue());
    EXPECT_EQ(edit::Tool::Selection, canvas->GetMode());
    EXPECT_EQ(30, Floating().GetWidth());
    EXPECT_TRUE(Floating().InPlace());
}

// A cut must reach the clipboard before it erases, or the woods would be lost. With the clipboard
// out of reach, all three commands have to leave the selection, the map and the history alone.
TEST_F(Selections, WithoutAClipboardCutCopyAndPasteChangeNothing) {
    SelectWoods();
    const Map before = MapNow();
    // Held open here, the clipboard cannot be opened by the commands; the
    // toolkit's complaint about that is silenced for the test.
    ASSERT_TRUE(wxTheClipboard->Open());
    // Without a handler wxWidgets ignores failed assertions. The old handler returns before the
    // first check, so a failing check cannot leave assertions silenced for later tests.
    const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
    Command(wxID_CUT);
    Command(wxID_COPY);
    // Kept in a variable so that it is judged only after the handler and the clipboard are back in
    // order.
    const bool pasteEnabled = Enabled(wxID_PASTE);
    Command(wxID_PASTE);
    wxSetAssertHandler(handler);
    wxTheClipboard->Close();
    EXPECT_FALSE(pasteEnabled);
    EXPECT_TRUE(canvas->HasSelection()) << "a cut that cannot reach the clipboard erases nothing";
    EXPECT_TRUE(Floating().InPlace());
    EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    EXPECT_EQ(0u, UndoPoints());
}

// ---------------------------------------------------------------------------
// Two editors on one display.

namespace {

// Runs the peer editor and keeps this process's event loop turning while it
// runs, so that this editor can serve the clipboard it owns. The child is
// killed after `limit`. Returns its exit code, or -1 when it had to be killed.
int RunPeer(const wxString& arguments, std::chrono::seconds limit = std::chrono::seconds(60)) {
    // Overriding OnTerminate replaces the default handling, which may delete the object. The
    // waiting loop can therefore still read done and status after the child has ended.
    struct Peer : wxProcess {
        bool done = false;
        int status = -1;
        void OnTerminate(int, int code) override {
            done = true;
            status = code;
        }
    };
    Peer* peer = new Peer;
    const long pid = wxExecute(wxString(BDS_CLIPBOARD_PEER) + " " + arguments, wxEXEC_ASYNC, peer);
    // No child is running, so OnTerminate will not come and the object is freed here. The -2 keeps
    // this apart from the -1 of a killed child.
    if (pid <= 0) {
        delete peer;
        return -2;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!peer->done && std::chrono::steady_clock::now() < end) {
        // The true makes a Yield inside another Yield return quietly instead of raising an
        // assertion. The short sleep afterwards keeps the wait from using a whole processor.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!peer->done) {
        wxProcess::Kill(static_cast<int>(pid), wxSIGKILL);
        // Gives the loop up to 100 rounds of 10 ms, about a second, to notice the end of the
        // killed child.
        for (int i = 0; i < 100 && !peer->done; ++i) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;  // the process object deletes itself when the end is seen
    }
    const int status = peer->status;
    delete peer;
    return status;
}

// The map a second editor saves after pasting the clipboard at its top-left
// cell (stamped by Esc); nothing when it could not.
std::optional<Map> PastedInAnotherEditor() {
    const wxString path = wxFileName::CreateTempFileName("bdspeer") + ".bds";
    const int status = RunPeer("paste 5033 " + path);
    EXPECT_EQ(0, status);
    if (status != 0) return std::nullopt;
    io::DecodeResult saved = io::ReadMapFile(std::string(path.utf8_str()));
    wxRemoveFile(path);
    wxRemoveFile(path.BeforeLast('.'));
    EXPECT_EQ(io::Outcome::kSuccess, saved.outcome);
    if (saved.outcome != io::Outcome::kSuccess || !saved.map) return std::nullopt;
    return std::move(*saved.map);
}

}  // namespace

TEST_F(Selections, CopyInOneEditorPasteInAnother) {
    SelectWoods();
    Command(wxID_COPY);
    const std::optional<Map> pasted = PastedInAnotherEditor();
    ASSERT_TRUE(pasted);
    const Map& map = *pasted;
    // Pasted at the second editor's top-left cell, stamped by Esc.
    EXPECT_EQ(90, map.GetBackground(0, 0).GetValue());
    EXPECT_EQ(90, map.GetBackground(1, 0).GetValue());
    EXPECT_EQ(500, map.GetForeground(0, 0).GetValue());
    EXPECT_EQ(codes::kNoUnit, map.GetForeground(1, 0).GetValue());
    EXPECT_EQ(60, map.GetBackground(2, 0).GetValue());
    EXPECT_EQ(60, map.GetBackground(0, 1).GetValue());
}

TEST_F(Selections, AShapedSelectionPastesTheSameShapeInAnotherEditor) {
    // An L of woods: the wand holds three cells of a 2 x 2 rectangle.
    EditMap(frame, [](Map& map) { map.SetBackground(3, 5, Element(90), true); });
    canvas->SetMode(edit::Tool::MagicWand);
    Mouse(canvas, wxEVT_LEFT_DOWN, Centre(3, 4), {true});
    Mouse(canvas, wxEVT_LEFT_UP, Centre(3, 4));
    ASSERT_EQ(3u, Floating().HeldCount());
    Command(wxID_COPY);
    const std::optional<Map> pasted = PastedInAnotherEditor();
    ASSERT_TRUE(pasted);
    const Map& map = *pasted;
    EXPECT_EQ(90, map.GetBackground(0, 0).GetValue());
    EXPECT_EQ(90, map.GetBackground(1, 0).GetValue());
    EXPECT_EQ(90, map.GetBackground(0, 1).GetValue());
    EXPECT_EQ(500, map.GetForeground(0, 0).GetValue());
    // The cell of the rectangle outside the shape keeps the second map's sea.
    EXPECT_EQ(60, map.GetBackground(1, 1).GetValue());
}

// The peer has exited when RunPeer returns, so the owner of the clipboard is gone before the
// paste. Two outcomes are accepted, the whole 2 x 1 piece or a disabled Paste, and in both the map
// stays unchanged.
TEST_F(Selections, PasteAfterTheCopyingEditorExitedNeitherHangsNorCrashes) {
    ASSERT_EQ(0, RunPeer("copy"));
    Pump();
    const Map before = MapNow();
    // Without a clipboard manager the data left with its owner; with one it
    // is still there. Either way the paste ends.
    Command(wxID_PASTE);
    if (canvas->HasSelection()) {
        EXPECT_EQ(2, Floating().GetWidth());
        EXPECT_EQ(1, Floating().GetHeight());
    } else {
        EXPECT_FALSE(Enabled(wxID_PASTE));
    }
    EXPECT_TRUE(before.GetBackground() == MapNow().GetBackground());
    // A peer that finds nothing to paste says so.
    if (!canvas->HasSelection()) {
        const wxString path = wxFileName::CreateTempFileName("bdspeer") + ".bds";
        EXPECT_EQ(3, RunPeer("paste 5033 " + path));
        wxRemoveFile(path.BeforeLast('.'));
    }
}

// The only marked cell is the last one, (299, 299). Data cut short on the way would show twice, in
// the byte count and in the pasted piece.
TEST_F(Selections, ALargeAreaTravelsThroughTheClipboard) {
    // 300 x 300 cells: over a megabyte. (Large areas from another program,
    // which come in pieces, are in test_clipboard.cpp.)
    EditMap(frame, [](Map& map) {
        map = Map(300, 300);
        map.SetBackground(299, 299, Element(90), true);
        map.SetDirty(false);
    });
    frame->UpdateFrameSize();
    Command(wxID_SELECTALL);
    Command(wxID_COPY);
    // Ends the lift, so the selection checked at the end can only come from the paste.
    Command(ID_EditCancelSelection);
    std::vector<std::uint8_t> bytes;
    // Reads the clipboard without the editor's commands, which checks what the copy wrote
    // separately from what the paste makes of it.
    ASSERT_TRUE(clipboard::GetMapPart(bytes));
    EXPECT_EQ(io::ClipboardPayloadSize(300, 300), bytes.size());
    Command(ID_EditPasteTerrain);
    ASSERT_TRUE(canvas->HasSelection());
    EXPECT_EQ(300, Floating().GetWidth());
    EXPECT_EQ(90, Floating().GetFloating().GetBackground(299, 299).GetValue());
}
