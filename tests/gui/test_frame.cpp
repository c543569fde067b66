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

    DrawPanel* canvas = frame->m_drawPanel;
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
    leave.SetEventObject(frame->m_toolbar);
    leave.SetInt(-1);
    frame->m_toolbar->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ("[untitled] (by [unknown])", frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(MainWindow, StatusNameShowsMapTextsByteForByte) {
    frame->m_map.SetName("Caf\xE9");
    frame->m_map.SetAuthor("");
    frame->UpdateStatusName();
    EXPECT_EQ(wxString::FromUTF8("Caf\xC3\xA9 (by )"), frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(MainWindow, StartsWithUndoAndRedoDisabledAndThePencilPressed) {
    wxToolBar* toolbar = frame->m_toolbar;
    toolbar->UpdateWindowUI();
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_REDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_CUT));
    EXPECT_TRUE(toolbar->GetToolEnabled(wxID_NEW));
    frame->m_menuEdit->UpdateUI(frame);
    EXPECT_FALSE(frame->m_menuEditUndo->IsEnabled());
    EXPECT_FALSE(frame->m_menuEditRedo->IsEnabled());
    EXPECT_FALSE(frame->m_menuEditFlipHorizontal->IsEnabled());
    EXPECT_TRUE(frame->m_menuEditDeleteAllUnits->IsEnabled());
    EXPECT_TRUE(toolbar->GetToolState(ID_ToolPencil));
    EXPECT_EQ(21, frame->m_drawPanel->GetMode());

    // A change enables Undo at once.
    frame->AddUndoPoint();
    EXPECT_TRUE(toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_REDO));
}

TEST_F(MainWindow, ToolCommandsSetTheCanvasMode) {
    for (int id = ID_ToolPencil; id <= ID_ToolSelection; ++id) {
        wxCommandEvent click(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(id, frame->m_drawPanel->GetMode());
        EXPECT_TRUE(frame->m_toolbar->GetToolState(id));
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
    EXPECT_EQ(14u, frame->m_toolbar->GetToolsCount() - 3);  // fourteen tools and three separators
    EXPECT_EQ("Allows you to change a mass of tiles instantly.", frame->m_toolbar->GetToolLongHelp(ID_ToolBucket));
}

// Window fitting. The virtual screen is 1280 x 1024.
TEST_F(MainWindow, A30By20MapShowsWhole) {
    const wxSize view = frame->m_drawPanel->GetClientSize();
    EXPECT_EQ(wxSize(480, 320), view);
    EXPECT_FALSE(frame->m_drawPanel->HasScrollbar(wxHORIZONTAL));
    EXPECT_FALSE(frame->m_drawPanel->HasScrollbar(wxVERTICAL));
    const wxSize notebook = frame->m_notebook->GetSize();
    EXPECT_EQ(std::max(notebook.y + 10, 330), frame->GetClientSize().y);
    EXPECT_EQ(4 + 480 + 10, frame->m_notebook->GetPosition().x);
    EXPECT_EQ(4 + 480 + 10 + notebook.x + 5, frame->GetClientSize().x);
}

TEST_F(MainWindow, AWideMapScrollsSideways) {
    frame->m_map = Map(300, 10);
    frame->UpdateFrameSize();
    Pump();
    const wxSize view = frame->m_drawPanel->GetClientSize();
    EXPECT_LT(view.x, 16 * 300);
    EXPECT_EQ(0, view.x % 16);
    EXPECT_EQ(160, view.y);
    EXPECT_EQ(wxSize(16 * 300, 160), frame->m_drawPanel->GetVirtualSize());
    int ppuX = 0, ppuY = 0;
    frame->m_drawPanel->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    EXPECT_EQ(1, ppuX);
    const wxSize notebook = frame->m_notebook->GetSize();
    EXPECT_EQ(4 + view.x + 10, frame->m_notebook->GetPosition().x) << "the notebook stays beside the view";
    EXPECT_EQ(std::max(notebook.y + 10, 160 + 18 + 10), frame->GetClientSize().y);
}

TEST_F(MainWindow, AOneCellMapIsAsWideAsTheToolbar) {
    frame->m_map = Map(1, 1);
    frame->UpdateFrameSize();
    Pump();
    EXPECT_EQ(wxSize(16, 16), frame->m_drawPanel->GetClientSize());
    const int best = frame->m_toolbar->GetBestSize().x;
    const wxSize notebook = frame->m_notebook->GetSize();
    ASSERT_GT(best, 4 + 16 + 10 + notebook.x);
    EXPECT_EQ(best + 5, frame->GetClientSize().x);
    EXPECT_EQ(best, frame->m_notebook->GetPosition().x + notebook.x);
}

TEST_F(MainWindow, NewResetStartsAFreshMapFromThePreferences) {
    frame->m_map.SetName("old");
    frame->m_map.SetDirty(true);
    frame->AddUndoPoint();
    frame->m_drawPanel->SetMode(ID_ToolLine);
    g_infoDefaultWidth = 12;
    g_infoDefaultHeight = 7;
    g_infoDefaultTileset = 3;
    g_infoDefaultAuthor = "Jos\xC3\xA9";  // preferences are UTF-8
    frame->DoNewReset();
    EXPECT_EQ(12, frame->m_map.GetWidth());
    EXPECT_EQ(7, frame->m_map.GetHeight());
    EXPECT_EQ(3, frame->m_map.GetTileset());
    EXPECT_EQ("Jos\xE9", frame->m_map.GetAuthor()) << "map texts are single bytes";
    EXPECT_FALSE(frame->m_map.IsDirty());
    EXPECT_FALSE(frame->m_history.CanUndo());
    EXPECT_FALSE(frame->m_filename.IsOk());
    EXPECT_EQ(21, frame->m_drawPanel->GetMode());
    EXPECT_EQ(wxSize(16 * 12, 16 * 7), frame->m_drawPanel->GetClientSize());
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
    frame->m_map.SetDirty(true);
    wxTEST_DIALOG(frame->Close(), AnswerSaveQuestion(wxID_CANCEL));
    EXPECT_FALSE(wxPendingDelete.Member(frame)) << "Cancel keeps the window";
    EXPECT_TRUE(frame->m_map.IsDirty());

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
