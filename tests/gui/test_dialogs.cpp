// The map settings, status, information and preferences dialogs under the
// real toolkit, alone and through the main window's commands. Every dialog
// and message box is answered by the modal dialog test hook; preferences are
// written into a temporary working directory.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "ReadableDialog.h"
#include "StatusCount.h"
#include "TempDir.h"
#include "canvas/DrawPanel.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPreferences.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/DialogStatus.h"
#include "edit/StatusReport.h"
#include "model/TileCodes.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

// Runs `code` and fails if it shows any dialog.
#define EXPECT_NO_DIALOG(code)         \
    {                                  \
        DialogHook hook;               \
        code;                          \
        hook.CheckUnmetExpectations(); \
    }

// A large-map warning: OK and Cancel, the information icon for levels 1 and
// 2 and the error icon for level 3. Level 0 is the warning that no map file
// can hold the size, with the warning icon.
class Warning : public wxExpectModalBase<wxMessageDialog, Warning> {
public:
    // A level from 1 to 3 picks the text at index level - 1, so a level above 3 would read past
    // the table. The answer is the id of the button the simulated user presses, and it becomes the
    // result the editor sees from the message box.
    Warning(int level, int answer) : m_level(level), m_answer(answer) {}

protected:
    // Runs in place of the modal loop while the editor waits in its call to show the box. The
    // checks use EXPECT because an ASSERT needs a function without a result, and the answer must
    // be returned even after a failed check, or the code under test could not go on.
    int OnInvoked(wxMessageDialog* dialog) const override {
        static const char* const kTexts[] = {
            "The selected values for width and height may cause slowness and excessive memory usage.",
            "The selected values for width and height will cause slowness and excessive memory usage, and should "
            "not be used in old computers.",
            "The selected values for width and height WILL cause slowness and excessive memory usage, and must not "
            "be used in old computers.\nThe program may crash and display slow reactions.\n\nPlease make sure you "
            "know what you are doing before continuing.",
        };
        // Level 0 has to branch off before the table is used: it has no entry there, and its index
        // would be -1.
        if (m_level == 0) {
            EXPECT_EQ(
                "A map wider or higher than 255 cells cannot be saved in any map format. Only screenshots and "
                "recovery copies can keep it.",
                dialog->GetMessage());
        } else {
            EXPECT_EQ(kTexts[m_level - 1], dialog->GetMessage());
        }
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        const long style = dialog->GetMessageDialogStyle();
        // The mask includes the Yes and No flags, so a box that offers those instead of OK and
        // Cancel, or next to them, fails here. Other style bits, such as centring, are left out of
        // the comparison.
        EXPECT_EQ(wxOK | wxCANCEL, style & (wxOK | wxCANCEL | wxYES_NO));
        const long icon = m_level == 0 ? wxICON_WARNING : m_level == 3 ? wxICON_ERROR : wxICON_INFORMATION;
        EXPECT_EQ(icon, style & wxICON_MASK);
        return m_answer;
    }
    // Names the level, so that when several warnings are expected in one go a failure tells which
    // of them it is about.
    wxString GetDefaultDescription() const override { return wxString::Format("large-map warning %d", m_level); }

private:
    int m_level;
    int m_answer;
};

