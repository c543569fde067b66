// Recovery copies: the file format, the folder with its locks and orphans,
// and the writer thread, on real files in a temporary folder.

#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "MapFixture.h"
#include "TempDir.h"
#include "doc/Document.h"
#include "io/MapFile.h"
#include "model/Preferences.h"
#include "recovery/Keeper.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

namespace fs = std::filesystem;
using io::Bytes;
using recovery::ReadError;

namespace {

// A map whose three layers hold arbitrary codes, independently of each
// other (a drawn grid no derivation would give), and texts of every byte.
Map ArbitraryMap(int width, int height, unsigned seed, bool wideCodes) {
    std::mt19937 random(seed);
    Map map(width, height);
    Grid background(width, height, Element(0)), drawn(width, height, Element(0)), units(width, height, Element(0));
    for (Grid* grid : {&background, &drawn, &units}) {
        const auto cells = grid->Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i] =
                Element(wideCodes && grid == &units ? static_cast<int>(random()) : static_cast<int>(random() % 65536));
        }
    }
    map.SetBackground(background);
    map.SetBackgroundDraw(drawn);
    map.SetForeground(units);
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    map.SetName("Name\0with a zero" + bytes);
    map.SetAuthor("");
    map.SetDescription(bytes + bytes);
    map.SetTileset(static_cast<int>(seed % 6));
    return map;
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPreferences(); }
    TempDir m_dir;
};

}  // namespace

// ---------------------------------------------------------------------------
// The format.

TEST_F(RecoveryTest, RoundTripKeepsEveryLayerTextNameAndTime) {
    const struct {
        int width, height;
        bool wideCodes;
    } sizes[] = {{1, 1, false}, {255, 255, false}, {1000, 3, true}, {3, 1000, false}};
    for (const auto& s : sizes) {
        const Map map = ArbitraryMap(s.width, s.height, static_cast<unsigned>(s.width * 7 + s.height), s.wideCodes);
        const std::string fileName = "/maps/caf\xE9 \x01.bds";
        const Bytes bytes = recovery::EncodeRecovery(map, fileName, 1765000000123LL);
        const recovery::DecodedRecovery back = recovery::DecodeRecovery(bytes);
        ASSERT_EQ(back.error, ReadError::kNone) << s.width << "x" << s.height;
        ASSERT_TRUE(back.recovered);
        fixture::ExpectSameMapAndTexts(map, back.recovered->map);
        EXPECT_TRUE(back.recovered->map.IsDirty()) << "a recovered map has unsaved changes";
        EXPECT_EQ(back.recovered->fileName, fileName);
        EXPECT_EQ(back.recovered->writtenAt, 1765000000123LL);
    }
    // An untitled map has no file name.
    const recovery::DecodedRecovery untitled = recovery::DecodeRecovery(recovery::EncodeRecovery(Map(4, 4), "", 5));
    ASSERT_TRUE(untitled.recovered);
    EXPECT_EQ(untitled.recovered->fileName, "");
}

TEST_F(RecoveryTest, ChangedBytesAreFoundByTheChecksums) {
    const Map map = ArbitraryMap(20, 10, 3, false);
    const Bytes good = recovery::EncodeRecovery(map, "a.bds", 77);
    // Every single changed byte, header or payload, is found.
    for (std::size_t at = 0; at < good.size(); ++at) {
        Bytes bad = good;
        bad[at] ^= 0x20;
        const recovery::DecodedRecovery r = recovery::DecodeRecovery(bad);
        EXPECT_FALSE(r.recovered) << "byte " << at;
        EXPECT_EQ(r.error, at < 10 ? ReadError::kNotRecovery : ReadError::kDamaged) << "byte " << at;
    }
}

