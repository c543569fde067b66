// The main window as the user sees it: status texts, window fitting and the
// enabled state of the commands.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "GuiTest.h"
#include "app/StatusFields.h"
#include "app/Translations.h"
#include "canvas/DrawPanel.h"
#include "model/Map.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/ThemeLook.h"

using MainWindow = FrameTest;

TEST_F(MainWindow, StatusShowsNameAndAuthorThenThePointerCell) {
    EXPECT_EQ("Brigadon Series Map Editor - [untitled]", frame->GetTitle());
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

namespace {

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

}  // namespace

// The status bar repaints only the fields a new text touches: what it shows
// then is what the toolkit's own status bar shows with the same fields,
// font and texts, for texts short and long (a text longer than its field is
// cut at the field's end).
TEST_F(MainWindow, TheStatusBarShowsWhatTheToolkitsOwnBarShows) {
    wxStatusBar* bar = frame->GetStatusBar();
    DrawPanel* canvas = frame->GetCanvas();
    // Below the main window, covering none of it.
    wxFrame other(nullptr, wxID_ANY, "Plain", wxPoint(frame->GetPosition().x, frame->GetRect().GetBottom() + 40),
                  frame->GetSize());
    wxStatusBar* plain = new wxStatusBar(&other, wxID_ANY, 0);
    std::vector<int> widths;
    for (int i = 0; i < bar->GetFieldsCount(); ++i) widths.push_back(bar->GetStatusWidth(i));
    plain->SetFieldsCount(bar->GetFieldsCount(), widths.data());
    plain->SetFont(bar->GetFont());
    other.SetStatusBar(plain);
    other.SetSize(frame->GetSize());
    other.Show();
    Pump();
    ASSERT_EQ(bar->GetSize(), plain->GetSize());
    // clang-format off
    const struct {
        const char* nameText;
        wxPoint pointer;
    } cases[] = {
        {"A map", {5, 5}},
        {"A name far longer than its field, running on past the pointer's cell and the tile", {16 * 9 + 3, 16 * 4}},
        {"", {16 * 3, 16 * 7}},
    };
    // clang-format on
    for (const auto& c : cases) {
        frame->SetStatusText(c.nameText, 0);
        SendMouse(canvas, wxEVT_MOTION, c.pointer.x, c.pointer.y);
        for (int i = 0; i < 5; ++i) Pump();
        const wxImage shown = GrabScreen(bar);
        for (int i = 0; i < bar->GetFieldsCount(); ++i) plain->SetStatusText(bar->GetStatusText(i), i);
        for (int i = 0; i < 5; ++i) Pump();
        EXPECT_TRUE(SamePixels(GrabScreen(plain), shown)) << c.nameText << " / " << bar->GetStatusText(1);
    }
}

// A window holds the theme's look between paints and asks again after the
// theme changed.
TEST_F(MainWindow, TheHeldThemeLookIsAskedAgainAfterAThemeChange) {
    wxWindow window(frame, wxID_ANY);
    ThemeLook look;
    look.Follow(window);
    int asked = 0;
    const auto ask = [&] {
        ++asked;
        return window.GetDefaultAttributes();
    };
    look.Get(ask);
    look.Get(ask);
    EXPECT_EQ(1, asked);
    wxSysColourChangedEvent changed;
    changed.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(changed);
    look.Get(ask);
    EXPECT_EQ(2, asked);
    // The main window's, its status bar's and its canvas's held looks are
    // the toolkit's.
    const auto same = [](const wxVisualAttributes& a, const wxVisualAttributes& b) {
        return a.colFg == b.colFg && a.colBg == b.colBg && a.font == b.font;
    };
    EXPECT_TRUE(same(frame->wxFrame::GetDefaultAttributes(), frame->GetDefaultAttributes()));
    wxStatusBar* bar = frame->GetStatusBar();
    EXPECT_TRUE(same(bar->wxStatusBar::GetDefaultAttributes(), bar->GetDefaultAttributes()));
    DrawPanel* canvas = frame->GetCanvas();
    EXPECT_TRUE(same(canvas->wxScrolledWindow::GetDefaultAttributes(), canvas->GetDefaultAttributes()));
}

// Runs only as the child of the test below, in the language it sets.
TEST(StatusNameChild, TheNameOfANewMapIsWholeInTheFirstWindow) {
    const char* language = std::getenv("BDS_STATUS_NAME_CHILD");
    if (language == nullptr) GTEST_SKIP() << "runs as a child of MainWindowInEveryLanguage";
    InstallTranslations();
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_EQ(kStatusFieldCount, bar->GetFieldsCount());
    const wxString name = bar->GetStatusText(kStatusName);
    EXPECT_EQ(FrameMain::StatusNameText(Map()), name);
    // The toolkit writes a field's text a few pixels after its left edge.
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(kStatusName, field));
    EXPECT_GE(field.width, bar->GetTextExtent(name).x + 6) << name << " in a window " << frame->GetSize().x << " wide";
    // The pointer's cell keeps its room beside it.
    ASSERT_TRUE(bar->GetFieldRect(kStatusCell, field));
    EXPECT_GE(field.width, bar->GetTextExtent("X: 9999, Y: 9999").x + 4);
    frame->Destroy();
    Pump();
}

