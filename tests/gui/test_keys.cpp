// The keys the user chooses: the Keyboard Shortcuts dialog refuses a key
// another command has, a changed key works in the next window (the next
// start) as the toolkit delivers it, a damaged keys file gives the
// defaults with a note; and the command finder runs a command found by
// typing part of its name, never one that cannot run now.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "TempDir.h"
#include "app/Translations.h"
#include "canvas/DrawPanel.h"
#include "dialogs/CommandFinder.h"
#include "dialogs/CommandList.h"
#include "dialogs/DialogShortcuts.h"
#include "io/KeyBindings.h"
#include "io/StateFolder.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

namespace {

// Answers the dialog of type D by running the steps given on it; the
// dialog ends with what they return.
template <class D>
using WithDialog = Expect<D>;

// Presses a key combination on the window as the toolkit delivers menu
// keys; true when a menu item took it.
bool PressMenuKey(FrameMain* frame, guint keyval, GdkModifierType modifiers) {
    const bool taken = gtk_accel_groups_activate(G_OBJECT(frame->GetHandle()), keyval, modifiers);
    Pump();
    return taken;
}

// Presses a key without modifiers on the canvas.
void PressCanvasKey(DrawPanel* canvas, int keyCode) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KeysTest : public FrameTest {
protected:
    // Closes the window and opens a new one, as a new start of the editor
    // would, reading the same files.
    void Restart() {
        frame->GetDocument().SetModified(false);
        frame->Destroy();
        Pump();
        frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
        frame->Show();
        Pump();
    }
    wxString MenuText(int id) { return frame->GetMenuBar()->FindItem(id)->GetItemLabel(); }
};

TEST_F(KeysTest, AChangedKeyWorksAfterARestartAndATakenOneIsRefused) {
    const auto steps = [](DialogShortcuts* dialog) {
        dialog->SetFilter("GRID");
        EXPECT_EQ(std::vector<wxString>{"Show Grid\tCtrl+G"}, dialog->ShownRows());
        EXPECT_TRUE(dialog->Choose("Show Grid"));
        // Save's key, a tool's key and a second key of Exit are taken.
        for (const char* taken : {"Ctrl+S", "p", "Ctrl+Q"}) {
            EXPECT_FALSE(dialog->TypeKey(taken)) << taken;
            EXPECT_FALSE(dialog->AssignKey()) << taken;
        }
        EXPECT_FALSE(dialog->TypeKey("Ctrl+S"));
        EXPECT_EQ("Already the key of Save.", dialog->GetNote());
        EXPECT_FALSE(dialog->TypeKey("Ctrl+Banana"));
        EXPECT_EQ("Not a key: write it as the menus do, e.g. Ctrl+Shift+K.", dialog->GetNote());
        EXPECT_EQ(std::vector<wxString>{"Show Grid\tCtrl+G"}, dialog->ShownRows());
        EXPECT_TRUE(dialog->TypeKey("ctrl+shift+g"));
        EXPECT_EQ("", dialog->GetNote());
        EXPECT_TRUE(dialog->AssignKey());
        EXPECT_EQ(std::vector<wxString>{"Show Grid\tCtrl+Shift+G"}, dialog->ShownRows());
        // A tool's key.
        dialog->SetFilter("pencil");
        EXPECT_TRUE(dialog->Choose("Pencil"));
        EXPECT_TRUE(dialog->TypeKey("D"));
        EXPECT_TRUE(dialog->AssignKey());
        // The grid's old key is free now.
        dialog->SetFilter("");
        EXPECT_TRUE(dialog->Choose("Show Units"));
        EXPECT_TRUE(dialog->TypeKey("Ctrl+G"));
        return wxID_OK;
    };
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoKeyboardShortcuts()), WithDialog<DialogShortcuts>(steps));
    EXPECT_EQ("BDS keys 1\nShow Grid=Ctrl+Shift+G\nPencil=D\n", FileText(io::KeyBindingsFile()));

    Restart();
    EXPECT_EQ("Show &Grid\tCtrl+Shift+G", MenuText(ID_ViewShowGrid));
    DrawPanel* canvas = frame->GetCanvas();
    ASSERT_FALSE(canvas->GetShowGrid());
    EXPECT_FALSE(PressMenuKey(frame, GDK_KEY_g, GDK_CONTROL_MASK));
    EXPECT_FALSE(canvas->GetShowGrid());
    EXPECT_TRUE(PressMenuKey(frame, GDK_KEY_G, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)));
    EXPECT_TRUE(canvas->GetShowGrid());
    // The untouched keys work as before.
    EXPECT_TRUE(PressMenuKey(frame, GDK_KEY_u, GDK_CONTROL_MASK));
    EXPECT_FALSE(canvas->GetShowUnits());

    canvas->SetMode(edit::Tool::Line);
    PressCanvasKey(canvas, 'P');
    EXPECT_EQ(edit::Tool::Line, canvas->GetMode());
    PressCanvasKey(canvas, 'D');
    EXPECT_EQ(edit::Tool::Pencil, canvas->GetMode());
    PressCanvasKey(canvas, 'B');
    EXPECT_EQ(edit::Tool::PaintBucket, canvas->GetMode());
    EXPECT_EQ("D pencil, L line, R square, F filled square, B paint bucket, S selection, W magic wand",
              frame->ToolKeysText());
    // The help on keys lists the keys in force.
    const wxString help = frame->KeysAndMouseText();
    for (const char* line : {"  D\tpencil\n", "  Ctrl+Shift+G\tShow Grid\n", "  Ctrl+U\tShow Units\n"})
        EXPECT_NE(wxNOT_FOUND, help.Find(line)) << line;
    EXPECT_EQ(wxNOT_FOUND, help.Find("  P\tpencil\n"));
}