// Clicks a button of `dialog` as the user would.
void Click(wxDialog* dialog, int id) {
    // The button is looked up by id among the dialog's descendants. A missing button ends this
    // helper but not the calling test, which then fails again at its check of the return code or
    // of the expected message boxes.
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(nullptr, button) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    // The event is built by hand, so it needs its source set as a real click would have it. It
    // enters at the button and, being a command event, travels up to the dialog's handler. Neither
    // a visible dialog nor a mouse is needed, which lets tests click dialogs that were never
    // shown.
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// How a dialog ended after a click: its result, or Cancel (the user gives
// up) when it is still open.
int Ended(wxDialog* dialog) {
    // Zero can stand for a dialog still open because wxID_OK and wxID_CANCEL are both nonzero. If
    // a size warning is refused during the click, the code stays 0 and Cancel is reported, so the
    // command that opened the dialog sees it as given up.
    const int code = dialog->GetReturnCode();
    return code == 0 ? wxID_CANCEL : code;
}

// Clicks `id` and reports how the dialog ended.
template <class T>
Expect<T> Press(int id, std::function<void(T*)> before = nullptr) {
    // Both values are captured by copy, since the lambda runs after this function has returned.
    // The preparation comes before the click because the OK handler reads the controls at that
    // moment. Message boxes raised by the click appear while this lambda is still running, so they
    // are listed after it in the same wxTEST_DIALOG.
    return Expect<T>([id, before](T* dialog) {
        if (before) before(dialog);
        Click(dialog, id);
        return Ended(dialog);
    });
}

// A control and where the fixed layout puts it (a width or height of -1:
// its natural size).
struct FixedPlace {
    // The window belongs to its dialog, so a list of places must not be used after that dialog is
    // destroyed.
    wxWindow* window;
    wxRect fixed;
};

// The toolkit's controls need more room than the fixed layouts give them:
// each control is at least as large as its fixed rectangle and as the
// toolkit needs it (a button's width excepted: the fixed widths hold the
// labels), never left of or above its fixed place; controls keep their
// order down the dialog and along each row; the client area is at least
// the fixed one.
void ExpectGrownFrom(wxDialog* dialog, const wxSize& client, const std::vector<FixedPlace>& places) {
    const wxString title = dialog->GetTitle();
    EXPECT_GE(dialog->GetClientSize().x, client.x) << title;
    EXPECT_GE(dialog->GetClientSize().y, client.y) << title;
    for (const FixedPlace& p : places) {
        // The fixed values are lower bounds. With a width or height of -1 the comparison with the
        // fixed size holds for any control, and the comparison with the best size is what counts.
        const wxRect r = p.window->GetRect();
        const wxSize best = p.window->GetBestSize();
        const std::string what = (title + ": " + p.window->GetLabel()).ToStdString();
        EXPECT_GE(r.x, p.fixed.x) << what;
        EXPECT_GE(r.y, p.fixed.y) << what;
        EXPECT_GE(r.width, p.fixed.width) << what;
        EXPECT_GE(r.height, p.fixed.height) << what;
        EXPECT_GE(r.height, best.y) << what;
        if (!wxDynamicCast(p.window, wxButton)) {
            EXPECT_GE(r.width, best.x) << what;
        }
    }
    // Each ordered pair is visited, so one condition for above and one for left cover both
    // directions. A control paired with itself meets neither, as a positive size never ends at or
    // before its own start.
    for (const FixedPlace& a : places) {
        for (const FixedPlace& b : places) {
            const wxRect fa = a.fixed, fb = b.fixed, ra = a.window->GetRect(), rb = b.window->GetRect();
            const std::string what = (title + ": " + a.window->GetLabel() + " / " + b.window->GetLabel()).ToStdString();
            // Only a known height tells where the fixed rectangle ends. In the settings dialog the
            // width field starts at 7 and is 25 high, so it ends at 32, where the height field
            // begins: the first must then stay above the second, however much both have grown.
            if (fa.height > 0 && fa.y + fa.height <= fb.y) {
                EXPECT_LE(ra.GetBottom(), rb.y) << what << " stays above";
            }
            // Two controls share a row when their fixed vertical ranges overlap; an unknown height
            // counts as one pixel. OK at 30 with width 70 ends at 100 and Cancel starts at 110 on
            // the same row, so OK must stay to its left. Controls with an unknown width are not
            // held to this as the left one.
            const bool sameRow = fa.y < fb.y + std::max(fb.height, 1) && fb.y < fa.y + std::max(fa.height, 1);
            if (sameRow && fa.width > 0 && fa.x + fa.width <= fb.x) {
                EXPECT_LE(ra.GetRight(), rb.x) << what << " stays left";
            }
        }
    }
}

// Each test gets a main window and an empty temporary directory of its own. The preferences live
// in global variables and in an ini file looked up in the working directory, so both have to be
// put back between tests.
class Dialogs : public FrameTest {
protected:
    void SetUp() override {
        // The working directory is changed before the window is created, so that nothing the
        // window does at its start reads or writes an ini file elsewhere.
        m_work.emplace(m_dir);
        FrameTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes while the temporary directory is still current,
        // then the directory is left. The globals are reset last, because later tests, such as the
        // one that compares the whole written file, count on the default width and height without
        // setting them.
        FrameTest::TearDown();
        m_work.reset();
        ResetPreferences();
    }

    std::string IniPath() const { return m_dir + "/BDSMapEditor.ini"; }
    // Replaces the file. Binary mode keeps the line ends as given, which matters to the tests that
    // compare the file byte for byte, and the temporary stream is closed at the end of the
    // statement, so the text is on disk before a dialog reads it.
    void WriteIni(const std::string& text) { std::ofstream(IniPath(), std::ios::binary) << text; }

    // A dialog created on its own; destroyed after the test if it is still open.
    template <class T>
    T* Keep(T* dialog) {
        // The list does not own the dialog in the C++ sense; it lets CloseOpen find it. The dialog
        // also holds the address of the test's map, so a test with a local map must call CloseOpen
        // before that map goes out of scope, inside the loop body where there is one.
        m_open.push_back(dialog);
        return dialog;
    }
    void CloseOpen() {
        for (wxWindow* w : m_open)
            if (wxWindow::FindWindowById(w->GetId()) == w && !w->IsBeingDeleted()) w->Destroy();
        m_open.clear();
        // Destroying a top-level window only queues it for deletion. Pumping events gives the
        // toolkit the turn in which it deletes the dialog.
        Pump();
    }

    // The order of these members matters: m_dir is initialised from m_temp, and members are
    // destroyed in reverse, so the directory object goes after the scope that made it current.
    TempDir m_temp{"bdsdialogs"};
    std::string m_dir = m_temp.Str();
    // Optional, because the directory has to be entered and left at fixed points around the life
    // of the main window and not with the fixture object.
    std::optional<ScopedWorkingDirectory> m_work;
    std::vector<wxWindow*> m_open;
};

// ---------------------------------------------------------------------------
// Map settings

TEST_F(Dialogs, SettingsShowTheMapAndLayOutTheControls) {
    Map map(45, 33);
    map.SetTileset(4);
    DialogSettings* d = Keep(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
    EXPECT_EQ("Map Settings", d->GetTitle());
    EXPECT_EQ(45, d->m_width->GetValue());
    EXPECT_EQ(33, d->m_height->GetValue());
    EXPECT_EQ(1, d->m_width->GetMin());
    EXPECT_EQ(10000, d->m_height->GetMax());
    const char* const labels[] = {"Normal", "Snow", "Desert", "Wasteland", "BD1", "BD2"};
    const wxPoint positions[] = {{30, 100}, {110, 100}, {30, 120}, {110, 120}, {30, 140}, {110, 140}};
    std::vector<FixedPlace> places = {{d->m_width, {70, 7, 60, 25}},
                                      {d->m_height, {70, 32, 60, 25}},
                                      {d->m_ok, {30, 175, 70, 25}},
                                      {d->m_cancel, {110, 175, 90, 25}}};
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(labels[t], d->m_tileset[t]->GetLabel());
        // Only the position and the height of 20 are fixed for these buttons; the width of -1
        // leaves it to the best size, as the labels differ in length.
        places.push_back({d->m_tileset[t], wxRect(positions[t], wxSize(-1, 20))});
        EXPECT_EQ(t == 4, d->m_tileset[t]->GetValue()) << "a BD1 map opens with BD1 selected";
    }
    ExpectGrownFrom(d, wxSize(210, 210), places);
    // The tileset buttons stay in two columns of three rows.
    for (int t = 2; t < 6; ++t) EXPECT_EQ(d->m_tileset[t - 2]->GetPosition().x, d->m_tileset[t]->GetPosition().x);
    for (int t = 0; t < 6; t += 2) EXPECT_EQ(d->m_tileset[t]->GetPosition().y, d->m_tileset[t + 1]->GetPosition().y);
    EXPECT_EQ(d->m_ok, d->GetDefaultItem());
    EXPECT_EQ(wxID_CANCEL, d->m_cancel->GetId());
    // The layout is checked for readability after showing the dialog and handling events, when the
    // toolkit has given the controls their final sizes.
    d->Show();
    Pump();
    ExpectReadable(d);
    CloseOpen();
}

TEST_F(Dialogs, SettingsWarnAboutLargeSizes) {
    struct Case {
        int width, height;
        // The levels expected, in the order asked. Level 0 depends on a side over 255, the others
        // on the number of cells: 99 x 101 is 9999 and asks nothing, 100 x 100 is 10000 and gives
        // level 1, 500 x 500 is 250000 and adds level 2, 1000 x 1000 adds level 3. A map of 256 x
        // 1 has few cells and gets level 0 alone.
        std::vector<int> warnings;
    };
    // clang-format off
    const Case cases[] = {{99, 101, {}}, {100, 100, {1}}, {255, 39, {}}, {255, 255, {1}}, {256, 1, {0}},
                          {1, 256, {0}}, {300, 300, {0, 1}}, {500, 500, {0, 1, 2}}, {1000, 1000, {0, 1, 2, 3}}};
    // clang-format on
    for (const Case& c : cases) {
        Map map(30, 20);
        map.SetDirty(false);
        DialogSettings* d = Keep(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
        d->m_width->SetValue(c.width);
        d->m_height->SetValue(c.height);
        const std::vector<int>& w = c.warnings;
        // The macro takes its expectations as separate arguments, so their number is fixed when
        // compiling and each length needs its own branch. The last branch reads four entries, so a
        // longer list would need a new one.
        switch (w.size()) {
            case 0: EXPECT_NO_DIALOG(Click(d, wxID_OK)); break;
            case 1: wxTEST_DIALOG(Click(d, wxID_OK), Warning(w[0], wxID_OK)); break;
            case 2: wxTEST_DIALOG(Click(d, wxID_OK), Warning(w[0], wxID_OK), Warning(w[1], wxID_OK)); break;
            case 3:
                wxTEST_DIALOG(Click(d, wxID_OK), Warning(w[0], wxID_OK), Warning(w[1], wxID_OK),
                              Warning(w[2], wxID_OK));
                break;
            default:
                wxTEST_DIALOG(Click(d, wxID_OK), Warning(w[0], wxID_OK), Warning(w[1], wxID_OK), Warning(w[2], wxID_OK),
                              Warning(w[3], wxID_OK));
        }
        EXPECT_EQ(wxID_OK, d->GetReturnCode()) << c.width << " x " << c.height;
        EXPECT_EQ(c.width, map.GetWidth());
        EXPECT_EQ(c.height, map.GetHeight());
        CloseOpen();
    }
}

TEST_F(Dialogs, SettingsRefusedWarningKeepsTheDialogOpenAndTheMapUnchanged) {
    Map map(30, 20);
    map.SetDirty(false);
    DialogSettings* d = Keep(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
    d->m_width->SetValue(1000);
    d->m_height->SetValue(1000);
    // This size would ask four questions. The refusal of the third must end the series: a fourth
    // box would meet no expectation and fail the test.
    wxTEST_DIALOG(Click(d, wxID_OK), Warning(0, wxID_OK), Warning(1, wxID_OK), Warning(2, wxID_CANCEL));
    EXPECT_EQ(0, d->GetReturnCode()) << "still open";
    // Refusing the size no map file can hold asks nothing more.
    wxTEST_DIALOG(Click(d, wxID_OK), Warning(0, wxID_CANCEL));
    EXPECT_EQ(0, d->GetReturnCode()) << "still open";
    EXPECT_FALSE(d->IsBeingDeleted());
    EXPECT_EQ(30, map.GetWidth());
    EXPECT_FALSE(map.IsDirty());
    EXPECT_EQ(1000, d->m_width->GetValue()) << "the user's values stay";

    // The user makes it smaller and tries again.
    d->m_height->SetValue(9);
    // 1000 x 9 is 9000 cells, below the first limit of 10000, so only the warning about the side
    // over 255 is left. This second attempt also shows that the refusals left the dialog usable.
    wxTEST_DIALOG(Click(d, wxID_OK), Warning(0, wxID_OK));
    EXPECT_EQ(wxID_OK, d->GetReturnCode());
    EXPECT_EQ(1000, map.GetWidth());
    EXPECT_EQ(9, map.GetHeight());
    CloseOpen();
}

TEST_F(Dialogs, SettingsCancelLeavesTheMap) {
    Map map(30, 20);
    map.SetDirty(false);
    DialogSettings* d = Keep(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
    d->m_width->SetValue(50);
    // Both a size and a tileset are changed before Cancel, so the checks below would notice either
    // of them reaching the map.
    d->m_tileset[2]->SetValue(true);
    EXPECT_NO_DIALOG(Click(d, wxID_CANCEL));
    EXPECT_EQ(wxID_CANCEL, d->GetReturnCode());
    EXPECT_EQ(30, map.GetWidth());
    EXPECT_EQ(0, map.GetTileset());
    EXPECT_FALSE(map.IsDirty());
    CloseOpen();
}

TEST_F(Dialogs, SettingsTilesetOutsideTheButtonsIsKeptUnlessTheUserPicksOne) {
    for (int stored : {-3, 6, 77}) {
        for (int picked : {-1, 0, 3}) {  // -1: the user picks nothing
            Map map(30, 20);
            map.SetTileset(stored);
            DialogSettings* d = Keep(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition));
            // An id without a button must still leave the group with one button selected, not
            // none.
            int selected = 0;
            for (int t = 0; t < 6; ++t) selected += d->m_tileset[t]->GetValue() ? 1 : 0;
            EXPECT_EQ(1, selected);
            if (picked >= 0) d->m_tileset[picked]->SetValue(true);
            EXPECT_NO_DIALOG(Click(d, wxID_OK));
            // Picking the button shown at the start is not told apart from
            // picking nothing.
            const int want = picked > 0 ? picked : stored;
            // With 77 stored, picking nothing or button 0 keeps 77, while picking button 3 stores
            // 3. The dialog can thus be confirmed without silently turning an unusual id into 0.
            EXPECT_EQ(want, map.GetTileset()) << "stored " << stored << " picked " << picked;
            CloseOpen();
        }
    }
}

TEST_F(Dialogs, SettingsCommandTakesTheCopyOverWithAnUndoPoint) {
    // Clearing the flag and noting the count first makes both later checks speak about this
    // command alone, whatever the fixture did to the document before.
    frame->GetDocument().SetModified(false);
    const std::size_t undo = frame->GetDocument().GetHistory().UndoCount();
    wxTEST_DIALOG(Command(ID_MapSettings), Press<DialogSettings>(wxID_OK, [](DialogSettings* d) {
                      EXPECT_EQ(30, d->m_width->GetValue());
                      d->m_width->SetValue(40);
                      d->m_height->SetValue(25);
                      d->m_tileset[1]->SetValue(true);
                  }));
    EXPECT_EQ(40, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(25, frame->GetDocument().GetMap().GetHeight());
    EXPECT_EQ(1, frame->GetDocument().GetMap().GetTileset());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(undo + 1, frame->GetDocument().GetHistory().UndoCount());
    // The newest undo entry is the map as it was, 30 wide, and not the resized one.
    EXPECT_EQ(30, frame->GetDocument().GetHistory().UndoList().back().GetWidth());
    // A cell is 16 pixels, so 40 x 25 cells make 640 x 400.
    EXPECT_EQ(wxSize(640, 400), frame->GetCanvas()->GetVirtualSize()) << "the canvas follows the new size";

    // OK without a change is still a change.
    frame->GetDocument().SetModified(false);
    wxTEST_DIALOG(Command(ID_MapSettings), Press<DialogSettings>(wxID_OK));
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(undo + 2, frame->GetDocument().GetHistory().UndoCount());

    // Cancel changes nothing.
    frame->GetDocument().SetModified(false);
    wxTEST_DIALOG(Command(ID_MapSettings),
                  Press<DialogSettings>(wxID_CANCEL, [](DialogSettings* d) { d->m_width->SetValue(7); }));
    EXPECT_EQ(40, frame->GetDocument().GetMap().GetWidth());
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(undo + 2, frame->GetDocument().GetHistory().UndoCount());
}

TEST_F(Dialogs, SettingsCommandKeepsTheView) {
    frame->GetDocument().Reset(Map(300, 300));
    frame->UpdateFrameSize();
    Pump();
    frame->GetCanvas()->Scroll(160, 240);
    const wxPoint view = frame->GetCanvas()->GetViewStart();
    // If the canvas had not scrolled at all, the comparison at the end would hold even for a
    // command that jumps to the corner, so the test stops here in that case.
    ASSERT_NE(wxPoint(0, 0), view);
    // 310 x 300 is 93000 cells with sides over 255, hence levels 0 and 1. They follow the dialog
    // in the list because they come up while its OK is being handled.
    wxTEST_DIALOG(Command(ID_MapSettings),
                  Press<DialogSettings>(wxID_OK, [](DialogSettings* d) { d->m_width->SetValue(310); }),
                  Warning(0, wxID_OK), Warning(1, wxID_OK));
    EXPECT_EQ(310, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(view, frame->GetCanvas()->GetViewStart());
}

// ---------------------------------------------------------------------------
// Map information

TEST_F(Dialogs, InformationShowsTheTextsAndLaysOutTheControls) {
    Map map(10, 10);
    map.SetName("Harbour");
    map.SetAuthor("Someone \xE9");
    map.SetDescription("Two\nlines");
    DialogInformation* d = Keep(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition));
    EXPECT_EQ("Map Information", d->GetTitle());
    EXPECT_EQ("Harbour", d->m_name->GetValue());
    // The author holds a lone byte E9, which is not valid UTF-8, so the expected value is made
    // with MapTextToWx and not written as a plain literal.
    EXPECT_EQ(MapTextToWx("Someone \xE9"), d->m_author->GetValue());
    EXPECT_EQ("Two\nlines", d->m_description->GetValue());
    ExpectGrownFrom(d, wxSize(350, 250),
                    {{d->m_name, {100, 10, 240, 25}},
                     {d->m_author, {100, 35, 240, 25}},
                     {d->m_description, {100, 60, 240, 140}},
                     {d->m_ok, {170, 215, 70, 25}},
                     {d->m_cancel, {250, 215, 90, 25}}});
    EXPECT_EQ(wxSize(240, 140), d->m_description->GetSize()) << "large enough as it is";
    EXPECT_EQ(d->m_ok, d->GetDefaultItem());

    // Typing stops at 50 characters in the name and the author.
    for (wxTextCtrl* field : {d->m_name, d->m_author}) {
        field->ChangeValue("");
        // Sixty single characters are written as if typed, and the last ten must be dropped.
        // Setting the text in one call would not exercise the limit in the same way.
        for (int i = 0; i < 60; ++i) field->WriteText("n");
        EXPECT_EQ(50u, field->GetValue().length());
    }
    d->Show();
    Pump();
    ExpectReadable(d);
    CloseOpen();
}

TEST_F(Dialogs, InformationOkStoresTheTextsAsTyped) {
    struct Case {
        wxString name, author, description;
        // The description after OK, which differs from the typed one only for the long text. That
        // text is 1026 lines of 100 characters, 102600 in all, and is cut to 102400, which is
        // exactly 1024 whole lines.
        std::string wantDescription;
    };
    // Lines of 100 characters: the text view lays out one huge line slowly.
    std::string longText;
    while (longText.size() < 102400 + 200) longText += std::string(99, 'd') + "\n";
    // clang-format off
    const Case cases[] = {
        {"", "", "", ""},
        {" Bay ", "\tme", "a\nb\n", "a\nb\n"},
        {"Long", "x", wxString(longText), longText.substr(0, 102400)},
    };
    // clang-format on
    for (const Case& c : cases) {
        Map map(10, 10);
        map.SetDirty(false);
        DialogInformation* d = Keep(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition));
        d->m_name->ChangeValue(c.name);
        d->m_author->ChangeValue(c.author);
        d->m_description->ChangeValue(c.description);
        EXPECT_NO_DIALOG(Click(d, wxID_OK));
        EXPECT_EQ(wxID_OK, d->GetReturnCode());
        // Leading blanks and the tab must survive: the texts are stored as typed, without
        // trimming.
        EXPECT_EQ(std::string(c.name.utf8_str()), map.GetName());
        EXPECT_EQ(std::string(c.author.utf8_str()), map.GetAuthor());
        // The sizes are compared before the contents, so a wrong cut of the long text is reported
        // with two numbers ahead of the long strings.
        EXPECT_EQ(c.wantDescription.size(), map.GetDescription().size());
        EXPECT_EQ(c.wantDescription, map.GetDescription());
        EXPECT_TRUE(map.IsDirty());
        CloseOpen();
    }
}

TEST_F(Dialogs, InformationCommand) {
    frame->GetDocument().SetModified(false);
    const std::size_t undo = frame->GetDocument().GetHistory().UndoCount();
    // OK without changes: modified, one undo step.
    wxTEST_DIALOG(Command(ID_MapInformation), Press<DialogInformation>(wxID_OK));
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(undo + 1, frame->GetDocument().GetHistory().UndoCount());
    EXPECT_FALSE(frame->GetDocument().GetHistory().UndoList().back().IsDirty())
        << "the undo point holds the map before";

    wxTEST_DIALOG(Command(ID_MapInformation), Press<DialogInformation>(wxID_OK, [](DialogInformation* d) {
                      d->m_name->ChangeValue("Isles");
                      d->m_author->ChangeValue("Cartographer");
                  }));
    EXPECT_EQ("Isles", frame->GetDocument().GetMap().GetName());
    EXPECT_EQ("Isles (by Cartographer)", frame->GetStatusBar()->GetStatusText(0));
    EXPECT_EQ(undo + 2, frame->GetDocument().GetHistory().UndoCount());

    // Cancel is tried last, with a changed name, so that both the earlier name and the count of
    // undo steps can show that nothing was taken over.
    wxTEST_DIALOG(Command(ID_MapInformation), Press<DialogInformation>(wxID_CANCEL, [](DialogInformation* d) {
                      d->m_name->ChangeValue("Not this");
                  }));
    EXPECT_EQ("Isles", frame->GetDocument().GetMap().GetName());
    EXPECT_EQ(undo + 2, frame->GetDocument().GetHistory().UndoCount());
}

TEST_F(Dialogs, InformationKeepsTextsTheFieldsCannotShow) {
    using namespace std::string_literals;
    const std::string longName(80, 'N');
    // No line break at all: the field lays such a line out in pieces.
    const std::string unbroken(200000, 'u');
    struct Case {
        std::string name, author, description;
        wxString shownDescriptionStart;
        bool note;
    };
    // clang-format off
    const Case cases[] = {
        {"Isle\0of"s, "\xFF\x01 me"s, "abc\0def"s, wxString::FromUTF8("abc\uFFFDdef"), true},
        {"\0"s, "", "\0\0"s, wxString::FromUTF8("\uFFFD\uFFFD"), true},
        {longName, "me", "", "", true},
        {"Long", "me", unbroken, wxString(kShownPieceLength, 'u') + wxUniChar(kShownPieceBreak) + "u", true},
        {"Plain", "me", "one\ntwo", "one\ntwo", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = c.name.substr(0, 10);
        Map map(10, 10);
        map.SetName(c.name);
        map.SetAuthor(c.author);
        map.SetDescription(c.description);
        DialogInformation* d = Keep(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition));
        d->Show();
        Pump();
        EXPECT_TRUE(d->m_description->GetValue().StartsWith(c.shownDescriptionStart)) << what;
        EXPECT_LE(d->m_name->GetValue().length(), kMaxNameLength) << what;
        EXPECT_EQ(c.note, d->m_note != nullptr && d->m_note->IsShown()) << what;
        if (c.note) ExpectReadable(d);
        // OK without a change keeps every byte, however long.
        EXPECT_NO_DIALOG(Click(d, wxID_OK));
        EXPECT_EQ(c.name, map.GetName()) << what;
        EXPECT_EQ(c.author, map.GetAuthor()) << what;
        EXPECT_EQ(c.description.size(), map.GetDescription().size()) << what;
        EXPECT_EQ(c.description, map.GetDescription()) << what;
        EXPECT_TRUE(map.IsDirty());
        CloseOpen();
    }

    // A changed field is stored as typed, the symbol of a zero byte as the
    // byte, the pieces of a long line joined again and cut as any typed
    // description; the fields left alone keep their bytes.
    Map map(10, 10);
    map.SetName("Isle\0of"s);
    map.SetAuthor("\xFF\x01"s);
    map.SetDescription(unbroken);
    DialogInformation* d = Keep(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition));
    d->m_name->AppendText("!");
    d->m_description->SetInsertionPoint(0);
    d->m_description->WriteText("A");
    EXPECT_NO_DIALOG(Click(d, wxID_OK));
    EXPECT_EQ("Isle\0of!"s, map.GetName());
    EXPECT_EQ("\xFF\x01"s, map.GetAuthor());
    EXPECT_EQ(("A" + unbroken).substr(0, kMaxDescriptionLength), map.GetDescription());
    CloseOpen();
}

// The longest name a map file may hold (16 MiB) shows shortened in the
// status bar and the title, at once and without the memory of a copy per
// character.
TEST_F(Dialogs, AHugeNameShowsShortenedInTheStatusBarAndTheTitle) {
    frame->GetDocument().SetFileName("");
    EditMap(frame, [](Map& map) { map.SetName(std::string(16 << 20, 'N')); });
    frame->UpdateStatusName();
    Pump();
    const wxString status = frame->GetStatusBar()->GetStatusText(0);
    EXPECT_LT(status.length(), 300u);
    EXPECT_TRUE(status.StartsWith(wxString(200, 'N') + "... (by ")) << status;
    EXPECT_LT(frame->GetTitle().length(), 300u);
    EXPECT_TRUE(frame->GetTitle().Contains(wxString(200, 'N') + "...")) << frame->GetTitle();
}

TEST_F(Dialogs, InformationCommandKeepsAZeroByteInTheDescription) {
    using namespace std::string_literals;
    EditMap(frame, [](Map& map) { map.SetDescription("Two isles\0\0\0\0"s); });
    wxTEST_DIALOG(Command(ID_MapInformation), Press<DialogInformation>(wxID_OK, [](DialogInformation* d) {
                      d->m_author->ChangeValue("Cartographer");
                  }));
    EXPECT_EQ("Two isles\0\0\0\0"s, frame->GetDocument().GetMap().GetDescription());
    EXPECT_EQ("Cartographer", frame->GetDocument().GetMap().GetAuthor());
}

// ---------------------------------------------------------------------------
// Map status

// Status maps, drawn on plains: C city 301 (army 0), S pipe seam 226.
Map PlainsWith(int width, int height, const std::vector<std::pair<std::pair<int, int>, int>>& tiles) {
    // Each entry is a column, a row and a tile code; a later entry for the same cell replaces an
    // earlier one. The tiles are set in a copy of the grid, which is then put back in one call.
    Map map(width, height);
    map.Fill(Element(0));
    Grid bg = map.GetBackground();
    for (const auto& t : tiles) bg.At(t.first.first, t.first.second) = Element(t.second);
    map.SetBackground(bg);
    // The flag is cleared last, after the steps that change the map, so that a map found dirty
    // later was changed by the dialog or command under test.
    map.SetDirty(false);
    return map;
}

TEST_F(Dialogs, StatusOfAPlainMap) {
    Map map = PlainsWith(30, 20, {});
    DialogStatus* d = Keep(new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition));
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // The dialog marks empty rows and columns by colour alone. Under a theme where both colours
    // are equal, the checks below would pass without proving anything, so the test stops instead.
    ASSERT_NE(grey, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    EXPECT_EQ("Map Status", d->GetTitle());
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(status::kArmyNames[row], d->m_armies[row]->GetLabel());
        EXPECT_EQ(wxPoint(10, 45 + 25 * row), d->m_armies[row]->GetPosition());
        EXPECT_EQ(grey, d->m_armies[row]->GetForegroundColour());
        EXPECT_TRUE(d->m_armies[row]->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    }
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(status::kColumnHeaders[c], d->m_headers[c]->GetLabel());
        // Centred over the column (a header too wide for 60 pixels grows evenly).
        const wxRect header = d->m_headers[c]->GetRect();
        EXPECT_EQ(10, header.y);
        // Column c starts at 155 + 60c and its middle lies 30 further: 185 for the first, 485 for
        // the last. The tolerance of one pixel takes up the rounding when an odd width is halved.
        EXPECT_NEAR(155 + 60 * c + 30, header.x + header.width / 2, 1) << status::kColumnHeaders[c];
        EXPECT_GE(header.width, 60);
        EXPECT_EQ(grey, d->m_headers[c]->GetForegroundColour());
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ("0", d->m_cells[c][row]->GetLabel());
            EXPECT_EQ(grey, d->m_cells[c][row]->GetForegroundColour());
        }
    }
    // The first index is the column and the second the row. The cell exists and holds "0" like the
    // others, but is not shown.
    EXPECT_FALSE(d->m_cells[5][5]->IsShown()) << "Neutral has no units";
    // These controls are created only when there is something to report, so code that uses them
    // has to test for null first.
    EXPECT_EQ(nullptr, d->m_footnote);
    EXPECT_EQ(nullptr, d->m_pipeSeams);
    EXPECT_EQ(nullptr, d->m_missileSilos);
    EXPECT_EQ(nullptr, d->m_compatibility);
    EXPECT_EQ("Total: 0 properties.", d->m_total->GetLabel());
    EXPECT_EQ(wxPoint(10, 205), d->m_total->GetPosition());
    EXPECT_EQ(wxRect(440, 225, 70, 25), d->m_close->GetRect());
    EXPECT_EQ(wxID_CANCEL, d->m_close->GetId());
    EXPECT_EQ(wxSize(520, 260), d->GetClientSize());
    EXPECT_FALSE(map.IsDirty());
    d->Show();
    Pump();
    ExpectReadable(d);
    CloseOpen();
}

