// The preferences file read at start-up, written into a temporary working
// directory, and the small helpers of the program.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include "EditorProcess.h"
#include "GuiTest.h"
#include "TempDir.h"
#include "app/AppMain.h"
#include "app/FrameMain.h"
#include "dialogs/PreferencesFile.h"
#include "model/TileCodes.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace {

struct Prefs {
    int volume = 50;
    bool volumeEnable = true;
    int width = 30;
    int height = 20;
    int terrain = 60;
    int tileset = 0;
    std::string author = "[unknown]";
    int undo = 30;
    bool cursor = true;
};

Prefs Current() {
    return Prefs{g_infoVolume,        g_infoVolumeEnable,   g_infoDefaultWidth,
                 g_infoDefaultHeight, g_infoDefaultTerrain, g_infoDefaultTileset,
                 g_infoDefaultAuthor, g_infoUndoLimit,      g_infoDrawCursor};
}

void ExpectPrefs(const Prefs& want, const Prefs& got, const std::string& label) {
    EXPECT_EQ(want.volume, got.volume) << label;
    EXPECT_EQ(want.volumeEnable, got.volumeEnable) << label;
    EXPECT_EQ(want.width, got.width) << label;
    EXPECT_EQ(want.height, got.height) << label;
    EXPECT_EQ(want.terrain, got.terrain) << label;
    EXPECT_EQ(want.tileset, got.tileset) << label;
    EXPECT_EQ(want.author, got.author) << label;
    EXPECT_EQ(want.undo, got.undo) << label;
    EXPECT_EQ(want.cursor, got.cursor) << label;
}

// Runs each test in an empty temporary working directory.
class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_work.emplace(m_dir);
        // Something other than the defaults, so that a load must set them.
        g_infoVolume = 7;
        g_infoDefaultWidth = 3;
        g_infoDefaultAuthor = "someone";
        g_infoDrawCursor = false;
    }
    void TearDown() override {
        m_work.reset();
        ResetPreferences();
    }
    void Write(const std::string& text) {
        std::ofstream out(m_dir + "/BDSMapEditor.ini", std::ios::binary);
        out << text;
    }
    TempDir m_temp{"bdsprefs"};
    std::string m_dir = m_temp.Str();
    std::optional<ScopedWorkingDirectory> m_work;
};

const char* const kAllKeys =
    "Volume=80\nVolumeEnable=0\nDefaultWidth=40\nDefaultHeight=25\nDefaultTerrain=90\n"
    "DefaultTileset=2\nDefaultAuthor=Mapper\nUndoLimit=50\nDrawCursor=0\n";

}  // namespace

TEST_F(PreferencesFile, MissingFileGivesDefaultsAndIsNotCreated) {
    EXPECT_TRUE(AppMain::LoadPreferences());
    ExpectPrefs(Prefs{}, Current(), "missing file");
    EXPECT_FALSE(wxFileExists(m_dir + "/BDSMapEditor.ini"));
}

TEST_F(PreferencesFile, EveryKeyIsReadWhenConfigVersionIsOne) {
    Write(std::string("ConfigVersion=1\n") + kAllKeys);
    const std::string before = ReadText(m_dir + "/BDSMapEditor.ini");
    AppMain::LoadPreferences();
    ExpectPrefs(Prefs{80, false, 40, 25, 90, 2, "Mapper", 50, false}, Current(), "all keys");
    EXPECT_EQ(before, ReadText(m_dir + "/BDSMapEditor.ini")) << "loading never changes the file";
}

TEST_F(PreferencesFile, AnyOtherConfigVersionIgnoresTheWholeFile) {
    for (const char* version : {"ConfigVersion=2\n", "ConfigVersion=0\n", "ConfigVersion=x\n", ""}) {
        Write(std::string(version) + kAllKeys);
        AppMain::LoadPreferences();
        ExpectPrefs(Prefs{}, Current(), version);
    }
}

