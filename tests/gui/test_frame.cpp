// The main window as the user sees it: status texts, window fitting and the
// enabled state of the commands.

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "GuiTest.h"
#include "app/Globals.h"
#include "app/Ids.h"
#include "canvas/DrawPanel.h"
#include "model/Preferences.h"

using MainWindow = FrameTest;

TEST_F(MainWindow, StatusShowsNameAndAuthorThenThePointerCell) {
    EXPECT_EQ("Brigadon Series Map Editor", frame->GetTitle());
    EXPECT_EQ("[untitled] (by [unknown])", frame->GetStatusBar()->GetStatusText(0));
    EXPECT_EQ("", frame->GetStatusBar()->GetStatusText(1));

    DrawPanel* canvas = frame->GetCanvas();
    SendMouse(canvas, wxEVT_MOTION, 5, 5);
    EXPECT_EQ("X: 1, Y: 1", frame->GetStatusBar()->GetStatusText(1));
    SendMouse(canvas, wxEVT_MOTION, 16 * 4 + 15, 16 * 2);
    EXPECT_EQ("X: 5, Y: 3", frame->GetStatusBar()->GetStatusText(1));
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, 500, 5);
    EXPECT_EQ("", frame->GetStatusBar()->GetStatusText(1));
}

TEST_F(MainWindow, LeavingTheToolbarShowsTheMapNameAgain) {
    frame->SetStatusText("Create a new map.", 0);
    wxCommandEvent leave(wxEVT_TOOL_ENTER, ID_Toolbar);
    leave.SetEventObject(frame->GetToolBar());
    leave.SetInt(-1);
    frame->GetToolBar()->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ("[untitled] (by [unknown])", frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(MainWindow, StatusNameShowsMapTextsByteForByte) {
    EditMap(frame, [&](Map& m) { m.SetName("Caf\xE9"); });
    EditMap(frame, [&](Map& m) { m.SetAuthor(""); });
    frame->UpdateStatusName();
    EXPECT_EQ(wxString::FromUTF8("Caf\xC3\xA9 (by )"), frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(MainWindow, StartsWithUndoAndRedoDisabledAndThePencilPressed) {
    wxToolBar* toolbar = frame->GetToolBar();
    toolbar->UpdateWindowUI();
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_REDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_CUT));
    EXPECT_TRUE(toolbar->GetToolEnabled(wxID_NEW));
    frame->GetMenuBar()->GetMenu(2)->UpdateUI(frame);
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(wxID_UNDO)->IsEnabled());
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(wxID_REDO)->IsEnabled());
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(ID_EditFlipHorizontal)->IsEnabled());
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(ID_EditDeleteAllUnits)->IsEnabled());
    EXPECT_TRUE(toolbar->GetToolState(ID_ToolPencil));
    EXPECT_EQ(edit::Tool::Pencil, frame->GetCanvas()->GetMode());

    // A change enables Undo at once.
    frame->AddUndoPoint();
    EXPECT_TRUE(toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_REDO));
}

TEST_F(MainWindow, ToolCommandsSetTheCanvasMode) {
    for (int id = ID_ToolPencil; id <= ID_ToolSelection; ++id) {
        wxCommandEvent click(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(ToolOfCommand(id), frame->GetCanvas()->GetMode());
        EXPECT_TRUE(frame->GetToolBar()->GetToolState(id));
    }
}

TEST_F(MainWindow, MenusHoldTheirItemsInOrder) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(4u, bar->GetMenuCount());
    EXPECT_EQ("&File", bar->GetMenuLabel(0));
    EXPECT_EQ("&Help", bar->GetMenuLabel(3));
    const struct {
        int id;
        const char* help;
    } items[] = {{wxID_NEW, "Create a new map."},
                 {ID_FileScreenshot, "Save a screenshot of the current map."},
                 {ID_MapFillRoads, "Fill the whole map with road tiles."},
                 {ID_EditRotateCounterClockwise, "Rotate the selected area 90 degrees counter-clockwise."},
                 {wxID_ABOUT, "Show information about the map editor."}};
    for (const auto& item : items) {
        ASSERT_NE(nullptr, bar->FindItem(item.id)) << item.id;
        EXPECT_EQ(item.help, bar->GetHelpString(item.id)) << item.id;
    }
    EXPECT_EQ(14u, frame->GetToolBar()->GetToolsCount() - 3);  // fourteen tools and three separators
    EXPECT_EQ("Allows you to change a mass of tiles instantly.", frame->GetToolBar()->GetToolLongHelp(ID_ToolBucket));
}