TEST_F(Dialogs, StatusGrowsWithWhatItHasToSay) {
    // Army 0 owns a city but no HQ or Lab; two seams; a silo; the map is not
    // 30 x 20 and holds an army-6 HQ that no legacy edition knows.
    Map map = PlainsWith(31, 20, {{{0, 0}, 301}, {{1, 0}, 226}, {{2, 0}, 196}, {{3, 0}, 350}, {{4, 0}, 360}});
    DialogStatus* d = Keep(new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition));
    const wxColour normal = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    EXPECT_EQ("Vantor*", d->m_armies[0]->GetLabel());
    EXPECT_EQ(normal, d->m_armies[0]->GetForegroundColour());
    EXPECT_EQ(normal, d->m_headers[0]->GetForegroundColour());
    EXPECT_EQ("1", d->m_cells[0][0]->GetLabel());
    ASSERT_NE(nullptr, d->m_footnote);
    EXPECT_EQ("*Army with no HQ or Lab.", d->m_footnote->GetLabel());
    EXPECT_EQ(wxPoint(10, 200), d->m_footnote->GetPosition());
    ASSERT_NE(nullptr, d->m_pipeSeams);
    EXPECT_EQ("Pipe seams: 2", d->m_pipeSeams->GetLabel());
    EXPECT_EQ(wxPoint(10, 230), d->m_pipeSeams->GetPosition());
    ASSERT_NE(nullptr, d->m_missileSilos);
    EXPECT_EQ("Missile silos: 1", d->m_missileSilos->GetLabel());
    EXPECT_EQ(wxPoint(10, 250), d->m_missileSilos->GetPosition());
    EXPECT_EQ("Total: 4 properties.", d->m_total->GetLabel());
    // Everything below the table moves down with the extra lines: 205 in the plain dialog, plus 30
    // for the footnote and 20 each for the seams and the silos, gives 275.
    EXPECT_EQ(wxPoint(10, 275), d->m_total->GetPosition());
    ASSERT_NE(nullptr, d->m_compatibility);
    // The findings share one label, one per line, each ending with a line break, with the size
    // line ahead of the tile line.
    EXPECT_EQ(wxString(status::kSizeLine) + "\n" + status::kTilesBDDSLine + "\n", d->m_compatibility->GetLabel());
    EXPECT_EQ(wxPoint(10, 300), d->m_compatibility->GetPosition());
    // Y: 260 + 30 (footnote) + 20 + 20 + 15 + 2 lines of 15.
    EXPECT_EQ(wxSize(520, 375), d->GetClientSize());
    // The button keeps 35 pixels from its top to the bottom edge: 375 - 35 = 340 here, 260 - 35 =
    // 225 in the plain dialog.
    EXPECT_EQ(wxPoint(440, 340), d->m_close->GetPosition());
    EXPECT_EQ(d->m_close, d->GetDefaultItem());
    EXPECT_EQ(1, status::Count(*d->m_map, Element(301), 0));
    EXPECT_EQ(2, status::Count(*d->m_map, Element(226), -1));
    // The count with -2 equals the number in the total line, while the same tile counted for army
    // 0 gives 1.
    EXPECT_EQ(4, status::Count(*d->m_map, Element(301), -2));
    d->Show();
    Pump();
    ExpectReadable(d);
    CloseOpen();
}