TEST_F(PreferencesFile, EachKeyIsCorrectedOnItsOwn) {
    const std::string fifty(50, 'a');
    const std::string fiftyOne(51, 'a');
    struct Case {
        std::string line;
        std::function<void(Prefs&)> expect;
    };
    // clang-format off
    const Case cases[] = {
        {"DefaultWidth=10000", [](Prefs& p) { p.width = 10000; }},
        {"DefaultWidth=10001", [](Prefs&) {}},
        {"DefaultWidth=0", [](Prefs&) {}},
        {"DefaultWidth=-5", [](Prefs&) {}},
        {"DefaultWidth=abc", [](Prefs&) {}},
        {"DefaultWidth=40x", [](Prefs&) {}},
        {"DefaultWidth=99999999999999999999", [](Prefs&) {}},
        {"DefaultHeight=1", [](Prefs& p) { p.height = 1; }},
        {"DefaultHeight=10001", [](Prefs&) {}},
        {"Volume=100", [](Prefs& p) { p.volume = 100; }},
        {"Volume=101", [](Prefs&) {}},
        {"Volume=-1", [](Prefs&) {}},
        {"DefaultTileset=5", [](Prefs& p) { p.tileset = 5; }},
        {"DefaultTileset=6", [](Prefs&) {}},
        {"DefaultTileset=-1", [](Prefs&) {}},
        {"DefaultTerrain=2", [](Prefs&) {}},
        {"DefaultTerrain=150", [](Prefs& p) { p.terrain = 150; }},
        {"DefaultTerrain=1", [](Prefs& p) { p.terrain = 1; }},
        {"UndoLimit=25", [](Prefs&) {}},
        {"UndoLimit=100", [](Prefs& p) { p.undo = 100; }},
        {"DefaultAuthor=" + fifty, [fifty](Prefs& p) { p.author = fifty; }},
        {"DefaultAuthor=" + fiftyOne, [](Prefs&) {}},
        {"DefaultAuthor=", [](Prefs& p) { p.author = ""; }},
        {"DefaultAuthor=Jos\xC3\xA9", [](Prefs& p) { p.author = "Jos\xC3\xA9"; }},
        {"DrawCursor=2", [](Prefs& p) { p.cursor = true; }},
        {"DrawCursor=0", [](Prefs& p) { p.cursor = false; }},
        {"VolumeEnable=0", [](Prefs& p) { p.volumeEnable = false; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A correct neighbour key shows that a correction stays local.
        const bool undoLine = c.line.rfind("UndoLimit", 0) == 0;
        Write("ConfigVersion=1\n" + std::string(undoLine ? "" : "UndoLimit=40\n") + c.line + "\n");
        AppMain::LoadPreferences();
        Prefs want;
        if (!undoLine) want.undo = 40;
        c.expect(want);
        ExpectPrefs(want, Current(), c.line);
    }
}

TEST_F(PreferencesFile, WhatIsWrittenIsReadBack) {
    EditorPreferences written;
    written.volume = 80;
    written.volumeEnable = false;
    written.defaultWidth = 64;
    written.defaultHeight = 48;
    written.defaultTerrain = codes::kMountain;
    written.defaultTileset = 5;
    written.defaultAuthor = "Jos\xC3\xA9";
    written.undoLimit = 100;
    written.drawCursor = false;
    WritePreferencesFile(written);
    const EditorPreferences read = ReadPreferencesFile();
    ExpectPrefs(Prefs{80, false, 64, 48, codes::kMountain, 5, "Jos\xC3\xA9", 100, false},
                Prefs{read.volume, read.volumeEnable, read.defaultWidth, read.defaultHeight, read.defaultTerrain,
                      read.defaultTileset, read.defaultAuthor, read.undoLimit, read.drawCursor},
                "read back");
    EXPECT_FALSE(DrawCursorForNextStart(true));
}

TEST_F(PreferencesFile, TheCursorSwitchForTheNextStartIsTheOneInForceUnlessTheFileSaysOtherwise) {
    EXPECT_TRUE(DrawCursorForNextStart(true)) << "no file";
    EXPECT_FALSE(DrawCursorForNextStart(false)) << "no file";
    Write("ConfigVersion=2\nDrawCursor=0\n");
    EXPECT_TRUE(DrawCursorForNextStart(true)) << "a file of another version says nothing";
    Write("ConfigVersion=1\nVolume=3\n");
    EXPECT_FALSE(DrawCursorForNextStart(false)) << "a file without the key says nothing";
    Write("ConfigVersion=1\nDrawCursor=0\n");
    EXPECT_FALSE(DrawCursorForNextStart(true));
}

namespace {

// Counts what the toolkit would have told the user while it is installed.
class ToolkitMessages : public wxLog {
public:
    ToolkitMessages() : m_old(wxLog::SetActiveTarget(this)) {}
    ~ToolkitMessages() override { wxLog::SetActiveTarget(m_old); }
    std::vector<std::string> texts;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { texts.push_back(text.utf8_string()); }

private:
    wxLog* m_old;
};

}  // namespace

// A preferences file someone else put into a shared working folder, or one
// damaged by hand: each line is taken by the file's own rules, and nothing
// stops the start or asks the user anything.
TEST_F(PreferencesFile, PlantedAndDamagedLinesAreTakenByTheFilesRules) {
    ScopedEnvironment keep({"BDS_TEST_AUTHOR"});
    ::setenv("BDS_TEST_AUTHOR", "Ann", 1);
    struct Case {
        std::string text;
        std::function<void(Prefs&)> expect;
    };
    // clang-format off
    const Case cases[] = {
        // Lines without a key, or without "=", are skipped.
        {"ConfigVersion=1\n=1\n = 2\nVolume=80\nDefaultWidth\n", [](Prefs& p) { p.volume = 80; }},
        // The last of repeated keys counts.
        {"ConfigVersion=1\nVolume=80\nVolume=90\nConfigVersion=1\n", [](Prefs& p) { p.volume = 90; }},
        {"ConfigVersion=1\nConfigVersion=2\nVolume=80\n", [](Prefs&) {}},
        // White space around keys and before values; comments.
        {"  ConfigVersion = 1\r\n\tVolume =  80\n#DefaultWidth=40\n;DefaultHeight=40\n",
         [](Prefs& p) { p.volume = 80; }},
        // Old and new line ends.
        {"ConfigVersion=1\rVolume=80\r\nDefaultWidth=40", [](Prefs& p) { p.volume = 80; p.width = 40; }},
        // Keys in a section are not the program's; "[]" leads back to the top.
        {"ConfigVersion=1\n[other]\nVolume=80\n[]\nDefaultWidth=40\n[a/..]\nDefaultHeight=40\n[broken\nUndoLimit=50\n",
         [](Prefs& p) { p.width = 40; p.height = 40; p.undo = 50; }},
        {"[other]\nConfigVersion=1\nVolume=80\n", [](Prefs&) {}},
        // A zero character ends the line for the reader.
        {std::string("ConfigVersion=1\nVolume=8") + std::string(1, '\0') + "0\n", [](Prefs& p) { p.volume = 8; }},
        // A byte order mark; a file that is no UTF-8 is read a byte a character.
        {"\xEF\xBB\xBF" "ConfigVersion=1\nVolume=80\n", [](Prefs& p) { p.volume = 80; }},
        {"ConfigVersion=1\nDefaultAuthor=Jos\xE9\n", [](Prefs& p) { p.author = "Jos\xC3\xA9"; }},
        // The author's escapes undone and environment variables expanded.
        {"ConfigVersion=1\nDefaultAuthor=\"  Ann \\\"A\\\" \"\n", [](Prefs& p) { p.author = "  Ann \"A\" "; }},
        {"ConfigVersion=1\nDefaultAuthor=a\\tb\\\\c\\qd\\\n", [](Prefs& p) { p.author = "a\tb\\cd"; }},
        {"ConfigVersion=1\nDefaultAuthor=by ${BDS_TEST_AUTHOR} and $BDS_TEST_AUTHOR\n",
         [](Prefs& p) { p.author = "by Ann and Ann"; }},
        {"ConfigVersion=1\nDefaultAuthor=${BDS_TEST_AUTHOR\n", [](Prefs& p) { p.author = "Ann"; }},
        {"ConfigVersion=1\nDefaultAuthor=\"quoted\"x\"\n", [](Prefs& p) { p.author = "quotedx"; }},
        // An escaped "=" belongs to the key.
        {"ConfigVersion=1\nVolume\\=80=3\nDefault\\Width=40\n", [](Prefs& p) { p.width = 40; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        Write(c.text);
        ToolkitMessages messages;
        EXPECT_TRUE(AppMain::LoadPreferences());
        Prefs want;
        c.expect(want);
        ExpectPrefs(want, Current(), c.text);
        EXPECT_TRUE(AppMain::PreferencesProblem().empty()) << c.text;
        EXPECT_EQ(messages.texts, std::vector<std::string>{}) << c.text;
    }
}

// 20 MB of empty lines took the toolkit half a minute and gigabytes: a file
// larger than any preferences file can be is not read at all, and the status
// bar says so; so does one that cannot be read.
TEST_F(PreferencesFile, AFileNoPreferencesFileCanBeIsNotReadAndTheStatusBarSaysSo) {
    const std::string path = m_dir + "/BDSMapEditor.ini";
    const std::string head = "ConfigVersion=1\nVolume=80\n";
    Write(head + std::string(kMaxPreferencesFileBytes - head.size(), '\n'));
    AppMain::LoadPreferences();
    EXPECT_EQ(80, g_infoVolume) << "the largest file is read";
    EXPECT_TRUE(AppMain::PreferencesProblem().empty());

    const struct {
        const char* name;
        std::function<void()> make;
        const char* problem;
        // clang-format off
    } cases[] = {
        {"one byte more", [&] { Write(head + std::string(kMaxPreferencesFileBytes - head.size() + 1, '\n')); },
         "BDSMapEditor.ini is too large to be a preferences file; the defaults apply."},
        {"200 MB", [&] { Write(head); ASSERT_EQ(0, ::truncate(path.c_str(), 200 << 20)); },
         "BDSMapEditor.ini is too large to be a preferences file; the defaults apply."},
        {"a FIFO", [&] { ::unlink(path.c_str()); ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); },
         "BDSMapEditor.ini cannot be read; the default preferences apply."},
        {"a folder", [&] { ::unlink(path.c_str()); ASSERT_EQ(0, ::mkdir(path.c_str(), 0700)); },
         "BDSMapEditor.ini cannot be read; the default preferences apply."},
    };
    // clang-format on
    for (const auto& c : cases) {
        c.make();
        g_infoVolume = 7;
        ToolkitMessages messages;
        AppMain::LoadPreferences();
        EXPECT_EQ(50, g_infoVolume) << c.name;
        EXPECT_EQ(c.problem, AppMain::PreferencesProblem()) << c.name;
        EXPECT_EQ(messages.texts, std::vector<std::string>{}) << c.name;
    }
    ::rmdir(path.c_str());

    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    AppMain::ShowPreferencesProblem(*frame);
    EXPECT_EQ(wxString::FromUTF8(AppMain::PreferencesProblem()), frame->GetStatusBar()->GetStatusText(0));
    frame->Destroy();
    Pump();
}

// Writing keeps every line it does not own where it was (comments, lines
// without a key, sections and their keys), sets the program's keys where
// they are (the last of repeated ones) and adds the missing ones after the
// last key outside any section, in the dialog's order.
TEST_F(PreferencesFile, WritingKeepsTheLinesItDoesNotOwn) {
    Write("; shared settings\nVolume=80\nOther=x\nVolume=90\n=1\nbroken line\n\n[section]\nVolume=3\n");
    EditorPreferences chosen;
    chosen.volume = 40;
    chosen.defaultAuthor = " Ann\t\"A\"";
    ASSERT_TRUE(WritePreferencesFile(chosen));
    EXPECT_EQ(
        ReadText(m_dir + "/BDSMapEditor.ini"),
        "; shared settings\nVolume=80\nOther=x\nVolume=40\nConfigVersion=1\nVolumeEnable=1\n"
        "DefaultWidth=30\nDefaultHeight=20\nDefaultTerrain=60\nDefaultTileset=0\n"
        "DefaultAuthor=\" Ann\\t\\\"A\\\"\"\nUndoLimit=30\nDrawCursor=1\nWheelScrolls=0\n=1\nbroken line\n\n[section]\n"
        "Volume=3\n");
    const EditorPreferences read = ReadPreferencesFile();
    EXPECT_EQ(40, read.volume);
    EXPECT_EQ(" Ann\t\"A\"", read.defaultAuthor);

    // Only sections: the keys go to the top, before them.
    Write("[section]\nVolume=3\n");
    ASSERT_TRUE(WritePreferencesFile(chosen));
    EXPECT_EQ(0u, ReadText(m_dir + "/BDSMapEditor.ini").find("ConfigVersion=1\nVolume=40\n"));
    EXPECT_NE(std::string::npos, ReadText(m_dir + "/BDSMapEditor.ini").find("WheelScrolls=0\n[section]\nVolume=3\n"));
}

// The editor program itself, started in a folder whose preferences file
// holds a line without a key and repeated keys: it shows its window and
// paints it, with nothing in between.
TEST(PreferencesStart, APlantedPreferencesFileDoesNotStopTheEditor) {
    TempDir home{"bds-prefs-start"};
    std::filesystem::create_directories(home / "work");
    {
        std::ofstream out(home / "work/BDSMapEditor.ini", std::ios::binary);
        out << "ConfigVersion=1\n=1\nDefaultWidth=12\nDefaultWidth=14\nDefaultAuthor=${HOME\n";
    }
    const EditorRun run = RunEditorUntilFirstPaint(home / "state", home / "work", 60);
    EXPECT_TRUE(run.ended) << "the editor did not show its window";
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

TEST(PreferenceStore, HoldsWhatWasStoredUntilReset) {
    EditorPreferences stored;
    stored.defaultWidth = 12;
    stored.defaultHeight = 7;
    stored.defaultTerrain = codes::kWoods;
    stored.defaultTileset = 3;
    stored.defaultAuthor = "Jos\xC3\xA9";  // UTF-8
    stored.undoLimit = 50;
    stored.drawCursor = false;
    StorePreferences(stored);
    EXPECT_EQ(12, g_infoDefaultWidth);
    EXPECT_EQ(50, g_infoUndoLimit);
    EXPECT_FALSE(g_infoDrawCursor);
    EXPECT_EQ("Jos\xC3\xA9", StoredPreferences().defaultAuthor);
    const MapDefaults preferred = PreferredMapDefaults();
    EXPECT_EQ(12, preferred.width);
    EXPECT_EQ(7, preferred.height);
    EXPECT_EQ(codes::kWoods, preferred.terrain);
    EXPECT_EQ(3, preferred.tileset);
    EXPECT_EQ("Jos\xE9", preferred.author) << "a new map holds the author as map text";
    ResetPreferences();
    const Prefs defaults;
    ExpectPrefs(defaults, Current(), "after reset");
}

TEST(Helpers, ConvertToNumber) {
    const struct {
        const char* text;
        long value;
    } cases[] = {{"42", 42}, {" 42", 42}, {"42 ", 0}, {"", 0}, {"-7", -7}, {"abc", 0}, {"+5", 5}};
    for (const auto& c : cases) EXPECT_EQ(c.value, ConvertToNumber(c.text)) << '"' << c.text << '"';
}

TEST(Helpers, ConvertToString) {
    EXPECT_EQ("-12", ConvertToString(-12));
    EXPECT_EQ("0", ConvertToString(0));
}

TEST(Helpers, ProgramStrings) {
    SetProgramStrings();
    EXPECT_EQ("Brigadon Series Map Editor", g_messageboxTitle);
    EXPECT_EQ("1.0", g_version);
    EXPECT_EQ("BDSMapEditor", g_appname);
    EXPECT_EQ("BDSMapEditor-v1.0-map-part", g_clipboardstring);
}

TEST(Helpers, MapTextsSurviveTheToolkitUnchanged) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const wxString shown = MapTextToWx(every);
    EXPECT_EQ(256u, shown.length());
    EXPECT_EQ(every, MapTextFromWx(shown));
    EXPECT_EQ(wxString(wxUniChar(0xE9)), MapTextToWx("\xE9"));
    // A character that does not fit into a byte cannot be stored as itself.
    EXPECT_EQ("a?b", MapTextFromWx(wxString::FromUTF8("a\xE2\x82\xAC"
                                                      "b")));
}

// The scrolling wheel came after the other keys: it is written last, and a
// file from before it still reads as it always did.
TEST_F(PreferencesFile, TheWheelKeyComesLastAndFilesWithoutItReadAsBefore) {
    g_infoWheelScrolls = true;
    Write(std::string("ConfigVersion=1\n") + kAllKeys);
    AppMain::LoadPreferences();
    EXPECT_FALSE(g_infoWheelScrolls) << "without the key, the wheel switches armies";
    ExpectPrefs(Prefs{80, false, 40, 25, 90, 2, "Mapper", 50, false}, Current(), "the other keys");
    Write(std::string("ConfigVersion=1\n") + kAllKeys + "WheelScrolls=1\n");
    AppMain::LoadPreferences();
    EXPECT_TRUE(g_infoWheelScrolls);

    EditorPreferences written;
    written.wheelScrolls = true;
    WritePreferencesFile(written);
    const std::string text = ReadText(m_dir + "/BDSMapEditor.ini");
    const std::size_t key = text.find("WheelScrolls=1");
    ASSERT_NE(std::string::npos, key) << text;
    EXPECT_EQ(std::string::npos, text.find('=', key + 13)) << "no key after it:\n" << text;
    EXPECT_LT(text.find("DrawCursor="), key);
    EXPECT_TRUE(ReadPreferencesFile().wheelScrolls);
}
