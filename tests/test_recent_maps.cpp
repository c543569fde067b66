// The list of recent maps: its order, its cap, its file, and what a damaged
// file still gives.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "SilentFifo.h"
#include "TempDir.h"
#include "io/RecentMaps.h"
#include "io/StateFolder.h"

namespace {

using Paths = std::vector<std::string>;

// Paths are added in the order given, so the last one ends up at the front of the list.
io::RecentMaps ListOf(const Paths& added) {
    io::RecentMaps list;
    for (const std::string& path : added) list.Add(path);
    return list;
}

// Adding a listed path moves it instead of storing it twice, and this happens before the cap of
// eight applies: adding "/3" to a full list keeps "/1" at the end. Paths are compared and kept in
// simplified form, so "/m/./x/../a.bds" counts as "/m/a.bds".
TEST(RecentMaps, MostRecentFirstWithoutDuplicatesAndAtMostEight) {
    const struct {
        const char* what;
        Paths added;
        Paths expected;
        // clang-format off
    } cases[] = {
        {"newest first", {"/m/a.bds", "/m/b.bds", "/m/c.bds"}, {"/m/c.bds", "/m/b.bds", "/m/a.bds"}},
        {"a map opened again moves to the front",
         {"/m/a.bds", "/m/b.bds", "/m/c.bds", "/m/a.bds"},
         {"/m/a.bds", "/m/c.bds", "/m/b.bds"}},
        {"the same file by another spelling", {"/m/a.bds", "/m/b.bds", "/m/./x/../a.bds"}, {"/m/a.bds", "/m/b.bds"}},
        {"relative and empty paths are ignored", {"/m/a.bds", "b.bds", ""}, {"/m/a.bds"}},
        {"the ninth falls off",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"},
         {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {"a listed map opened again when full drops nothing else",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/3"},
         {"/3", "/8", "/7", "/6", "/5", "/4", "/2", "/1"}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.expected, ListOf(c.added).Paths()) << c.what;

    io::RecentMaps list = ListOf({"/m/a.bds", "/m/b.bds", "/m/c.bds"});
    // Remove tells whether the path was listed, and the remaining paths keep their order.
    EXPECT_TRUE(list.Remove("/m/b.bds"));
    EXPECT_FALSE(list.Remove("/m/b.bds"));
    EXPECT_EQ((Paths{"/m/c.bds", "/m/a.bds"}), list.Paths());
}

TEST(RecentMaps, EveryPathSurvivesItsFile) {
    const Paths odd = {"/maps/plain.bds",
                       "/maps/with space & ampersand.bds",
                       "/maps/line\nbreak.bds",
                       "/maps/100%.bds",
                       "/maps/tab\tand\rreturn.bds",
                       "/maps/\xc3\xa9t\xc3\xa9.bds",
                       "/maps/%41 is no escape.bds"};
    io::RecentMaps list;
    // Add puts each path at the front, so adding them backwards leaves the list in the order of
    // odd. The seven paths stay below the cap of eight; more than eight would lose some before
    // encoding.
    for (auto it = odd.rbegin(); it != odd.rend(); ++it) list.Add(*it);
    const std::string text = list.Encode();
    // The percent sign itself has to be escaped, or "%41 is no escape" would come back with an "A"
    // in it.
    EXPECT_EQ(odd, io::RecentMaps::Decode(text).Paths());
    EXPECT_EQ(std::string::npos, text.find('\t'));
    // Seven paths and the header make eight line ends. A line break inside a path that was written
    // as it is would add a ninth and split that path on reading.
    EXPECT_EQ(1 + odd.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
        << "one line per path and the header";
}

// Decode drops a bad line and goes on with the next. The file holds the newest path first, so
// among duplicates the first line counts, and of ten paths the first eight stay. The header may be
// missing.
TEST(RecentMaps, ADamagedFileGivesWhatItStillHolds) {
    const std::string header = "BDS recent maps 1\n";
    const struct {
        const char* what;
        // Texts with a NUL inside are built with an explicit length, because a plain literal would
        // end at the NUL. The 19 bytes of that row stop just before its last line end.
        std::string text;
        Paths expected;
        // clang-format off
    } cases[] = {
        {"empty", "", {}},
        {"header only", header, {}},
        {"no header", "/m/a.bds\n/m/b.bds\n", {"/m/a.bds", "/m/b.bds"}},
        {"garbage lines between", header + "/m/a.bds\n\x01\x02garbage\nrelative.bds\n\n/m/b.bds\n", {"/m/a.bds", "/m/b.bds"}},
        {"a NUL inside a line", header + std::string("/m/a\0b.bds\n/m/c.bds\n", 19), {"/m/c.bds"}},
        {"broken escapes", header + "/m/a%4.bds\n/m/b%zz.bds\n/m/c%\n/m/d%41.bds\n", {"/m/dA.bds"}},
        {"an escaped NUL", header + "/m/a%00.bds\n/m/b.bds\n", {"/m/b.bds"}},
        {"Windows line ends", header + "/m/a.bds\r\n/m/b.bds\r\n", {"/m/a.bds", "/m/b.bds"}},
        {"duplicates", header + "/m/a.bds\n/m/b.bds\n/m/a.bds\n", {"/m/a.bds", "/m/b.bds"}},
        {"more than eight", header + "/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n/10\n", {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
        {"a last line without its end", header + "/m/a.bds\n/m/b.bds", {"/m/a.bds", "/m/b.bds"}},
        {"a path longer than any system takes", header + "/" + std::string(5000, 'x') + "\n/m/a.bds\n", {"/m/a.bds"}},
        {"binary noise", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.expected, io::RecentMaps::Decode(c.text).Paths()) << c.what;
}

TEST(RecentMaps, TheFileOnDisk) {
    TempDir dir;
    const std::string file = dir / "state/BDSMapEditor/recent-maps";

    // A missing file is the normal first start and gives an empty list.
    EXPECT_TRUE(io::RecentMaps::Load(file).Empty()) << "no file yet";
    const io::RecentMaps list = ListOf({"/m/a.bds", "/m/b.bds"});
    ASSERT_EQ(io::Outcome::kSuccess, list.Save(file)) << "the folders are made";
    EXPECT_EQ(list.Paths(), io::RecentMaps::Load(file).Paths());
    EXPECT_EQ((std::vector<std::string>{"recent-maps"}), dir.Entries("state/BDSMapEditor")) << "no temporary file";

    // A damaged file is read as far as it goes and replaced by a sound one.
    WriteText(file, "BDS recent maps 1\n/m/a.bds\n\xff\xfe\x01\n");
    io::RecentMaps read = io::RecentMaps::Load(file);
    EXPECT_EQ((Paths{"/m/a.bds"}), read.Paths());
    read.Add("/m/c.bds");
    ASSERT_EQ(io::Outcome::kSuccess, read.Save(file));
    // The garbage line is gone, the header is kept once, and the newly added path comes first.
    EXPECT_EQ("BDS recent maps 1\n/m/c.bds\n/m/a.bds\n", ReadText(file));

    // A huge file is read only at its start.
    WriteText(file, "/m/big.bds\n" + std::string(10 << 20, 'x'));
    // The ten MiB of "x" are no absolute path, so they add nothing, and the path before them must
    // still be found.
    EXPECT_EQ((Paths{"/m/big.bds"}), io::RecentMaps::Load(file).Paths());

    // A folder where the file should be, or a file where its folder should be.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_TRUE(io::RecentMaps::Load(file).Empty());
    // Only failure is required here, not a particular outcome.
    EXPECT_NE(io::Outcome::kSuccess, list.Save(file));
    WriteText(dir / "blocker", "keep me");
    EXPECT_NE(io::Outcome::kSuccess, list.Save(dir / "blocker/recent-maps"));
    EXPECT_EQ("keep me", ReadText(dir / "blocker"));
    // An empty name is what RecentMapsFile gives when no state folder is known, so saving to it
    // has to fail.
    EXPECT_NE(io::Outcome::kSuccess, list.Save(""));
}

// Opening a FIFO for reading normally blocks until a writer opens it. Load must not do that, or
// the editor would hang on such a file.
TEST(RecentMaps, AFifoInTheFilesPlaceGivesNothingAtOnce) {
    TempDir dir;
    const std::string file = dir / "recent-maps";
    ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
    bool atOnce = false;
    const io::RecentMaps loaded = LoadFromSilentFifo(file, io::RecentMaps::Load, atOnce);
    EXPECT_TRUE(atOnce) << "the load waited for a writer";
    EXPECT_TRUE(loaded.Empty());
}

TEST(RecentMaps, TheFileLivesInTheStateFolder) {
    // Environment variables belong to the whole process, so both are handed to keep before the
    // first change.
    const ScopedEnvironment keep{"XDG_STATE_HOME", "HOME"};
    ::setenv("XDG_STATE_HOME", "/state", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(io::RecentMapsFile(), "/state/BDSMapEditor/recent-maps");
    ::unsetenv("XDG_STATE_HOME");
    // Without XDG_STATE_HOME the folder is built from HOME as .local/state.
    EXPECT_EQ(io::RecentMapsFile(), "/home/someone/.local/state/BDSMapEditor/recent-maps");
    ::unsetenv("HOME");
    // With neither variable set there is no folder, and the file name is empty too instead of a
    // path relative to the root or the working folder.
    EXPECT_EQ(io::StateDirectory(), "");
    EXPECT_EQ(io::RecentMapsFile(), "");
}

}  // namespace
