// Opening and saving through the main window, with real files in a
// temporary directory.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "GuiTest.h"
#include "MessageBoxes.h"
#include "TempDir.h"
#include "canvas/DrawPanel.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace {

// Adds an on-disk working directory to the main-window fixture; the frame that the tests drive
// comes from FrameTest.
class MapFiles : public FrameTest {
protected:
    TempDir m_temp{"bdsfiles"};
    // Members are initialised in the order they are declared, so this line must stay below m_temp,
    // which it reads.
    std::string dir = m_temp.Str();
};

}  // namespace

TEST_F(MapFiles, OpeningAMapReplacesTheDocument) {
    Map island(12, 9);
    island.SetName("Island");
    island.SetAuthor("Mapper");
    island.SetTileset(2);
    island.Fill(Element(codes::kPlains));
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(island, dir + "/island.bds"));

    // Puts an entry in the history first. Without it, the CanUndo check below would hold even if
    // opening left the old history in place.
    frame->AddUndoPoint();
    EXPECT_TRUE(frame->DoOpenRead(wxFileName(dir + "/island.bds")));
    EXPECT_EQ(12, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(2, frame->GetDocument().GetMap().GetTileset());
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_FALSE(frame->GetDocument().GetHistory().CanUndo());
    EXPECT_EQ(wxFileName(dir + "/island.bds"), frame->GetFileName());
    EXPECT_EQ("Island (by Mapper)", frame->GetStatusBar()->GetStatusText(0));
    // The canvas is refitted to the opened map at 16 pixels a cell, here 192 x 144.
    EXPECT_EQ(wxSize(16 * 12, 16 * 9), frame->GetCanvas()->GetClientSize());
}

// A save killed half-way leaves a hidden temporary file beside the map;
// opening the map removes it once it is a minute old and nobody writes it.
TEST_F(MapFiles, OpeningAMapSweepsWhatKilledSavesOfItLeft) {
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Map(4, 4), dir + "/m.bds"));
    const std::string left = dir + "/.m.bds.tmpq1w2e3r4";
    const std::string young = dir + "/.m.bds.tmpa1s2d3f4";
    for (const std::string& path : {left, young}) {
        std::ofstream(path) << "half a map";
    }
    const timeval past[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ::utimes(left.c_str(), past);
    EXPECT_TRUE(frame->DoOpenRead(wxFileName(dir + "/m.bds")));
    EXPECT_FALSE(wxFileExists(left));
    EXPECT_TRUE(wxFileExists(young));
}

namespace {

// An error box with the program's sentence and, below it, the file and the
// system's reason.
class FileErrorBox : public wxExpectModalBase<wxMessageDialog, FileErrorBox> {
public:
    FileErrorBox(const char* text, std::string second) : m_text(text), m_second(std::move(second)) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(m_text, dialog->GetMessage());
        EXPECT_EQ(wxString::FromUTF8(m_second), dialog->GetExtendedMessage());
        EXPECT_EQ(wxICON_ERROR, dialog->GetMessageDialogStyle() & wxICON_MASK);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "a file error box"; }

private:
    wxString m_text;
    std::string m_second;
};

}  // namespace

// A save that fails says so in the program's words and names the file and
// the system's reason on the box's second line.
TEST_F(MapFiles, AFailedSaveNamesTheFileAndTheReason) {
    ASSERT_EQ(0, ::mkfifo((dir + "/pipe.bds").c_str(), 0600));
    std::ofstream(dir + "/plain") << "a file";
    const struct {
        std::string path;
        const char* message;
        const char* reason;
        // clang-format off
    } cases[] = {
        {dir + "/pipe.bds", io::kMessageCannotOpen, "a named pipe (FIFO), not a regular file"},
        {dir + "/plain/map.bds", io::kMessageCannotOpen, "Not a directory"},
        {dir + "/missing/map.bds", io::kMessageCannotOpen, "No such file or directory"},
    };
    // clang-format on
    for (const auto& c : cases) {
        wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveWrite(wxFileName(c.path))),
                      FileErrorBox(c.message, c.path + ": " + c.reason));
    }
    // A full disk, as a file size limit makes it: the old file stays.
    std::ofstream(dir + "/full.bds") << "old";
    frame->GetDocument().Replace(Map(200, 200));
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const rlimit small{4096, old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveWrite(wxFileName(dir + "/full.bds"))),
                  FileErrorBox(io::kMessageWriteFailed, dir + "/full.bds: File too large"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ("old", ReadText(dir + "/full.bds"));
}

// The preferred author is UTF-8; a new map and a file without an author
// both hold it as one-byte map text.
TEST_F(MapFiles, APreferredAuthorBeyondAsciiReadsAsInANewMap) {
    Map island(12, 9);
    // Only a file with an empty author falls back to the preference, so the author is emptied
    // explicitly.
    island.SetAuthor("");
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(island, dir + "/island.bds"));
    g_infoDefaultAuthor = "Jos\xC3\xA9";
    frame->DoNewReset();
    // Copied out now, because the open that follows replaces the map.
    const std::string fresh = frame->GetDocument().GetMap().GetAuthor();
    EXPECT_TRUE(frame->DoOpenRead(wxFileName(dir + "/island.bds")));
    // The two UTF-8 bytes C3 A9 become the single byte E9.
    EXPECT_EQ("Jos\xE9", fresh);
    EXPECT_EQ(fresh, frame->GetDocument().GetMap().GetAuthor());
    EXPECT_EQ(wxString::FromUTF8("[untitled] (by Jos\xC3\xA9)"), frame->GetStatusBar()->GetStatusText(0));
    ResetPreferences();
}

TEST_F(MapFiles, AFileThatIsNoMapIsReportedAndChangesNothing) {
    std::ofstream(dir + "/notes.bds") << "shopping list";
    EditMap(frame, [&](Map& m) { m.SetName("kept"); });
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpenRead(wxFileName(dir + "/notes.bds"))),
                  Told("The selected file could not be identified."));
    EXPECT_EQ("kept", frame->GetDocument().GetMap().GetName());

    wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpenRead(wxFileName(dir + "/missing.bds"))),
                  Told("Failed to open the selected file."));
    EXPECT_EQ("kept", frame->GetDocument().GetMap().GetName());
}

TEST_F(MapFiles, SavingWritesTheFileAndClearsTheModifiedFlag) {
    EditMap(frame, [&](Map& m) { m.SetName("Saved"); });
    frame->AddUndoPoint();
    frame->GetDocument().SetModified(true);
    EXPECT_TRUE(frame->DoSaveWrite(wxFileName(dir + "/saved.bds")));
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    // Saving leaves the current map clean but marks the newest undo entry as modified, since that
    // state no longer matches the file.
    EXPECT_TRUE(frame->GetDocument().GetHistory().UndoList().back().IsDirty()) << "undoing past a save shows a change";
    EXPECT_EQ(wxFileName(dir + "/saved.bds"), frame->GetFileName());
    // Reads the file directly instead of through the frame, so the check rests on what reached the
    // disk.
    const io::DecodeResult back = io::ReadMapFile(dir + "/saved.bds");
    ASSERT_TRUE(back.map.has_value());
    EXPECT_EQ("Saved", back.map->GetName());
}
