// The keys the user chooses: the Keyboard Shortcuts dialog refuses a key
// another command has, a changed key works in the next window (the next
// start) as the toolkit delivers it, a damaged keys file gives the
// defaults with a note; and the command finder runs a command found by
// typing part of its name, never one that cannot run now.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <wx/listctrl.h>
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
#include "ui/KeyNames.h"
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

// The dialog's key field: the text control that takes Enter.
wxTextCtrl* KeyField(DialogShortcuts* dialog) {
    for (wxWindow* child : dialog->GetChildren()) {
        auto* text = dynamic_cast<wxTextCtrl*>(child);
        if (text && text->HasFlag(wxTE_PROCESS_ENTER)) return text;
    }
    return nullptr;
}

// Whether the column `column` of the list in `dialog` shows each row's text
// whole, with room to spare on either side.
void ExpectColumnShowsItsTexts(wxDialog* dialog, int column) {
    wxListCtrl* list = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (!list) list = dynamic_cast<wxListCtrl*>(child);
    ASSERT_NE(nullptr, list);
    ASSERT_GT(list->GetItemCount(), 0);
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const wxString text = list->GetItemText(row, column);
        EXPECT_LE(list->GetTextExtent(text).x + 8, list->GetColumnWidth(column)) << text;
    }
}

// Presses Ctrl+Alt and a letter in a text control.
void PressWithCtrlAlt(wxTextCtrl* field, int letter) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = letter;
    event.m_controlDown = true;
    event.m_altDown = true;
    event.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(event);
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

// Without a catalog for the language a key is shown as the keys file
// writes it, and only the English words are read.
TEST(KeyNames, EnglishKeysAreShownAndReadAsTheFileWritesThem) {
    struct Case {
        const char* typed;
        std::optional<std::string> key;
    };
    // clang-format off
    const Case cases[] = {
        {"Ctrl+Shift+E",    "Ctrl+Shift+E"},
        {"shift+ctrl+e",    "Ctrl+Shift+E"},
        {" Ctrl + Alt + L ", "Ctrl+Alt+L"},
        {"Delete",          "Delete"},
        {"Del",             "Delete"},
        {"Escape",          "Esc"},
        {"Ctrl++",          "Ctrl++"},
        {"+",               "+"},
        {"F12",             "F12"},
        {"Alt+PgUp",        "Alt+PgUp"},
        {"Strg+S",          std::nullopt},
        {"Ctrl+",           std::nullopt},
        {"Ctrl+Banana",     std::nullopt},
        {"",                std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.key, ReadShownKey(wxString::FromUTF8(c.typed))) << c.typed;
        if (c.key) {
            EXPECT_EQ(wxString::FromUTF8(*c.key), ShownKey(*c.key)) << c.typed;
        }
    }
    EXPECT_EQ("", ShownKey(""));
}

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