TEST(MainWindowInEveryLanguage, TheNameOfANewMapIsWholeInTheFirstWindow) {
    for (const char* language : {"en", "de", "fr", "es", "pt_BR", "ja"}) {
        const ChildRun child =
            RunTestsInChild("StatusNameChild.*",
                            {{"BDS_STATUS_NAME_CHILD", language}, {"LANGUAGE", language}, {"LANG", "C.UTF-8"}}, true);
        EXPECT_TRUE(child.Succeeded()) << language << ": the child ended with status " << child.status
                                       << " after printing:\n"
                                       << child.printed;
    }
}

TEST_F(MainWindow, LeavingTheToolbarShowsTheMapNameAgain) {
    frame->SetStatusText("Create a new map.", 0);
    // The toolbar sends this same event type for entering and for leaving. A tool id of -1 says
    // that the pointer is over no tool, which is the case tested here.
    wxCommandEvent leave(wxEVT_TOOL_ENTER, ID_Toolbar);
    leave.SetEventObject(frame->GetToolBar());
    leave.SetInt(-1);
    frame->GetToolBar()->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ("[untitled] (by [unknown])", frame->GetStatusBar()->GetStatusText(0));
}

// The toolkit does not always report that the pointer left a tool: the map's
// name comes back when the pointer enters the canvas or the palette.
TEST_F(MainWindow, EnteringTheCanvasOrThePaletteShowsTheMapNameAgain) {
    const std::string name = "[untitled] (by [unknown])";
    // The page and the notebook around it are separate windows that receive their own enter
    // events, so each must restore the name itself.
    wxWindow* const places[] = {frame->GetCanvas(), frame->GetNotebook()->GetPage(0), frame->GetNotebook()};
    for (wxWindow* place : places) {
        // The pointer rests on the Paste tool; its leaving goes unreported.
        frame->GetToolBar()->OnMouseEnter(wxID_PASTE);
        // Makes sure that the help text really replaced the name. Otherwise the check after the
        // enter event would pass without anything having been restored.
        ASSERT_EQ("Paste the map area from the clipboard to the current map.",
                  frame->GetStatusBar()->GetStatusText(0).ToStdString());
        SendMouse(place, wxEVT_ENTER_WINDOW, 5, 5);
        EXPECT_EQ(name, frame->GetStatusBar()->GetStatusText(0).ToStdString()) << place->GetName();
        // When the toolkit reports the leaving after all, the name stays.
        frame->GetToolBar()->OnMouseEnter(wxID_ANY);
        EXPECT_EQ(name, frame->GetStatusBar()->GetStatusText(0).ToStdString()) << place->GetName();
    }
}