TEST_F(Dialogs, StatusCommandChangesNothing) {
    frame->GetDocument().Reset(PlainsWith(30, 20, {{{0, 0}, 301}}));
    const std::size_t undo = frame->GetDocument().GetHistory().UndoCount();
    wxTEST_DIALOG(Command(ID_MapStatus), Expect<DialogStatus>([](DialogStatus* d) {
                      EXPECT_EQ("Vantor*", d->m_armies[0]->GetLabel());
                      // One property takes the singular; the plain map, with none, uses the
                      // plural.
                      EXPECT_EQ("Total: 1 property.", d->m_total->GetLabel());
                      Click(d, wxID_CANCEL);
                      return Ended(d);
                  }));
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(undo, frame->GetDocument().GetHistory().UndoCount());
}

// ---------------------------------------------------------------------------
// Editor preferences

TEST_F(Dialogs, PreferencesWithoutAFileShowTheDefaults) {
    ResetPreferences();
    DialogPreferences* d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    EXPECT_EQ("Editor Preferences", d->GetTitle());
    EXPECT_EQ(30, d->m_defaultWidth->GetValue());
    EXPECT_EQ(20, d->m_defaultHeight->GetValue());
    EXPECT_EQ("Sea", d->m_defaultTerrain->GetValue());
    EXPECT_EQ("Normal", d->m_defaultTileset->GetValue());
    EXPECT_EQ("30", d->m_undoLimit->GetValue());
    EXPECT_EQ("[unknown]", d->m_defaultAuthor->GetValue());
    EXPECT_TRUE(d->m_drawCursor->GetValue());
    EXPECT_FALSE(d->m_volumeEnable->GetValue());
    EXPECT_FALSE(d->m_volumeEnable->IsEnabled());
    EXPECT_FALSE(d->m_musicBox->IsEnabled());
    EXPECT_FALSE(d->m_volume->IsEnabled());
    EXPECT_FALSE(d->m_volumeValue->IsEnabled());
    EXPECT_EQ(50, d->m_volume->GetValue());
    EXPECT_EQ("50%", d->m_volumeValue->GetLabel());
    const wxString terrains[] = {"Plains", "Woods", "Mountains", "Roads", "Sea"};
    ASSERT_EQ(5u, d->m_defaultTerrain->GetCount());
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(terrains[i], d->m_defaultTerrain->GetString(i));
    ASSERT_EQ(6u, d->m_undoLimit->GetCount());
    EXPECT_EQ("100", d->m_undoLimit->GetString(5));
    EXPECT_EQ(6u, d->m_defaultTileset->GetCount());
    EXPECT_FALSE(d->m_wheelScrolls->GetValue());
    EXPECT_EQ("The mouse wheel scrolls the map", d->m_wheelScrolls->GetLabel());
    ExpectGrownFrom(d, wxSize(400, 425),
                    {{d->m_volumeEnable, {20, 35, -1, 20}},
                     {d->m_volume, {20, 55, 320, 25}},
                     {d->m_volumeValue, {345, 58, 40, 20}},
                     {d->m_defaultWidth, {160, 122, 60, 25}},
                     {d->m_defaultHeight, {160, 147, 60, 25}},
                     {d->m_defaultTerrain, {160, 182, -1, 25}},
                     {d->m_defaultTileset, {160, 207, -1, 25}},
                     {d->m_undoLimit, {160, 242, -1, 25}},
                     {d->m_defaultAuthor, {160, 277, 220, 25}},
                     {d->m_drawCursor, {20, 315, -1, -1}},
                     {d->m_wheelScrolls, {20, 340, -1, -1}},
                     {d->m_ok, {220, 390, 70, 25}},
                     {d->m_cancel, {300, 390, 90, 25}}});
    // The fields stay lined up in one column, and the group boxes hold them.
    for (wxWindow* field : std::initializer_list<wxWindow*>{d->m_defaultHeight, d->m_defaultTerrain,
                                                            d->m_defaultTileset, d->m_undoLimit, d->m_defaultAuthor})
        EXPECT_EQ(d->m_defaultWidth->GetPosition().x, field->GetPosition().x);
    EXPECT_TRUE(d->m_musicBox->GetRect().Contains(d->m_volume->GetRect()));
    EXPECT_TRUE(d->m_otherBox->GetRect().Contains(d->m_drawCursor->GetRect()));
    EXPECT_TRUE(d->m_otherBox->GetRect().Contains(d->m_wheelScrolls->GetRect()));
    EXPECT_GT(d->m_wheelScrolls->GetPosition().y, d->m_drawCursor->GetRect().GetBottom()) << "below the others";
    EXPECT_TRUE(d->m_otherBox->GetRect().Contains(d->m_defaultAuthor->GetRect()));
    EXPECT_EQ(d->m_ok, d->GetDefaultItem());
    EXPECT_FALSE(wxFileExists(IniPath())) << "opening the dialog writes nothing";

    // Typing stops at 50 characters.
    d->m_defaultAuthor->ChangeValue("");
    for (int i = 0; i < 51; ++i) d->m_defaultAuthor->WriteText("a");
    EXPECT_EQ(50u, d->m_defaultAuthor->GetValue().length());

    // Moving the slider updates the percentage.
    d->m_volume->SetValue(73);
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, DialogPreferences::ID_VolumeSlider, 73);
    scroll.SetEventObject(d->m_volume);
    d->m_volume->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ("73%", d->m_volumeValue->GetLabel());
    d->Show();
    Pump();
    ExpectReadable(d);
    CloseOpen();
}