TEST_F(RecoveryTest, TruncatedCopyIsRefusedAtEveryOffset) {
    const Bytes good = recovery::EncodeRecovery(ArbitraryMap(6, 5, 9, true), "t.bds", 1);
    for (std::size_t length = 0; length < good.size(); ++length) {
        const recovery::DecodedRecovery r = recovery::DecodeRecovery(good.data(), length);
        EXPECT_FALSE(r.recovered) << length;
        EXPECT_EQ(r.error, length < 10 ? ReadError::kNotRecovery : ReadError::kDamaged) << length;
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_EQ(recovery::DecodeRecovery(longer).error, ReadError::kDamaged);
}

TEST_F(RecoveryTest, OtherFilesAndNewerVersionsAreTold) {
    EXPECT_EQ(recovery::DecodeRecovery(io::Encode(Map(3, 3), kMapTypeNative).bytes).error, ReadError::kNotRecovery);
    // A newer editor's copy: version 2 with a correct header checksum.
    Bytes newer = recovery::EncodeRecovery(Map(2, 2), "", 0);
    newer[10] = 2;
    Bytes header(newer.begin(), newer.begin() + 36);
    // Recompute the header checksum the way a newer writer would.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : header) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) newer[36 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    EXPECT_EQ(recovery::DecodeRecovery(newer).error, ReadError::kNewerVersion);
}

// ---------------------------------------------------------------------------
// The folder: slots, locks, orphans.

TEST_F(RecoveryTest, FolderFollowsTheStateHome) {
    const ScopedEnvironment keep{"XDG_STATE_HOME", "HOME"};
    ::setenv("XDG_STATE_HOME", "/state", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(recovery::DefaultDirectory(), "/state/BDSMapEditor/recovery");
    ::setenv("XDG_STATE_HOME", "relative/ignored", 1);
    EXPECT_EQ(recovery::DefaultDirectory(), "/home/someone/.local/state/BDSMapEditor/recovery");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(recovery::DefaultDirectory(), "/home/someone/.local/state/BDSMapEditor/recovery");
}

TEST_F(RecoveryTest, OnlyCopiesWithoutALiveOwnerAreOrphans) {
    const std::string dir = m_dir / "state/recovery";  // made on demand
    auto live = recovery::Slot::Open(dir);
    ASSERT_TRUE(live);
    const Map map = ArbitraryMap(8, 8, 1, false);
    ASSERT_EQ(io::WriteFileSafely(live->CopyPath(), recovery::EncodeRecovery(map, "/m/live.bds", 10)),
              io::Outcome::kSuccess);
    EXPECT_TRUE(recovery::FindOrphans(dir).empty()) << "the live editor's copy is not offered";

    // An editor that ended without removing its copy.
    auto dead = recovery::Slot::Open(dir);
    ASSERT_TRUE(dead);
    const std::string deadCopy = dead->CopyPath();
    ASSERT_EQ(io::WriteFileSafely(deadCopy, recovery::EncodeRecovery(map, "/m/dead.bds", 20)), io::Outcome::kSuccess);
    dead.reset();

    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].CopyPath(), deadCopy);
    // While one start looks at it, another start does not offer it too.
    EXPECT_TRUE(recovery::FindOrphans(dir).empty());
    const recovery::DecodedRecovery read = orphans[0].Read();
    ASSERT_TRUE(read.recovered);
    EXPECT_EQ(read.recovered->fileName, "/m/dead.bds");
    fixture::ExpectSameMapAndTexts(map, read.recovered->map);
    EXPECT_TRUE(orphans[0].Remove());
    orphans.clear();
    EXPECT_TRUE(recovery::FindOrphans(dir).empty());
    EXPECT_FALSE(fs::exists(deadCopy));

    // The live editor removes its copy; its slot goes when it ends.
    EXPECT_TRUE(live->RemoveCopy());
    live.reset();
    EXPECT_TRUE(m_dir.Entries("state/recovery").empty());
}

TEST_F(RecoveryTest, DamagedCopyIsSetAsideAndNotOfferedAgain) {
    const std::string dir = m_dir.Str();
    {
        auto slot = recovery::Slot::Open(dir);
        Bytes cut = recovery::EncodeRecovery(ArbitraryMap(10, 10, 2, false), "", 1);
        cut.resize(cut.size() / 2);
        WriteBytes(slot->CopyPath(), cut);
    }
    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Read().error, ReadError::kDamaged);
    const std::string aside = orphans[0].SetAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(fs::exists(aside));
    orphans.clear();
    EXPECT_TRUE(recovery::FindOrphans(dir).empty());
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"damaged"});
}