TEST_F(MainWindow, StatusNameShowsMapTextsByteForByte) {
    // In map text the one byte E9 is an accented letter, which the status bar has to show as the
    // Unicode character. Read as UTF-8, a lone E9 would be invalid.
    EditMap(frame, [&](Map& m) { m.SetName("Caf\xE9"); });
    // An author emptied by an edit is shown as empty, not replaced by the [unknown] of a new map.
    EditMap(frame, [&](Map& m) { m.SetAuthor(""); });
    frame->UpdateStatusName();
    EXPECT_EQ(wxString::FromUTF8("Caf\xC3\xA9 (by )"), frame->GetStatusBar()->GetStatusText(0));
}

TEST_F(MainWindow, StartsWithUndoAndRedoDisabledAndThePencilPressed) {
    wxToolBar* toolbar = frame->GetToolBar();
    // Enabled states are normally refreshed in idle time. This forces the refresh, so the checks
    // do not read stale states.
    toolbar->UpdateWindowUI();
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_REDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_CUT));
    EXPECT_TRUE(toolbar->GetToolEnabled(wxID_NEW));
    // Menu 2 is Edit, which holds all the items checked below. Menu items have their own enabled
    // state, apart from the toolbar's, and need their own refresh.
    frame->GetMenuBar()->GetMenu(2)->UpdateUI(frame);
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(wxID_UNDO)->IsEnabled());
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(wxID_REDO)->IsEnabled());
    // Flipping works on a selection and there is none yet, while deleting all units applies to the
    // whole map and stays available.
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(ID_EditFlipHorizontal)->IsEnabled());
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(ID_EditDeleteAllUnits)->IsEnabled());
    EXPECT_TRUE(toolbar->GetToolState(ID_ToolPencil));
    EXPECT_EQ(edit::Tool::Pencil, frame->GetCanvas()->GetMode());

    // A change enables Undo at once.
    frame->AddUndoPoint();
    // No refresh is forced between the undo point and this check, so AddUndoPoint has to bring
    // about the new state itself. Redo stays disabled because nothing has been undone.
    EXPECT_TRUE(toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(toolbar->GetToolEnabled(wxID_REDO));
}

TEST_F(MainWindow, ToolCommandsSetTheCanvasMode) {
    for (const CommandValue<edit::Tool>& row : kToolCommands) {
        const int id = row.id;
        wxCommandEvent click(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(ToolOfCommand(id), frame->GetCanvas()->GetMode());
        EXPECT_TRUE(frame->GetToolBar()->GetToolState(id));
    }
}

TEST_F(MainWindow, MenusHoldTheirItemsInOrder) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(5u, bar->GetMenuCount());  // the View menu stands before Help
    EXPECT_EQ("&File", bar->GetMenuLabel(0));
    EXPECT_EQ("&View", bar->GetMenuLabel(3));
    EXPECT_EQ("&Help", bar->GetMenuLabel(4));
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
    EXPECT_EQ(15u, frame->GetToolBar()->GetToolsCount() - 3);  // fifteen tools and three separators
    EXPECT_EQ("Allows you to change a mass of tiles instantly.", frame->GetToolBar()->GetToolLongHelp(ID_ToolBucket));
}

// Window fitting. The virtual screen is 1280 x 1024.
TEST_F(MainWindow, A30By20MapShowsWhole) {
    const wxSize view = frame->GetCanvas()->GetClientSize();
    // 30 x 16 = 480 and 20 x 16 = 320, which fits the screen, so neither scrollbar is needed.
    EXPECT_EQ(wxSize(480, 320), view);
    EXPECT_FALSE(frame->GetCanvas()->HasScrollbar(wxHORIZONTAL));
    EXPECT_FALSE(frame->GetCanvas()->HasScrollbar(wxVERTICAL));
    const wxSize notebook = frame->GetNotebook()->GetSize();
    // The taller of the two neighbours decides the height: the notebook with 10 pixels added, or
    // the 320-pixel view with the same 10.
    EXPECT_EQ(std::max(notebook.y + 10, 330), frame->GetClientSize().y);
    // Across the window the sum is 4 pixels, the view, 10 pixels, the notebook and 5 more at the
    // right edge. The notebook therefore starts at 494.
    EXPECT_EQ(4 + 480 + 10, frame->GetNotebook()->GetPosition().x);
    EXPECT_EQ(4 + 480 + 10 + notebook.x + 5, frame->GetClientSize().x);
}

