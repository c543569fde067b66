// File > Open Recent: the maps opened or saved lately, kept across restarts
// in the state folder, never in the preferences file.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "../TempDir.h"
#include "DialogHook.h"
#include "EditorProcess.h"
#include "GuiTest.h"
#include "MessageBoxes.h"
#include "io/MapFile.h"
#include "io/RecentMaps.h"
#include "ui/Ids.h"

namespace {

// Fixture for the list tests: each starts without a list file, in an empty working folder, and
// keeps its maps in a second folder so that they do not count as stray files.
class RecentMaps : public FrameTest {
protected:
    void SetUp() override {
        // The list file is outside the temporary folders and outlives a test. It has to go before
        // FrameTest::SetUp makes the frame, which would otherwise start with an earlier test's
        // maps.
        std::filesystem::remove(io::RecentMapsFile());
        // The preferences file would be made in the working folder.
        m_cwd.emplace(m_work.Path());
        FrameTest::SetUp();
    }
    void TearDown() override {
        FrameTest::TearDown();
        // Looked at after the base teardown, so that a file written during it is noticed too.
        EXPECT_EQ(std::vector<std::string>{}, m_work.Entries()) << "no preferences file, nothing else";
        m_cwd.reset();
    }

    // A map file of its own name in the test's folder.
    std::string MakeMap(const std::string& name) {
        // The name goes into the map as well as the path, so a test can tell from GetName() which
        // file was opened.
        Map map(30, 20);
        map.SetName(name);
        const std::string path = m_maps / (name + ".bds");
        EXPECT_EQ(io::Outcome::kSuccess, io::SaveMapFile(map, path));
        return path;
    }

    // The submenu as the user sees it: one "label | help" line per entry.
    std::vector<std::string> Shown() const {
        std::vector<std::string> lines;
        // Ids are shown relative to wxID_FILE1 and the label keeps its mnemonic mark, so the first
        // entry reads "0 &1 <path> | Open <path>.".
        wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_FileOpenRecent);
        for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
            lines.push_back(std::to_string(entry->GetId() - wxID_FILE1) + " " + entry->GetItemLabel().ToStdString() +
                            " | " + entry->GetHelp().ToStdString());
        return lines;
    }

    void Restart() {
        // Destroy() only schedules the deletion of a top-level window; Pump() lets it happen
        // before the next frame is made. The new frame can then know the list only from the file.
        frame->Destroy();
        Pump();
        frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
        frame->Show();
        Pump();
    }

    TempDir m_work{"bds-recent-work"};
    TempDir m_maps{"bds-recent-maps"};
    // Optional, because the folder is entered in SetUp and left in TearDown.
    std::optional<ScopedWorkingDirectory> m_cwd;
};

}  // namespace

TEST_F(RecentMaps, TheLastEightOpenedOrSavedSurviveARestart) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_FileOpenRecent);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(std::vector<std::string>{}, Shown());
    EXPECT_FALSE(item->IsEnabled()) << "nothing to offer yet";

    std::vector<std::string> maps;
    // Ten maps for eight places. Opening 0 to 8 pushes out map0, saving map9 pushes out map1, and
    // opening map5 again only moves it, leaving 5, 9, 8, 7, 6, 4, 3, 2.
    for (int i = 0; i < 10; ++i) maps.push_back(MakeMap("map" + std::to_string(i)));
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame->DoOpenRead(wxFileName(maps[i])));
    ASSERT_TRUE(frame->DoSaveWrite(wxFileName(maps[9])));  // saving counts too
    ASSERT_TRUE(frame->DoOpenRead(wxFileName(maps[5])));   // opened again: first once more

    const std::vector<int> order = {5, 9, 8, 7, 6, 4, 3, 2};
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < order.size(); ++i)
        expected.push_back(std::to_string(i) + " &" + std::to_string(i + 1) + " " + maps[order[i]] + " | Open " +
                           maps[order[i]] + ".");
    EXPECT_EQ(expected, Shown());
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(ID_FileOpenRecent)->IsEnabled());

    Restart();
    EXPECT_EQ(expected, Shown()) << "the list comes back from the state folder";
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(ID_FileOpenRecent)->IsEnabled());

    // Choosing an entry opens its map, which moves up.
    wxCommandEvent choose(wxEVT_MENU, wxID_FILE1 + 6);
    // Entry 6 counts from zero: order[6] is 3, so map3 opens and goes to the front, with map5 now
    // second. The count stays at eight, as nothing was added.
    frame->ProcessWindowEvent(choose);
    EXPECT_EQ("map3", frame->GetDocument().GetMap().GetName());
    EXPECT_EQ(maps[3], frame->GetRecentMaps().front());
    EXPECT_EQ(maps[5], frame->GetRecentMaps()[1]);
    EXPECT_EQ(8u, frame->GetRecentMaps().size());
}