// Runs only as the child of the test below, with the language it sets.
TEST(GermanKeysChild, KeysAreShownTypedAndPressedInGermanAndKeptInEnglish) {
    if (std::getenv("BDS_GERMAN_KEYS_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of KeysInGerman";
    InstallTranslations();
    ResetPreferences();
    // Each key as the keys file writes it and as the German menus name it;
    // the German words are read back in any case, the English ones too.
    struct Case {
        const char* key;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"Ctrl+Shift+E", "Strg+Umschalt+E"},
        {"Ctrl+S",       "Strg+S"},
        {"Alt+F4",       "Alt+F4"},
        {"Delete",       "Entf"},
        {"Insert",       "Einfg"},
        {"Esc",          "Esc"},
        {"Enter",        "Eingabe"},
        {"Home",         "Pos1"},
        {"Alt+PgUp",     "Alt+Bild auf"},
        {"Shift+Space",  "Umschalt+Leertaste"},
        {"Ctrl++",       "Strg++"},
        {"P",            "P"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const wxString shown = wxString::FromUTF8(c.shown);
        EXPECT_EQ(shown, ShownKey(c.key)) << c.key;
        EXPECT_EQ(std::optional<std::string>(c.key), ReadShownKey(shown)) << c.shown;
        EXPECT_EQ(std::optional<std::string>(c.key), ReadShownKey(shown.Lower())) << c.shown;
        EXPECT_EQ(std::optional<std::string>(c.key), ReadShownKey(c.key)) << c.key;
    }
    // The menus' own order of the modifiers, and words that name no key.
    EXPECT_EQ(std::optional<std::string>("Ctrl+Shift+E"), ReadShownKey("Umschalt+Strg+E"));
    EXPECT_EQ(std::optional<std::string>("Ctrl+Alt+Delete"), ReadShownKey("Strg+Alt+Entf"));
    for (const char* typed : {"Strg+Banane", "Strg+", "Umschalt+Umschalt+E", "Hoch+E"})
        EXPECT_EQ(std::nullopt, ReadShownKey(wxString::FromUTF8(typed))) << typed;

    // A configuration folder of this test's own.
    TempDir dir("bdsgermankeys");
    const ScopedEnvironment keep{"XDG_CONFIG_HOME"};
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    const auto steps = [](DialogShortcuts* dialog) {
        // The filter finds a key in German and in English.
        for (const char* filter : {"strg+g", "ctrl+g"}) {
            dialog->SetFilter(filter);
            EXPECT_EQ(std::vector<wxString>{wxString::FromUTF8("Gitter zeigen\tStrg+G")}, dialog->ShownRows())
                << filter;
        }
        EXPECT_TRUE(dialog->Choose("Show Grid"));
        wxTextCtrl* field = KeyField(dialog);
        EXPECT_NE(nullptr, field);
        if (!field) return wxID_CANCEL;
        EXPECT_EQ("Strg+G", field->GetValue());
        EXPECT_FALSE(dialog->TypeKey("Strg+S"));
        EXPECT_EQ("Schon die Taste von Speichern.", dialog->GetNote());
        EXPECT_FALSE(dialog->TypeKey("Strg+Banane"));
        EXPECT_EQ(wxString::FromUTF8("Keine Taste: so schreiben wie die Menüs, z. B. Strg+Umschalt+K."),
                  dialog->GetNote());
        EXPECT_TRUE(dialog->TypeKey("strg+umschalt+g"));
        EXPECT_TRUE(dialog->AssignKey());
        dialog->SetFilter("");
        // The field shows the key in German again, and takes it back as it is.
        EXPECT_TRUE(dialog->Choose("Show Grid"));
        EXPECT_EQ("Strg+Umschalt+G", field->GetValue());
        EXPECT_TRUE(dialog->AssignKey());
        // A key pressed with modifiers is written in German.
        EXPECT_TRUE(dialog->Choose("Save As"));
        PressWithCtrlAlt(field, 'L');
        EXPECT_EQ("Strg+Alt+L", field->GetValue());
        EXPECT_TRUE(dialog->AssignKey());
        dialog->SetFilter("umschalt+g");
        EXPECT_EQ(std::vector<wxString>{wxString::FromUTF8("Gitter zeigen\tStrg+Umschalt+G")}, dialog->ShownRows());
        // The German keys are longer than the English ones: their column
        // shows them whole.
        dialog->SetFilter("");
        ExpectColumnShowsItsTexts(dialog, 2);
        return wxID_OK;
    };
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoKeyboardShortcuts()), WithDialog<DialogShortcuts>(steps));
    // The file and the menus' accelerators keep the English form.
    EXPECT_EQ("BDS keys 1\nSave As=Ctrl+Alt+L\nShow Grid=Ctrl+Shift+G\n", FileText(io::KeyBindingsFile()));
    EXPECT_EQ("Gitte&r zeigen\tCtrl+Shift+G", frame->GetMenuBar()->FindItem(ID_ViewShowGrid)->GetItemLabel());
    EXPECT_NE(wxNOT_FOUND, frame->KeysAndMouseText().Find("  Strg+Umschalt+G\tGitter zeigen\n"));

    // The finder shows the key in German and finds it in either form.
    const auto find = [](CommandFinder* finder) {
        for (const char* search : {"strg+umschalt+g", "ctrl+shift+g"}) {
            finder->SetSearch(search);
            EXPECT_EQ(std::vector<wxString>{wxString::FromUTF8(
                          "Gitter zeigen\tStrg+Umschalt+G\tEine Linie zwischen den Feldern zeigen oder verbergen.")},
                      finder->ShownRows())
                << search;
        }
        finder->SetSearch("");
        ExpectColumnShowsItsTexts(finder, 1);
        return wxID_CANCEL;
    };
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoFindCommand()), WithDialog<CommandFinder>(find));
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    Pump();
}

TEST(KeysInGerman, KeysAreShownTypedAndPressedInGermanAndKeptInEnglish) {
    const ChildRun child = RunTestsInChild(
        "GermanKeysChild.*", {{"BDS_GERMAN_KEYS_CHILD", "1"}, {"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, true);
    EXPECT_TRUE(child.Succeeded()) << "the child ended with status " << child.status << " after printing:\n"
                                   << child.printed;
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