TEST_F(MainWindow, AWideMapScrollsSideways) {
    // 300 cells take 4800 pixels, far more than the 1280 of the screen, while 10 rows take only
    // 160.
    frame->GetDocument().Replace(Map(300, 10));
    frame->UpdateFrameSize();
    Pump();
    const wxSize view = frame->GetCanvas()->GetClientSize();
    EXPECT_LT(view.x, 16 * 300);
    // The narrowed view is cut to whole cells, so no partial column shows at its edge when it is
    // scrolled to the start.
    EXPECT_EQ(0, view.x % 16);
    EXPECT_EQ(160, view.y);
    // The virtual size stays that of the whole map however small the view becomes; scrolling
    // ranges over it.
    EXPECT_EQ(wxSize(16 * 300, 160), frame->GetCanvas()->GetVirtualSize());
    int ppuX = 0, ppuY = 0;
    frame->GetCanvas()->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    // One scroll unit is one pixel, so horizontal scroll positions can be used as pixel positions
    // without conversion.
    EXPECT_EQ(1, ppuX);
    const wxSize notebook = frame->GetNotebook()->GetSize();
    EXPECT_EQ(4 + view.x + 10, frame->GetNotebook()->GetPosition().x) << "the notebook stays beside the view";
    // The 18 pixels are added for the horizontal scrollbar, which takes its room below the view so
    // that all 160 pixels of the map stay visible. A map without scrollbars has no such term.
    EXPECT_EQ(std::max(notebook.y + 10, 160 + 18 + 10), frame->GetClientSize().y);
}

TEST_F(MainWindow, AOneCellMapIsAsWideAsTheToolbar) {
    frame->GetDocument().Replace(Map(1, 1));
    frame->UpdateFrameSize();
    Pump();
    EXPECT_EQ(wxSize(16, 16), frame->GetCanvas()->GetClientSize());
    const int best = frame->GetToolBar()->GetBestSize().x;
    const wxSize notebook = frame->GetNotebook()->GetSize();
    // The premise of the test: the toolbar must be wider than the view, the notebook and the gaps
    // together. If it were not, the contents would set the width and the checks below would test
    // another case.
    ASSERT_GT(best, 4 + 16 + 10 + notebook.x);
    EXPECT_EQ(best + 5, frame->GetClientSize().x);
    // The notebook's right edge is moved out to the toolbar's width, leaving the same 5 pixels
    // beside it as in a larger window.
    EXPECT_EQ(best, frame->GetNotebook()->GetPosition().x + notebook.x);
}

TEST_F(MainWindow, AFittedWindowLiesInsideTheWorkArea) {
    // The work area can be smaller than the screen and need not begin at 0, so the starting
    // positions below are offsets from its corner.
    const wxRect area = wxGetClientDisplayRect();
    struct Case {
        int mapWidth, mapHeight;
        wxPoint at;  // where the window stood before
        bool stays;  // whether it may stay there
    };
    const Case cases[] = {
        {2000, 2000, {area.x + 300, area.y + 400}, false},  // larger than the screen both ways
        {300, 10, {area.x + 500, area.y + 40}, false},      // as wide as the screen
        {30, 20, {area.x + 100, area.y + 100}, true},       // room to spare
    };
    for (const Case& c : cases) {
        // The window must actually stand at the starting point before it is resized, so the move
        // is pumped through first. Each case then starts from its own place, not from where the
        // previous one ended.
        frame->Move(c.at);
        Pump();
        frame->GetDocument().Replace(Map(c.mapWidth, c.mapHeight));
        frame->UpdateFrameSize();
        Pump();
        // The outer rectangle includes the title bar and borders, which have to fit into the work
        // area as well as the contents.
        const wxRect outer = frame->GetScreenRect();
        EXPECT_TRUE(area.Contains(outer)) << c.mapWidth << " x " << c.mapHeight << ": " << outer.x << "," << outer.y
                                          << " " << outer.width << "x" << outer.height;
        // Where there is room, fitting must change only the size. Without this check, a window
        // moved to the corner every time would pass too.
        if (c.stays) {
            EXPECT_EQ(c.at, outer.GetPosition());
        }
    }
}