TEST_F(Dialogs, PreferencesOkWritesEveryKeyInOrder) {
    WriteIni("ConfigVersion=1\nVolume=80\nVolumeEnable=1\nDrawCursor=1\nKeptLine=yes\n");
    g_infoVolume = 80;
    g_infoVolumeEnable = true;
    g_infoDefaultTerrain = 150;
    g_infoDefaultTileset = 3;
    g_infoUndoLimit = 50;
    g_infoDefaultAuthor = "Jos\xC3\xA9";
    DialogPreferences* d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    EXPECT_EQ("Mountains", d->m_defaultTerrain->GetValue());
    EXPECT_EQ("Wasteland", d->m_defaultTileset->GetValue());
    EXPECT_EQ("50", d->m_undoLimit->GetValue());
    EXPECT_EQ(wxString::FromUTF8("Jos\xC3\xA9"), d->m_defaultAuthor->GetValue());
    EXPECT_NO_DIALOG(Click(d, wxID_OK));
    EXPECT_EQ(wxID_OK, d->GetReturnCode());
    EXPECT_FALSE(g_infoVolumeEnable) << "the music switch is stored as off";
    EXPECT_EQ(80, g_infoVolume);
    EXPECT_EQ(150, g_infoDefaultTerrain);
    EXPECT_EQ(3, g_infoDefaultTileset);
    EXPECT_EQ(50, g_infoUndoLimit);
    EXPECT_EQ("Jos\xC3\xA9", g_infoDefaultAuthor);
    EXPECT_EQ(
        "ConfigVersion=1\nVolume=80\nVolumeEnable=0\nDrawCursor=1\nKeptLine=yes\nDefaultWidth=30\nDefaultHeight=20\n"
        "DefaultTerrain=150\nDefaultTileset=3\nDefaultAuthor=Jos\xC3\xA9\nUndoLimit=50\nWheelScrolls=0\n",
        ReadText(IniPath()));
    CloseOpen();

    // Without a file, every key in the order written.
    std::remove(IniPath().c_str());
    ResetPreferences();
    d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    EXPECT_NO_DIALOG(Click(d, wxID_OK));
    EXPECT_EQ(
        "ConfigVersion=1\nVolume=50\nVolumeEnable=0\nDefaultWidth=30\nDefaultHeight=20\nDefaultTerrain=60\n"
        "DefaultTileset=0\nDefaultAuthor=[unknown]\nUndoLimit=30\nDrawCursor=1\nWheelScrolls=0\n",
        ReadText(IniPath()));
    CloseOpen();
}

