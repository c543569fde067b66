// Opening and saving through the main window, with real files in a
// temporary directory.

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/time.h>
#include <unistd.h>

#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "GuiTest.h"
#include "TempDir.h"
#include "canvas/DrawPanel.h"
#include "io/MapFile.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"

namespace {

class MapFiles : public FrameTest {
protected:
    TempDir m_temp{"bdsfiles"};
    std::string dir = m_temp.Str();
};

class AnswerError : public wxExpectModal<wxMessageDialog> {
public:
    explicit AnswerError(const char* text) : wxExpectModal<wxMessageDialog>(wxID_OK), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(m_text, dialog->GetMessage());
        return wxID_OK;
    }

private:
    wxString m_text;
};

}  // namespace

TEST_F(MapFiles, OpeningAMapReplacesTheDocument) {
    Map island(12, 9);
    island.SetName("Island");
    island.SetAuthor("Mapper");
    island.SetTileset(2);
    island.Fill(Element(codes::kPlains));
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(island, dir + "/island.bds"));

    frame->AddUndoPoint();
    EXPECT_TRUE(frame->DoOpenRead(wxFileName(dir + "/island.bds")));
    EXPECT_EQ(12, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(2, frame->GetDocument().GetMap().GetTileset());
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_FALSE(frame->GetDocument().GetHistory().CanUndo());
    EXPECT_EQ(wxFileName(dir + "/island.bds"), frame->GetFileName());
    EXPECT_EQ("Island (by Mapper)", frame->GetStatusBar()->GetStatusText(0));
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

// The preferred author is UTF-8; a new map and a file without an author
// both hold it as one-byte map text.
TEST_F(MapFiles, APreferredAuthorBeyondAsciiReadsAsInANewMap) {
    Map island(12, 9);
    island.SetAuthor("");
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(island, dir + "/island.bds"));
    g_infoDefaultAuthor = "Jos\xC3\xA9";
    frame->DoNewReset();
    const std::string fresh = frame->GetDocument().GetMap().GetAuthor();
    EXPECT_TRUE(frame->DoOpenRead(wxFileName(dir + "/island.bds")));
    EXPECT_EQ("Jos\xE9", fresh);
    EXPECT_EQ(fresh, frame->GetDocument().GetMap().GetAuthor());
    EXPECT_EQ(wxString::FromUTF8("[untitled] (by Jos\xC3\xA9)"), frame->GetStatusBar()->GetStatusText(0));
    ResetPreferences();
}

TEST_F(MapFiles, AFileThatIsNoMapIsReportedAndChangesNothing) {
    std::ofstream(dir + "/notes.bds") << "shopping list";
    EditMap(frame, [&](Map& m) { m.SetName("kept"); });
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpenRead(wxFileName(dir + "/notes.bds"))),
                  AnswerError("The selected file could not be identified."));
    EXPECT_EQ("kept", frame->GetDocument().GetMap().GetName());

    wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpenRead(wxFileName(dir + "/missing.bds"))),
                  AnswerError("Failed to open the selected file."));
    EXPECT_EQ("kept", frame->GetDocument().GetMap().GetName());
}

TEST_F(MapFiles, SavingWritesTheFileAndClearsTheModifiedFlag) {
    EditMap(frame, [&](Map& m) { m.SetName("Saved"); });
    frame->AddUndoPoint();
    frame->GetDocument().SetModified(true);
    EXPECT_TRUE(frame->DoSaveWrite(wxFileName(dir + "/saved.bds")));
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_TRUE(frame->GetDocument().GetHistory().UndoList().back().IsDirty()) << "undoing past a save shows a change";
    EXPECT_EQ(wxFileName(dir + "/saved.bds"), frame->GetFileName());
    const io::DecodeResult back = io::ReadMapFile(dir + "/saved.bds");
    ASSERT_TRUE(back.map.has_value());
    EXPECT_EQ("Saved", back.map->GetName());
}