TEST_F(MainWindow, NewResetStartsAFreshMapFromThePreferences) {
    // Name, modified flag, history and tool are all moved away from their starting values first,
    // so that each check after the reset can fail.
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
    // The author is stored as one byte here, E9, and turned back into a Unicode character for the
    // status bar checked at the end.
    EXPECT_EQ("Jos\xE9", frame->GetDocument().GetMap().GetAuthor()) << "map texts are single bytes";
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_FALSE(frame->GetDocument().GetHistory().CanUndo());
    // A fresh map belongs to no file; the name of an earlier one must not remain as the place to
    // save to.
    EXPECT_FALSE(frame->GetFileName().IsOk());
    EXPECT_EQ(edit::Tool::Pencil, frame->GetCanvas()->GetMode());
    EXPECT_EQ(wxSize(16 * 12, 16 * 7), frame->GetCanvas()->GetClientSize());
    EXPECT_EQ(wxString::FromUTF8("[untitled] (by Jos\xC3\xA9)"), frame->GetStatusBar()->GetStatusText(0));
}

namespace {

// Answers the unsaved-changes question, checking its text and buttons.
class AnswerSaveQuestion : public wxExpectModal<wxMessageDialog> {
public:
    // The answer is kept in a member as well, because OnInvoked has to return the button that ends
    // the dialog.
    explicit AnswerSaveQuestion(int answer) : wxExpectModal<wxMessageDialog>(answer), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ("The map has been modified. Would you like to save the changes?", dialog->GetMessage());
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        // The style is a set of bits, so only the Cancel bit is tested. Without that button the
        // user could not back out of closing.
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
    // A closed top-level window is not deleted at once but put on this list until idle time.
    // Membership therefore tells whether the close went through, while the pointer is still valid.
    EXPECT_FALSE(wxPendingDelete.Member(frame)) << "Cancel keeps the window";
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());

    // The modified flag is still set after the cancelled attempt, so the second close asks again.
    wxTEST_DIALOG(frame->Close(), AnswerSaveQuestion(wxID_NO));
    EXPECT_TRUE(wxPendingDelete.Member(frame)) << "No discards the changes";
    // Lets the pending deletion happen. The pointer dangles from then on, which is why it is
    // cleared straight afterwards.
    Pump();
    frame = nullptr;
}

TEST_F(MainWindow, ClosingAnUnchangedMapAsksNothing) {
    frame->Close();  // a question here would fail the test: no dialog is expected
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    Pump();
    frame = nullptr;
}

// The whole command table as the user meets it: every menu item in order
// with its label and help text, every toolbar tool with its labels and kind.
namespace {

// Writes each item as its id, label and help, with the label's mnemonic and keys kept. A submenu's
// items follow their parent two spaces deeper, so "  1 &Fill" is followed by "    2 &Sea". The
// lines then show both order and nesting.
std::vector<std::string> MenuLines(wxMenu* menu, const std::string& prefix) {
    std::vector<std::string> lines;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            lines.push_back(prefix + "-");
            continue;
        }
        lines.push_back(prefix + std::to_string(item->GetId()) + " " + item->GetItemLabel().ToStdString() + " | " +
                        item->GetHelp().ToStdString());
        // The entries of Open Recent are the user's maps, not commands.
        if (item->IsSubMenu() && item->GetId() != ID_FileOpenRecent) {
            for (const std::string& line : MenuLines(item->GetSubMenu(), prefix + "  ")) lines.push_back(line);
        }
    }
    return lines;
}