TEST_F(RecoveryTest, LeftoverLockFilesAreRemovedAndOrphansComeOldestFirst) {
    const std::string dir = m_dir.Str();
    std::vector<std::string> copies;
    for (int i = 0; i < 3; ++i) {
        auto slot = recovery::Slot::Open(dir);
        ASSERT_TRUE(slot);
        Map map(3, 3);
        map.SetName("map " + std::to_string(i));
        WriteBytes(slot->CopyPath(), recovery::EncodeRecovery(map, "", i));
        const timeval when[2] = {{1000000000 + 100 * (2 - i), 0}, {1000000000 + 100 * (2 - i), 0}};
        ::utimes(slot->CopyPath().c_str(), when);
        copies.push_back(slot->CopyPath());
    }
    // A lock file without a copy, from an editor long gone.
    const std::string stale = m_dir / "editor-1-1.lock";
    WriteBytes(stale, {});
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(stale.c_str(), old);

    const std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
    ASSERT_EQ(orphans.size(), 3u);
    EXPECT_EQ(orphans[0].CopyPath(), copies[2]);
    EXPECT_EQ(orphans[2].CopyPath(), copies[0]);
    EXPECT_FALSE(fs::exists(stale));
}

// ---------------------------------------------------------------------------
// The writer thread.

TEST_F(RecoveryTest, WriterWritesTheSnapshotAsItWasWhenHandedOver) {
    const std::string path = m_dir / "copy.bdsrecover";
    recovery::RecoveryWriter writer(path);
    Map map = ArbitraryMap(300, 200, 4, false);
    const Map asHanded = map;
    writer.Submit(map, "/maps/big.bds", 42);
    // The editor goes on drawing while the copy is written.
    for (int x = 0; x < map.GetWidth(); ++x) map.SetBackground(x, 0, Element(0), false);
    map.SetName("changed");
    writer.Wait();
    EXPECT_EQ(writer.LastOutcome(), io::Outcome::kSuccess);
    const recovery::DecodedRecovery back = recovery::DecodeRecovery(ReadFile(path));
    ASSERT_TRUE(back.recovered);
    fixture::ExpectSameMapAndTexts(asHanded, back.recovered->map);
    EXPECT_EQ(back.recovered->fileName, "/maps/big.bds");

    // Many snapshots in a row: the last one is what stays.
    for (int i = 0; i < 20; ++i) {
        map.SetName("step " + std::to_string(i));
        writer.Submit(map, "", i);
    }
    writer.Wait();
    const recovery::DecodedRecovery last = recovery::DecodeRecovery(ReadFile(path));
    ASSERT_TRUE(last.recovered);
    EXPECT_EQ(last.recovered->map.GetName(), "step 19");
    EXPECT_GE(writer.WrittenCount(), 2);

    // Removed, the copy stays gone even with a snapshot that was pending.
    writer.Submit(map, "", 99);
    EXPECT_TRUE(writer.Remove());
    writer.Wait();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{});
}

TEST_F(RecoveryTest, WriterReportsACopyThatCannotBeWritten) {
    recovery::RecoveryWriter writer(m_dir / "no/such/folder/copy.bdsrecover");
    writer.Submit(Map(3, 3), "", 1);
    writer.Wait();
    EXPECT_EQ(writer.LastOutcome(), io::Outcome::kCannotOpen);
    EXPECT_EQ(writer.WrittenCount(), 0);
}

// ---------------------------------------------------------------------------
// The keeper: when copies are written and removed.

namespace {

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The map in the copy at `path`, or nothing.
std::optional<recovery::RecoveredMap> CopyAt(const std::string& path) {
    recovery::DecodedRecovery r = recovery::DecodeRecovery(ReadFile(path));
    return std::move(r.recovered);
}

}  // namespace

TEST_F(RecoveryTest, KeeperWritesAFewSecondsAfterTheLastChangeAndAtLeastEveryMinute) {
    doc::Document document(Map(20, 20), [] { return 30; });
    recovery::Keeper keeper(document, recovery::Slot::Open(m_dir.Str()));
    const std::string copy = keeper.CopyPath();
    std::int64_t now = 1000;
    keeper.Tick(now);
    EXPECT_FALSE(Exists(copy)) << "nothing to keep before a change";

    document.AddUndoPoint();
    document.SetElement(3, 4, Element(90));
    keeper.Tick(now += 1000);
    keeper.Tick(now += 1000);
    keeper.Wait();
    EXPECT_FALSE(Exists(copy)) << "still within the quiet time";
    keeper.Tick(now += recovery::Keeper::kQuietMs);
    keeper.Wait();
    ASSERT_TRUE(Exists(copy));
    EXPECT_EQ(CopyAt(copy)->map.GetBackground(3, 4).GetValue(), 90);

    // Changes every second for long: a copy at least once a minute.
    std::int64_t lastWrite = now;
    int x = 0;
    for (int second = 0; second < 150; ++second) {
        document.SetElement(x++ % 20, 0, Element(second % 2 ? 0 : 90));
        keeper.Tick(now += 1000);
        keeper.Wait();
        const std::optional<recovery::RecoveredMap> written = CopyAt(copy);
        ASSERT_TRUE(written);
        if (written->map.GetBackground() == document.GetMap().GetBackground()) lastWrite = now;
        EXPECT_LE(now - lastWrite, recovery::Keeper::kLongestMs) << "second " << second;
    }
}