TEST_F(Dialogs, PreferencesOkStoresTheChoices) {
    DialogPreferences* d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    d->m_defaultWidth->SetValue(64);
    d->m_defaultHeight->SetValue(48);
    d->m_defaultTerrain->SetValue("Roads");
    d->m_defaultTileset->SetValue("BD2");
    d->m_undoLimit->SetValue("100");
    d->m_defaultAuthor->ChangeValue("");
    d->m_wheelScrolls->SetValue(true);
    EXPECT_NO_DIALOG(Click(d, wxID_OK));
    EXPECT_TRUE(g_infoWheelScrolls) << "in force at once";
    EXPECT_EQ(64, g_infoDefaultWidth);
    EXPECT_EQ(48, g_infoDefaultHeight);
    EXPECT_EQ(1, g_infoDefaultTerrain);
    EXPECT_EQ(5, g_infoDefaultTileset);
    EXPECT_EQ(100, g_infoUndoLimit);
    EXPECT_EQ("", g_infoDefaultAuthor);
    CloseOpen();
}

TEST_F(Dialogs, PreferencesLargeDefaultSizes) {
    struct Case {
        int width, height;
        // The list ends with the first refusal. Lengths of one, two and four are handled below;
        // the last branch reads four answers, so a case with three would need its own branch.
        std::vector<int> answers;  // one per warning shown
        bool stored;
    };
    // clang-format off
    const Case cases[] = {
        {100, 100, {wxID_OK}, true},
        {1000, 1000, {wxID_OK, wxID_OK, wxID_OK, wxID_OK}, true},
        {100, 100, {wxID_CANCEL}, false},
        {1000, 1000, {wxID_OK, wxID_OK, wxID_OK, wxID_CANCEL}, false},
        {1000, 1000, {wxID_OK, wxID_CANCEL}, false},
        {1000, 1000, {wxID_CANCEL}, false},
        {256, 10, {wxID_OK}, true},
        {10, 300, {wxID_CANCEL}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        WriteIni("ConfigVersion=1\nDefaultWidth=30\n");
        const std::string before = ReadText(IniPath());
        ResetPreferences();
        DialogPreferences* d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
        d->m_defaultWidth->SetValue(c.width);
        d->m_defaultHeight->SetValue(c.height);
        // The warnings asked, in order, up to the first one refused.
        std::vector<int> levels;
        if (c.width > 255 || c.height > 255) levels.push_back(0);
        for (const int level : {1, 2, 3})
            if (c.width * c.height >= (level == 1 ? 10000 : level == 2 ? 250000 : 1000000)) levels.push_back(level);
        // Drops the warnings that a refusal keeps from being asked. 1000 x 1000 yields levels 0,
        // 1, 2, 3; with the answers OK, Cancel only 0 and 1 remain. The answers must not outnumber
        // the warnings, as the vector would then be filled up with zeros, which mean level 0.
        levels.resize(c.answers.size());
        const std::vector<int>& a = c.answers;
        switch (a.size()) {
            case 1: wxTEST_DIALOG(Click(d, wxID_OK), Warning(levels[0], a[0])); break;
            case 2: wxTEST_DIALOG(Click(d, wxID_OK), Warning(levels[0], a[0]), Warning(levels[1], a[1])); break;
            default:
                wxTEST_DIALOG(Click(d, wxID_OK), Warning(levels[0], a[0]), Warning(levels[1], a[1]),
                              Warning(levels[2], a[2]), Warning(levels[3], a[3]));
        }
        const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height);
        if (c.stored) {
            EXPECT_EQ(wxID_OK, d->GetReturnCode()) << label;
            EXPECT_EQ(c.width, g_infoDefaultWidth) << label;
        } else {
            // A refusal at any point must leave the return code, the global and the file as they
            // were, so nothing may be stored before the last warning is accepted.
            EXPECT_EQ(0, d->GetReturnCode()) << label << ": the dialog stays open";
            EXPECT_EQ(30, g_infoDefaultWidth) << label;
            EXPECT_EQ(before, ReadText(IniPath())) << label;
        }
        CloseOpen();
    }
}