// Every item of the menu bar, submenus included (the entries of Open Recent
// are the user's maps, not commands).
void MenuItems(wxMenu* menu, std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        items.push_back(item);
        // The submenu's own entry is already in the list by now, so parents come before their
        // children and their ids are checked for duplicates too.
        if (item->IsSubMenu() && item->GetId() != ID_FileOpenRecent) MenuItems(item->GetSubMenu(), items);
    }
}

}  // namespace

TEST_F(MainWindow, EveryCommandIsReachableOnceWithItsOwnKeys) {
    wxMenuBar* bar = frame->GetMenuBar();
    std::vector<wxMenuItem*> items;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) MenuItems(bar->GetMenu(i), items);

    // Both sets span all the menus together, because an id or a key combination used in two
    // different menus would clash just as within one.
    std::set<int> ids;
    std::set<std::string> accelerators;
    for (wxMenuItem* item : items) {
        // Inserting into a set reports false when the value is already there, which reveals a
        // duplicate.
        EXPECT_TRUE(ids.insert(item->GetId()).second) << "id " << item->GetId() << " twice";
        const std::string label = item->GetItemLabel().ToStdString();
        // Keys follow a tab in the label: "&New\tCtrl+N" yields "Ctrl+N". A label without a tab
        // has no keys and is left out of the comparison.
        const std::size_t tab = label.find('\t');
        if (tab == std::string::npos) continue;
        const std::string keys = label.substr(tab + 1);
        // Catches a label that ends in its tab, promising keys but naming none.
        EXPECT_FALSE(keys.empty()) << label;
        EXPECT_TRUE(accelerators.insert(keys).second) << keys << " twice, again at " << label;
    }
    // The opposite direction: the loop above looks at the items that exist, these two at the
    // commands that ought to have an item or a tool.
    for (int id : FrameMain::MenuCommands())
        EXPECT_NE(nullptr, bar->FindItem(id)) << "command " << id << " has no menu item";
    for (int id : FrameMain::ToolCommands())
        EXPECT_NE(nullptr, frame->GetToolBar()->FindById(id)) << "command " << id << " has no tool";
}

// Alt and a menu's letter, then an item's letter, choose one command: no two
// items of one menu, and no two menus of the bar, share a letter. The
// toolkit takes the first marked letter of a label; Cut's label marks both
// its C and its t, as it always has, so its C is Copy's too and only that
// pair is let through.
TEST_F(MainWindow, EveryMenuGivesEachItemItsOwnLetter) {
    auto letter = [](const wxString& label) {
        const std::string text = label.BeforeFirst('\t').ToStdString();
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') continue;
            if (text[i + 1] != '&') return wxString(text.substr(i + 1, 1)).Lower();
            ++i;  // "&&" is a plain ampersand
        }
        return wxString();
    };
    const std::set<std::set<std::string>> shared = {{"&Cu&t", "&Copy"}};
    std::vector<std::vector<wxString>> menus(1);
    std::vector<wxMenu*> open;
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        menus[0].push_back(bar->GetMenuLabel(i));
        open.push_back(bar->GetMenu(i));
    }
    while (!open.empty()) {
        wxMenu* menu = open.back();
        open.pop_back();
        menus.emplace_back();
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            menus.back().push_back(item->GetItemLabel());
            if (item->IsSubMenu() && item->GetId() != ID_FileOpenRecent) open.push_back(item->GetSubMenu());
        }
    }
    for (const std::vector<wxString>& labels : menus) {
        std::map<wxString, std::set<std::string>> byLetter;
        for (const wxString& label : labels) {
            const wxString key = letter(label);
            EXPECT_FALSE(key.empty()) << label << " has no letter";
            byLetter[key].insert(label.BeforeFirst('\t').ToStdString());
        }
        for (const auto& [key, owners] : byLetter) {
            if (owners.size() > 1 && !shared.count(owners)) {
                std::string names;
                for (const std::string& owner : owners) names += " " + owner;
                ADD_FAILURE() << "letter " << key << " is shared by" << names;
            }
        }
    }
}