TEST_F(RecoveryTest, KeeperRemovesTheCopyOnlyWhenNothingIsUnsaved) {
    doc::Document document(Map(10, 10), [] { return 30; });
    document.SetFileName("/maps/bay.bds");
    recovery::Keeper keeper(document, recovery::Slot::Open(m_dir.Str()));
    const std::string copy = keeper.CopyPath();
    std::int64_t now = 0;
    auto changeAndWait = [&](int code) {
        document.AddUndoPoint();
        document.SetElement(1, 1, Element(code));
        keeper.Tick(now += 1000);
        keeper.Tick(now += recovery::Keeper::kQuietMs);
        keeper.Wait();
    };
    changeAndWait(90);
    ASSERT_TRUE(Exists(copy));
    EXPECT_EQ(CopyAt(copy)->fileName, "/maps/bay.bds");

    // A failed save marks nothing saved: the copy stays.
    keeper.Tick(now += 1000);
    EXPECT_TRUE(Exists(copy));
    // A successful save removes it.
    document.MarkSaved("/maps/bay.bds");
    keeper.Tick(now += 1000);
    EXPECT_FALSE(Exists(copy));
    // Undo past the save: unsaved again, kept again.
    document.Undo();
    keeper.Tick(now += 1000);
    keeper.Tick(now += recovery::Keeper::kQuietMs);
    keeper.Wait();
    EXPECT_TRUE(Exists(copy));
    // Redo back to the saved state: nothing unsaved.
    document.Redo();
    keeper.Tick(now += 1000);
    EXPECT_FALSE(Exists(copy));

    // Discarded changes (a new map replaces them) leave no copy either.
    changeAndWait(150);
    ASSERT_TRUE(Exists(copy));
    document.Reset(Map(5, 5));
    keeper.Tick(now += 1000);
    EXPECT_FALSE(Exists(copy));
}

TEST_F(RecoveryTest, KeeperWritesAtOnceWhenAskedAndTakesOverARecoveredCopy) {
    const std::string dir = m_dir.Str();
    Map drawn = ArbitraryMap(12, 7, 5, false);
    {
        // An editor with unsaved changes that gets a termination signal.
        doc::Document document(Map(12, 7), [] { return 30; });
        recovery::Keeper keeper(document, recovery::Slot::Open(dir));
        document.Replace(drawn);
        document.SetModified(true);
        EXPECT_TRUE(keeper.WriteNow());
        EXPECT_TRUE(Exists(keeper.CopyPath()));
    }
    // The next editor recovers it and owns the copy from then on.
    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
    ASSERT_EQ(orphans.size(), 1u);
    recovery::DecodedRecovery read = orphans[0].Read();
    ASSERT_TRUE(read.recovered);
    fixture::ExpectSameMapAndTexts(drawn, read.recovered->map);
    doc::Document document(Map(3, 3), [] { return 30; });
    recovery::Keeper keeper(document, recovery::Slot::Open(dir));
    document.Reset(read.recovered->map);
    ASSERT_TRUE(keeper.Adopt(orphans[0]));
    orphans.clear();
    EXPECT_TRUE(Exists(keeper.CopyPath()));
    EXPECT_TRUE(recovery::FindOrphans(dir).empty()) << "owned by a running editor";
    keeper.Tick(10000);
    keeper.Wait();
    fixture::ExpectSameMapAndTexts(drawn, CopyAt(keeper.CopyPath())->map);
    keeper.RemoveCopy();
    EXPECT_FALSE(Exists(keeper.CopyPath()));
}