TEST_F(RecentMaps, AMissingMapIsShownAndRemovedWithAMessageWhenChosen) {
    const std::string gone = MakeMap("gone"), kept = MakeMap("kept");
    ASSERT_TRUE(frame->DoOpenRead(wxFileName(gone)));
    ASSERT_TRUE(frame->DoOpenRead(wxFileName(kept)));
    std::filesystem::remove(gone);
    Restart();
    ASSERT_EQ((std::vector<std::string>{kept, gone}), frame->GetRecentMaps()) << "a missing map is still offered";

    EditMap(frame, [](Map& m) { m.SetName("being edited"); });
    frame->GetDocument().SetModified(true);
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpenRecent(1)),
                  Told("The map \"" + gone + "\" no longer exists. It has been removed from the recent maps."));
    EXPECT_EQ("being edited", frame->GetDocument().GetMap().GetName()) << "no question about saving, nothing opened";
    EXPECT_EQ(std::vector<std::string>{kept}, frame->GetRecentMaps());
    EXPECT_EQ(1u, Shown().size());
    EXPECT_EQ(std::vector<std::string>{kept}, io::RecentMaps::Load(io::RecentMapsFile()).Paths()) << "and on disk";
    frame->GetDocument().SetModified(false);
}

TEST_F(RecentMaps, ADamagedListFileIsReadAsFarAsItGoes) {
    const std::string kept = MakeMap("kept");
    // No map has been opened yet in this test, so the state folder may not exist.
    std::filesystem::create_directories(std::filesystem::path(io::RecentMapsFile()).parent_path());
    {
        std::ofstream out(io::RecentMapsFile(), std::ios::binary);
        // The good path stands between two bad lines: reading must neither stop at the first nor
        // take the last for a map. The block closes the stream, so the whole text is in the file
        // before the restart.
        out << "\x89\x01garbage\n" << kept << "\n%%%\n";
    }
    Restart();
    EXPECT_EQ(std::vector<std::string>{kept}, frame->GetRecentMaps());
    const std::string other = MakeMap("other");
    ASSERT_TRUE(frame->DoOpenRead(wxFileName(other)));
    // Opening a map writes the list again, with the path saved from the damaged file behind the
    // new one.
    EXPECT_EQ((std::vector<std::string>{other, kept}), io::RecentMaps::Load(io::RecentMapsFile()).Paths());
}

// The editor program itself, started with a FIFO where its list should be:
// nothing writes to it, and the start does not wait for a writer.
TEST(RecentMapsStart, AFifoInPlaceOfTheListDoesNotStopTheStart) {
    TempDir home{"bds-recent-start"};
    std::filesystem::create_directories(home / "state/BDSMapEditor");
    std::filesystem::create_directories(home / "work");
    // A plain blocking open of a FIFO for reading waits until a writer opens it, and none does
    // here. An editor that read its list that way would hang before its first paint.
    ASSERT_EQ(0, ::mkfifo((home / "state/BDSMapEditor/recent-maps").c_str(), 0600));
    const EditorRun run = RunEditorUntilFirstPaint(home / "state", home / "work", 60);
    EXPECT_TRUE(run.ended) << "the editor did not show its window";
    EXPECT_EQ(run.status, 0) << run.errors;
}