TEST_F(MainWindow, MenusAndToolbarFollowTheCommandTable) {
    wxMenuBar* bar = frame->GetMenuBar();
    std::vector<std::string> menus;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        menus.push_back(bar->GetMenuLabel(i).ToStdString());
        for (const std::string& line : MenuLines(bar->GetMenu(i), "  ")) menus.push_back(line);
    }
    const std::vector<std::string> expected = {
        "&File",
        "  5002 &New\tCtrl+N | Create a new map.",
        "  -",
        "  5000 &Open...\tCtrl+O | Open a saved map.",
        "  200 Open &Recent | Open one of the maps opened or saved lately.",
        "  5003 &Save\tCtrl+S | Save the current map.",
        "  5004 Save &As... | Save the current map with a new file name.",
        "  0 S&creenshot\tF12 | Save a screenshot of the current map.",
        "  260 &Export...\tCtrl+Shift+E | Write the map in another format or as a picture, keeping the map's own "
        "file.",
        "  -",
        "  5022 &Preferences... | Choose the editor preferences such as background music volume and default map "
        "size.",
        "  300 &Keyboard Shortcuts... | Choose the keys of the commands and the tools.",
        "  -",
        "  5006 E&xit\tAlt+F4 | Close the map editor.",
        "&Map",
        "  1 &Fill | ",
        "    2 &Sea | Fill the whole map with sea tiles.",
        "    3 &Plains | Fill the whole map with plain tiles.",
        "    4 &Woods | Fill the whole map with wood tiles.",
        "    5 &Mountains | Fill the whole map with mountain tiles.",
        "    6 &Roads | Fill the whole map with road tiles.",
        "  283 S&wap Armies... | Exchange two armies' buildings and units, in the selection or on the whole map.",
        "  -",
        "  7 &Information...\tCtrl+I | View and edit map information, such as name and description.",
        "  8 &Settings...\tF10 | View and edit map settings, such as tileset and size.",
        "  -",
        "  9 S&tatus...\tF8 | View the map status, such as number of buildings and units.",
        "  215 &Balance... | See which army reaches which neutral property first on foot, and whether the map is fair.",
        "&Edit",
        "  5007 &Undo\tCtrl+Z | Undo the latest action.",
        "  5008 &Redo\tCtrl+Y | Redo the latest undone action.",
        "  -",
        "  5031 &Cu&t\tCtrl+X | Cut the selected map area to the clipboard. The empty area will be filled with the "
        "currently selected tile.",
        "  5032 &Copy\tCtrl+C | Copy the selected map area to the clipboard.",
        "  5033 &Paste\tCtrl+V | Paste the map area from the clipboard to the current map.",
        "  10 Paste T&errain | Paste only the terrain from the clipboard to the current map.",
        "  11 Paste Un&its | Paste only the units from the clipboard to the current map.",
        "  -",
        "  5037 Select &All\tCtrl+A | Select the entire map.",
        "  12 Cancel &Selection\tEsc | Cancel the current selection.",
        "  13 Re&move Selection\tDelete | Remove the current selection.",
        "  -",
        "  14 Flip &Horizontally | Flip the selected area horizontally.",
        "  15 Flip &Vertically | Flip the selected area vertically.",
        "  16 R&otate 90. Clockwise | Rotate the selected area 90 degrees clockwise.",
        "  17 Rotate 90. Cou&nter-clockwise | Rotate the selected area 90 degrees counter-clockwise.",
        "  -",
        "  18 &Delete Units | Delete all units from the selected map area.",
        "  19 De&lete All Units | Delete all units from the map.",
        "  282 &Fill Selection | Fill every cell of the selection with the current tile.",
        "  281 Replace &Tiles...\tCtrl+H | Replace every tile of one kind by another, in the selection or on the whole "
        "map.",
        "  -",
        "  202 S&ymmetry | Choose how the map is drawn again at its mirror images, for a fair map.",
        "    203 &None | Place tiles only where you draw.",
        "    204 &Left and Right | Draw on both halves at once, mirrored left and right, with the armies swapped.",
        "    205 &Top and Bottom | Draw on both halves at once, mirrored top and bottom, with the armies swapped.",
        "    206 &Point (half turn) | Draw on both halves at once, turned half way round the centre, with the armies "
        "swapped.",
        "    207 &Four Ways | Draw on all four quarters at once, mirrored both ways, each quarter with its own army.",
        "&View",
        "  201 &Overview | Show or hide a miniature of the whole map.",
        "  241 Undo &History | Show or hide the list of the steps that can be undone and redone.",
        "  213 &Problems | Show or hide the list of the map's problems; a double click shows where one lies.",
        "  -",
        "  208 Zoom &In\tCtrl++ | Show the map larger.",
        "  209 Zoom Ou&t\tCtrl+- | Show the map smaller, more of it at once.",
        "  210 &Actual Size\tCtrl+0 | Show the map at its own size, 16 pixels to a cell.",
        "  240 Zoom to &Fit\tCtrl+/ | Show the whole map as large as the view allows.",
        "  -",
        "  211 Show &Grid\tCtrl+G | Show or hide a line between the cells.",
        "  212 Show &Units\tCtrl+U | Show or hide the units, to see the terrain under the armies. Drawing a unit shows "
        "them again.",
        "  214 Show Te&rritory\tCtrl+T | Show or hide which army reaches each cell first on foot: tinted in its "
        "colour, "
        "hatched where armies tie.",
        "&Help",
        "  301 &Find a Command...\tCtrl+Shift+P | Find a command by typing part of its name, and run it.",
        "  242 &Keys and Mouse | List what the keys and the mouse do on the map.",
        "  5014 &About...\tF1 | Show information about the map editor.",
    };
    EXPECT_EQ(expected, menus);

    wxToolBar* toolbar = frame->GetToolBar();
    std::vector<std::string> tools;
    for (size_t i = 0; i < toolbar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator()) {
            tools.push_back("-");
            continue;
        }
        tools.push_back(std::to_string(tool->GetId()) + " " + tool->GetLabel().ToStdString() + " | " +
                        tool->GetShortHelp().ToStdString() + " | " + tool->GetLongHelp().ToStdString() +
                        (tool->GetKind() == wxITEM_RADIO ? " | radio" : ""));
    }
    const std::string cut =
        "Cut the selected map area to the clipboard. The empty area will be filled with the currently selected tile.";
    const std::vector<std::string> expectedTools = {
        "5002 New | New | Create a new map.",
        "5000 Open... | Open... | Open a saved map.",
        "5003 Save | Save | Save the current map.",
        "-",
        "5031 Cut | Cut | " + cut,
        "5032 Copy | Copy | Copy the selected map area to the clipboard.",
        "5033 Paste | Paste | Paste the map area from the clipboard to the current map.",
        "-",
        "5007 Undo | Undo | Undo the latest action.",
        "5008 Redo | Redo | Redo the latest undone action.",
        "-",
        "21 Pencil | Pencil | Allows you to draw tiles individually while holding down the mouse button. | radio",
        "22 Line | Line | Allows you to draw lines. | radio",
        "23 Square | Square | Allows you to draw square and rectangle outlines. | radio",
        "24 Filled Square | Filled Square | Allows you to draw filled squares and rectangles. | radio",
        "25 Paint Bucket | Paint Bucket | Allows you to change a mass of tiles instantly. | radio",
        "26 Selection Tool | Selection Tool | Allows you to select a part of the map to cut, copy and move. | radio",
        "280 Magic Wand | Magic Wand | Selects the connected cells of the clicked tile; with Ctrl every such cell of "
        "the map, with Shift added to the selection. | radio",
    };
    EXPECT_EQ(expectedTools, tools);
}