TEST_F(Dialogs, PreferencesCursorSwitchTakesEffectAtTheNextStart) {
    ResetPreferences();
    DialogPreferences* d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    d->m_drawCursor->SetValue(false);
    EXPECT_NO_DIALOG(Click(d, wxID_OK));
    EXPECT_TRUE(g_infoDrawCursor) << "the cursors in use stay";
    // The file and the running program differ on purpose from here on: the file says 0 while the
    // global is still true. The next dialog has to show the file's value, or a second OK would
    // switch the cursors back on.
    EXPECT_NE(std::string::npos, ReadText(IniPath()).find("DrawCursor=0\n"));
    CloseOpen();

    d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    EXPECT_FALSE(d->m_drawCursor->GetValue()) << "shown as stored for the next start";
    CloseOpen();
}

TEST_F(Dialogs, PreferencesCancelStoresNothing) {
    // OK would store the music switch as off even if the user touched nothing, so a file with the
    // switch on shows whether Cancel wrote anything.
    WriteIni("ConfigVersion=1\nVolumeEnable=1\n");
    ResetPreferences();
    DialogPreferences* d = Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition));
    d->m_defaultWidth->SetValue(77);
    EXPECT_NO_DIALOG(Click(d, wxID_CANCEL));
    EXPECT_EQ(wxID_CANCEL, d->GetReturnCode());
    EXPECT_EQ(30, g_infoDefaultWidth);
    EXPECT_TRUE(g_infoVolumeEnable);
    EXPECT_EQ("ConfigVersion=1\nVolumeEnable=1\n", ReadText(IniPath()));
    CloseOpen();
}