TEST_F(KeysTest, ResetGivesTheDefaultsAgain) {
    io::KeyBindings keys = FrameMain::DefaultKeys();
    ASSERT_EQ(io::KeyBindings::Change::kDone, keys.Set("Save", "F5"));
    ASSERT_EQ(io::KeyBindings::Change::kDone, keys.Set("Line", "Ctrl+Alt+L"));
    ASSERT_EQ(io::Outcome::kSuccess, keys.Save(io::KeyBindingsFile()));
    Restart();
    EXPECT_EQ("&Save\tF5", MenuText(wxID_SAVE));
    // A tool's key with a modifier works wherever the focus is: the
    // window's table of keys has it.
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = 'L';
    press.m_controlDown = true;
    press.m_altDown = true;
    EXPECT_EQ(ID_ToolLine, frame->GetAcceleratorTable()->GetCommand(press));
    press.m_altDown = false;
    EXPECT_EQ(-1, frame->GetAcceleratorTable()->GetCommand(press));

    const auto steps = [](DialogShortcuts* dialog) {
        dialog->SetFilter("save");
        EXPECT_EQ((std::vector<wxString>{"Save\tF5", "Save As...\t"}), dialog->ShownRows());
        dialog->ResetKeys();
        EXPECT_EQ((std::vector<wxString>{"Save\tCtrl+S", "Save As...\t"}), dialog->ShownRows());
        return wxID_OK;
    };
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoKeyboardShortcuts()), WithDialog<DialogShortcuts>(steps));
    EXPECT_EQ("&Save\tCtrl+S", MenuText(wxID_SAVE));
    EXPECT_EQ("BDS keys 1\n", FileText(io::KeyBindingsFile()));
    EXPECT_TRUE(frame->GetKeys().AllDefault());

    // Cancel keeps the keys in force.
    const auto cancel = [](DialogShortcuts* dialog) {
        EXPECT_TRUE(dialog->Choose("Save"));
        EXPECT_TRUE(dialog->TypeKey("F6"));
        EXPECT_TRUE(dialog->AssignKey());
        return wxID_CANCEL;
    };
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoKeyboardShortcuts()), WithDialog<DialogShortcuts>(cancel));
    EXPECT_EQ("&Save\tCtrl+S", MenuText(wxID_SAVE));
}

TEST_F(KeysTest, KeysThatCannotBeKeptAreSaidSoAndStayInForce) {
    TempDir dir("bdskeys");
    const std::string notAFolder = dir / "file";
    std::ofstream(notAFolder) << "in the way\n";
    const ScopedEnvironment keep{"XDG_CONFIG_HOME"};
    ::setenv("XDG_CONFIG_HOME", notAFolder.c_str(), 1);
    const auto steps = [](DialogShortcuts* dialog) {
        EXPECT_TRUE(dialog->Choose("Save As"));
        EXPECT_TRUE(dialog->TypeKey("Ctrl+Shift+S"));
        EXPECT_TRUE(dialog->AssignKey());
        return wxID_OK;
    };
    const auto box = [&](wxMessageDialog* message) {
        EXPECT_EQ("The keys could not be kept for the next start.", message->GetMessage());
        EXPECT_NE(wxNOT_FOUND, message->GetExtendedMessage().Find(wxString::FromUTF8(notAFolder)))
            << message->GetExtendedMessage();
        return wxID_OK;
    };
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoKeyboardShortcuts()), WithDialog<DialogShortcuts>(steps),
                  WithDialog<wxMessageDialog>(box));
    EXPECT_EQ("Save &As...\tCtrl+Shift+S", MenuText(wxID_SAVEAS));
}

TEST_F(KeysTest, ADamagedKeysFileGivesTheDefaultsWithANote) {
    ASSERT_TRUE(io::MakeDirectories(io::ConfigDirectory()));
    std::ofstream(io::KeyBindingsFile(), std::ios::binary) << "BDS keys 1\nSave=Ctrl+N\n";
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    Pump();
    // What the new window says before the pointer first passes over it.
    frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    EXPECT_EQ("The keys file cannot be used; the default keys apply.", frame->GetStatusBar()->GetStatusText(0));
    frame->Show();
    Pump();
    EXPECT_EQ("&Save\tCtrl+S", MenuText(wxID_SAVE));
    EXPECT_EQ("&New\tCtrl+N", MenuText(wxID_NEW));
}