// Window fitting. The virtual screen is 1280 x 1024.
TEST_F(MainWindow, A30By20MapShowsWhole) {
    const wxSize view = frame->GetCanvas()->GetClientSize();
    EXPECT_EQ(wxSize(480, 320), view);
    EXPECT_FALSE(frame->GetCanvas()->HasScrollbar(wxHORIZONTAL));
    EXPECT_FALSE(frame->GetCanvas()->HasScrollbar(wxVERTICAL));
    const wxSize notebook = frame->GetNotebook()->GetSize();
    EXPECT_EQ(std::max(notebook.y + 10, 330), frame->GetClientSize().y);
    EXPECT_EQ(4 + 480 + 10, frame->GetNotebook()->GetPosition().x);
    EXPECT_EQ(4 + 480 + 10 + notebook.x + 5, frame->GetClientSize().x);
}

TEST_F(MainWindow, AWideMapScrollsSideways) {
    frame->GetDocument().Replace(Map(300, 10));
    frame->UpdateFrameSize();
    Pump();
    const wxSize view = frame->GetCanvas()->GetClientSize();
    EXPECT_LT(view.x, 16 * 300);
    EXPECT_EQ(0, view.x % 16);
    EXPECT_EQ(160, view.y);
    EXPECT_EQ(wxSize(16 * 300, 160), frame->GetCanvas()->GetVirtualSize());
    int ppuX = 0, ppuY = 0;
    frame->GetCanvas()->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    EXPECT_EQ(1, ppuX);
    const wxSize notebook = frame->GetNotebook()->GetSize();
    EXPECT_EQ(4 + view.x + 10, frame->GetNotebook()->GetPosition().x) << "the notebook stays beside the view";
    EXPECT_EQ(std::max(notebook.y + 10, 160 + 18 + 10), frame->GetClientSize().y);
}

TEST_F(MainWindow, AOneCellMapIsAsWideAsTheToolbar) {
    frame->GetDocument().Replace(Map(1, 1));
    frame->UpdateFrameSize();
    Pump();
    EXPECT_EQ(wxSize(16, 16), frame->GetCanvas()->GetClientSize());
    const int best = frame->GetToolBar()->GetBestSize().x;
    const wxSize notebook = frame->GetNotebook()->GetSize();
    ASSERT_GT(best, 4 + 16 + 10 + notebook.x);
    EXPECT_EQ(best + 5, frame->GetClientSize().x);
    EXPECT_EQ(best, frame->GetNotebook()->GetPosition().x + notebook.x);
}

TEST_F(MainWindow, NewResetStartsAFreshMapFromThePreferences) {
    EditMap(frame, [&](Map& m) { m.SetName("old"); });
    frame->GetDocument().SetModified(true);
    frame->AddUndoPoint();
    frame->GetCanvas()->SetMode(edit::Tool::Line);
    g_infoDefaultWidth = 12;
    g_infoDefaultHeight = 7;
    g_infoDefaultTileset = 3;
    g_infoDefaultAuthor = "Jos\xC3\xA9";  // preferences are UTF-8
    frame->DoNewReset();
    EXPECT_EQ(12, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(7, frame->GetDocument().GetMap().GetHeight());
    EXPECT_EQ(3, frame->GetDocument().GetMap().GetTileset());
    EXPECT_EQ("Jos\xE9", frame->GetDocument().GetMap().GetAuthor()) << "map texts are single bytes";
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_FALSE(frame->GetDocument().GetHistory().CanUndo());
    EXPECT_FALSE(frame->GetFileName().IsOk());
    EXPECT_EQ(edit::Tool::Pencil, frame->GetCanvas()->GetMode());
    EXPECT_EQ(wxSize(16 * 12, 16 * 7), frame->GetCanvas()->GetClientSize());
    EXPECT_EQ(wxString::FromUTF8("[untitled] (by Jos\xC3\xA9)"), frame->GetStatusBar()->GetStatusText(0));
}

namespace {

// Answers the unsaved-changes question, checking its text and buttons.
class AnswerSaveQuestion : public wxExpectModal<wxMessageDialog> {
public:
    explicit AnswerSaveQuestion(int answer) : wxExpectModal<wxMessageDialog>(answer), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ("The map has been modified. Would you like to save the changes?", dialog->GetMessage());
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxCANCEL);
        return m_answer;
    }

private:
    int m_answer;
};

}  // namespace

TEST_F(MainWindow, ClosingAModifiedMapAsksFirst) {
    frame->GetDocument().SetModified(true);
    wxTEST_DIALOG(frame->Close(), AnswerSaveQuestion(wxID_CANCEL));
    EXPECT_FALSE(wxPendingDelete.Member(frame)) << "Cancel keeps the window";
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());

    wxTEST_DIALOG(frame->Close(), AnswerSaveQuestion(wxID_NO));
    EXPECT_TRUE(wxPendingDelete.Member(frame)) << "No discards the changes";
    Pump();
    frame = nullptr;
}

TEST_F(MainWindow, ClosingAnUnchangedMapAsksNothing) {
    frame->Close();  // a question here would fail the test: no dialog is expected
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    Pump();
    frame = nullptr;
}