TEST_F(Dialogs, PreferencesCommandRedrawsTheMap) {
    // A stale drawn cell is derived again after OK.
    const int drawn = frame->GetDocument().GetMap().GetBackgroundDraw(3, 3).GetValue();
    auto spoil = [this] {
        // Only the drawn layer of a copy is changed and the terrain below stays the same, so
        // deriving the layer again is enough to bring back the old value.
        Map stale = frame->GetDocument().GetMap();
        stale.SetBackgroundDraw(3, 3, Element(0));
        frame->GetDocument().Replace(stale);
    };
    spoil();
    wxTEST_DIALOG(Command(wxID_PREFERENCES), Press<DialogPreferences>(wxID_OK));
    EXPECT_EQ(drawn, frame->GetDocument().GetMap().GetBackgroundDraw(3, 3).GetValue());
    EXPECT_TRUE(wxFileExists(IniPath()));

    spoil();
    wxTEST_DIALOG(Command(wxID_PREFERENCES), Press<DialogPreferences>(wxID_CANCEL));
    // The wrong cell is still there after Cancel, which also proves that spoiling worked and that
    // the repair after OK came from the command.
    EXPECT_EQ(0, frame->GetDocument().GetMap().GetBackgroundDraw(3, 3).GetValue()) << "Cancel redraws nothing";
}

// The preferred terrain is what an erased selection leaves, from the
// moment the preferences dialog closes with OK.
TEST_F(Dialogs, PreferencesGiveTheDocumentTheTerrainASelectionLeaves) {
    auto choose = [this](const char* terrain, int button) {
        // The terrain is chosen in both cases and only the button differs, so the Cancel case
        // shows that a choice alone does not reach the document.
        wxTEST_DIALOG(Command(wxID_PREFERENCES), Press<DialogPreferences>(button, [terrain](DialogPreferences* d) {
                          d->m_defaultTerrain->SetValue(terrain);
                      }));
    };
    choose("Plains", wxID_OK);
    EXPECT_EQ(codes::kPlains, frame->GetDocument().GetSelection().GetEraseTerrain().GetValue());
    // Woods is neither the old nor the final choice, so a value taken over in spite of Cancel
    // could not be mistaken for a right one.
    choose("Woods", wxID_CANCEL);
    EXPECT_EQ(codes::kPlains, frame->GetDocument().GetSelection().GetEraseTerrain().GetValue()) << "Cancel";
    choose("Mountains", wxID_OK);
    EXPECT_EQ(codes::kMountain, frame->GetDocument().GetSelection().GetEraseTerrain().GetValue());
}

}  // namespace

// Pictures of every dialog for a person to look at: written into the folder
// named by BDS_DIALOG_SHOTS when it is set, skipped otherwise.
TEST_F(Dialogs, Screenshots) {
    const char* folder = std::getenv("BDS_DIALOG_SHOTS");
    if (!folder) GTEST_SKIP() << "set BDS_DIALOG_SHOTS to a folder to get the pictures";
    auto shoot = [&](wxDialog* d, const std::string& name) {
        // An ASSERT inside this lambda leaves only the lambda, so one failed picture does not keep
        // the others from being taken.
        d->Move(20, 20);
        d->Show();
        // The picture is taken from the screen, so the window has to be mapped and painted first;
        // several rounds of events give the toolkit and the display time for that.
        for (int i = 0; i < 10; ++i) Pump();
        const wxImage image = GrabScreen(d);
        ASSERT_TRUE(image.IsOk()) << name;
        image.SaveFile(std::string(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    };
    // The dialogs stay open until CloseOpen at the end, so this map and the two below are declared
    // at the level of the test and outlive them. Settings and information share this one.
    Map map(30, 20);
    shoot(Keep(new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition)), "settings");
    map.SetName("Harbour");
    map.SetDescription("Two islands\nand a strait.");
    shoot(Keep(new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition)), "information");
    shoot(Keep(new DialogPreferences(frame, wxID_ANY, wxDefaultPosition)), "preferences");
    Map plain = PlainsWith(30, 20, {});
    shoot(Keep(new DialogStatus(frame, &plain, wxID_ANY, wxDefaultPosition)), "status-plain");
    // Several kinds of tiles on a map that is not 30 x 20 make the dialog show its optional lines,
    // in contrast to the plain picture.
    Map full = PlainsWith(31, 20,
                          {{{0, 0}, 301},
                           {{1, 0}, 226},
                           {{2, 0}, 196},
                           {{3, 0}, 350},
                           {{4, 0}, 360},
                           {{5, 0}, 310},
                           {{6, 0}, 326},
                           {{7, 0}, 333},
                           {{8, 0}, 345},
                           {{9, 0}, 352}});
    shoot(Keep(new DialogStatus(frame, &full, wxID_ANY, wxDefaultPosition)), "status-full");
    CloseOpen();
}