TEST_F(KeysTest, TheFinderRunsACommandFoundByTypingPartOfItsName) {
    ASSERT_FALSE(frame->GetCanvas()->GetShowGrid());
    const auto steps = [](CommandFinder* finder) {
        finder->SetSearch("sho gri");
        EXPECT_EQ(std::vector<wxString>{"Show Grid\tCtrl+G\tShow or hide a line between the cells."},
                  finder->ShownRows());
        EXPECT_EQ(0, finder->ChosenRow());
        return finder->RunChosen() ? wxID_OK : wxID_CANCEL;
    };
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoFindCommand()), WithDialog<CommandFinder>(steps));
    EXPECT_TRUE(frame->GetCanvas()->GetShowGrid());

    // Without a selection the flips cannot run: greyed, never chosen.
    const auto disabled = [](CommandFinder* finder) {
        finder->SetSearch("flip horiz");
        EXPECT_EQ(1u, finder->ShownRows().size());
        EXPECT_FALSE(finder->RowEnabled(0));
        EXPECT_EQ(-1, finder->ChosenRow());
        EXPECT_FALSE(finder->RunChosen());
        // Typing searches the help texts too, and the keys.
        finder->SetSearch("ctrl+shift+p");
        EXPECT_EQ(std::vector<wxString>{"Find a Command...\tCtrl+Shift+P\tFind a command by typing part of its name, "
                                        "and run it."},
                  finder->ShownRows());
        return wxID_CANCEL;
    };
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoFindCommand()), WithDialog<CommandFinder>(disabled));
    // Ctrl+Shift+P opens it.
    wxTEST_DIALOG(EXPECT_TRUE(PressMenuKey(frame, GDK_KEY_P, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK))),
                  WithDialog<CommandFinder>([](CommandFinder*) { return wxID_CANCEL; }));
}

// Runs only as the child of the test below, with the language it sets.
TEST_F(KeysTest, UpAndDownInTheFinderMoveThroughTheListAndStopAtItsEnds) {
    const auto steps = [](CommandFinder* finder) {
        wxTextCtrl* search = nullptr;
        for (wxWindow* child : finder->GetChildren())
            if (!search) search = dynamic_cast<wxTextCtrl*>(child);
        EXPECT_NE(search, nullptr);
        if (!search) return wxID_CANCEL;
        const auto press = [search](int keyCode) {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = keyCode;
            event.SetEventObject(search);
            search->GetEventHandler()->ProcessEvent(event);
        };
        finder->SetSearch("show");
        const long rows = static_cast<long>(finder->ShownRows().size());
        EXPECT_GE(rows, 2);
        EXPECT_EQ(0, finder->ChosenRow());
        press(WXK_UP);
        EXPECT_EQ(0, finder->ChosenRow());
        press(WXK_DOWN);
        EXPECT_EQ(1, finder->ChosenRow());
        for (long i = 0; i < rows; ++i) press(WXK_NUMPAD_DOWN);
        EXPECT_EQ(rows - 1, finder->ChosenRow());
        press(WXK_NUMPAD_UP);
        EXPECT_EQ(rows - 2, finder->ChosenRow());
        return wxID_CANCEL;
    };
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoFindCommand()), WithDialog<CommandFinder>(steps));
}

TEST(JapaneseKeysChild, TheListsShowTheLabelsWithoutTheirMnemonics) {
    if (std::getenv("BDS_JAPANESE_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of KeysInJapanese";
    InstallTranslations();
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    EXPECT_EQ(wxString::FromUTF8("新規(&N)\tCtrl+N"), frame->GetMenuBar()->FindItem(wxID_NEW)->GetItemLabel());
    const wxString help = frame->KeysAndMouseText();
    EXPECT_NE(wxNOT_FOUND, help.Find(wxString::FromUTF8("  Ctrl+N\t新規\n"))) << help;
    EXPECT_NE(wxNOT_FOUND, help.Find(wxString::FromUTF8("  P\t鉛筆\n"))) << help;
    // The mark stands before the dots of a label that opens a dialog.
    EXPECT_NE(wxNOT_FOUND, help.Find(wxString::FromUTF8("  Ctrl+O\t開く\n"))) << help;
    for (const CommandEntry& entry : frame->CommandEntries()) {
        if (entry.id == wxID_OPEN) {
            EXPECT_EQ(wxString::FromUTF8("開く..."), entry.label);
        }
        if (entry.id == ID_MapFillSea) {
            EXPECT_EQ(wxString::FromUTF8("海"), entry.label);
            EXPECT_EQ(wxString::FromUTF8("マップ > 塗りつぶし"), entry.where);
        }
    }
    frame->Destroy();
    Pump();
}

TEST(KeysInJapanese, TheListsShowTheLabelsWithoutTheirMnemonics) {
    const ChildRun child = RunTestsInChild(
        "JapaneseKeysChild.*", {{"BDS_JAPANESE_CHILD", "1"}, {"LANGUAGE", "ja"}, {"LANG", "C.UTF-8"}}, true);
    EXPECT_TRUE(child.Succeeded()) << "the child ended with status " << child.status << " after printing:\n"
                                   << child.printed;
}

}  // namespace
