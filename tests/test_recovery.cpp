// Recovery copies: the file format, the folder with its locks and orphans,
// and the writer thread, on real files in a temporary folder.

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "MapFixture.h"
#include "RecoveryCopies.h"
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

// A source over bytes that counts how many were read.
class CountingSource : public recovery::Source {
public:
    explicit CountingSource(const Bytes& bytes) : m_inner(bytes.data(), bytes.size()) {}
    long long Read(std::uint8_t* buffer, std::size_t size) override {
        const long long n = m_inner.Read(buffer, size);
        if (n > 0) m_read += static_cast<std::uint64_t>(n);
        return n;
    }
    std::uint64_t BytesRead() const { return m_read; }

private:
    recovery::MemorySource m_inner;
    std::uint64_t m_read = 0;
};

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The map in the copy at `path`, or nothing.
std::optional<recovery::RecoveredMap> CopyAt(const std::string& path) {
    recovery::DecodedRecovery r = recovery::DecodeRecovery(ReadFile(path));
    return std::move(r.recovered);
}

class RecoveryTest : public ::testing::Test {
protected:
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
    // Bytes after the counted body are what an addition cut short left: the
    // copy reads as it was.
    Bytes longer = good;
    longer.push_back(0);
    const recovery::DecodedRecovery r = recovery::DecodeRecovery(longer);
    ASSERT_TRUE(r.recovered);
    fixture::ExpectSameMapAndTexts(ArbitraryMap(6, 5, 9, true), r.recovered->map);
}

// A copy grows by revisions that hold only what changed; each reads back as
// the map it was written from, and the one checksum covers them all.
TEST_F(RecoveryTest, AddedRevisionsReadBackAsTheMapTheyWereWrittenFrom) {
    Map map = ArbitraryMap(300, 200, 11, false);
    recovery::Body body;
    Bytes copy = recovery::EncodeRecovery(map, "/maps/grow.bds", 100, &body);
    const std::size_t whole = copy.size();
    const std::size_t kChunkBytes = 2 * Grid::kChunkCells + 100;
    const struct {
        const char* what;
        std::function<void(Map&)> change;
        std::size_t mostBytes;  // of the revision: the chunks that changed, whose codes do not pack
    } steps[] = {
        {"one cell", [](Map& m) { m.SetBackground(5, 5, Element(90), false); }, 2 * kChunkBytes},
        {"a cell of the last chunk, cut by the map's edge",
         [](Map& m) { m.SetForeground(299, 199, Element(0x7FFF0000)); }, 4 * 44 * 72 + 100},
        {"the name and the tileset", [](Map& m) { m.SetName("renamed"), m.SetTileset(4); }, 100},
        {"the description", [](Map& m) { m.SetDescription(std::string("a\0b", 3)); }, 100},
        {"nothing", [](Map&) {}, 100},
        {"every cell of every layer", [](Map& m) { m.Fill(Element(60)); }, 1000},
        {"a chunk back to many codes",
         [](Map& m) {
             for (int x = 130; x < 250; ++x) m.SetForeground(x, x - 120, Element(500 + x % 40));
         },
         2 * kChunkBytes},
    };
    std::int64_t time = 100;
    for (const auto& step : steps) {
        const Map base = map;
        step.change(map);
        const std::size_t before = copy.size();
        ASSERT_TRUE(recovery::AppendRecovery(copy, body, base, map, ++time)) << step.what;
        EXPECT_LE(copy.size() - before, step.mostBytes) << step.what;
        const recovery::DecodedRecovery back = recovery::DecodeRecovery(copy);
        ASSERT_TRUE(back.recovered) << step.what;
        fixture::ExpectSameMapAndTexts(map, back.recovered->map);
        EXPECT_EQ(back.recovered->writtenAt, time) << step.what;
        EXPECT_EQ(back.recovered->fileName, "/maps/grow.bds") << step.what;
        recovery::MemorySource start(copy.data(), copy.size());
        EXPECT_EQ(recovery::ReadRecoverySummary(start, copy.size()).writtenAt, time) << step.what;
    }

    // An addition cut short (the header not yet written): the copy reads
    // as it was before it.
    const Map base = map;
    Bytes cut = copy;
    recovery::Body cutBody = body;
    map.SetBackground(1, 1, Element(1), false);
    ASSERT_TRUE(recovery::AppendRecovery(cut, cutBody, base, map, time + 1));
    for (std::size_t length : {copy.size() + 1, (copy.size() + cut.size()) / 2, cut.size() - 1}) {
        Bytes torn(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(length));
        std::copy(copy.begin(), copy.begin() + recovery::kHeaderSize, torn.begin());
        const recovery::DecodedRecovery back = recovery::DecodeRecovery(torn);
        ASSERT_TRUE(back.recovered) << length;
        fixture::ExpectSameMapAndTexts(base, back.recovered->map);
    }
    // Damage anywhere in an earlier revision shows, also to the check that
    // reads the copy without decoding its map.
    Bytes damaged = cut;
    damaged[whole + 10] ^= 0x01;
    EXPECT_EQ(recovery::DecodeRecovery(damaged).error, ReadError::kDamaged);
    for (const auto& [bytes, expected] :
         {std::pair{&cut, ReadError::kNone}, std::pair{&damaged, ReadError::kDamaged}}) {
        recovery::MemorySource source(bytes->data(), bytes->size());
        EXPECT_EQ(recovery::CheckRecovery(source, bytes->size()), expected);
    }

    // Another size is written whole.
    Map larger = map;
    larger.SetSize(301, 200);
    EXPECT_FALSE(recovery::AppendRecovery(cut, cutBody, map, larger, time + 2));
}

// Copies written in the first form of the format still read back.
TEST_F(RecoveryTest, CopiesOfTheFirstFormatStillRead) {
    // clang-format off
    const Bytes first = {
        0x42, 0x44, 0x53, 0x52, 0x65, 0x63, 0x6f, 0x76, 0x65, 0x72, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x4a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfa, 0xec, 0xca, 0x07,
        0x92, 0x75, 0x05, 0xc0, 0x78, 0x01, 0x73, 0x38, 0x6c, 0x9c, 0xc9, 0x00,
        0x04, 0x5c, 0x40, 0xac, 0x9f, 0xab, 0x9f, 0x9f, 0x93, 0xa2, 0x97, 0x94,
        0x52, 0xcc, 0x0c, 0xe4, 0x31, 0x41, 0x31, 0x88, 0xed, 0x9f, 0x93, 0xc2,
        0x08, 0xa4, 0x1c, 0x41, 0xec, 0x14, 0x86, 0x54, 0x26, 0x10, 0x07, 0x02,
        0xa2, 0x18, 0x98, 0x58, 0xc1, 0x2c, 0x1b, 0x30, 0xc9, 0xf2, 0xff, 0x3f,
        0x03, 0x03, 0x08, 0x7f, 0x01, 0x2a, 0x01, 0xd1, 0xae, 0xca, 0x8c, 0x60,
        0x1a, 0x00, 0xf9, 0x06, 0x11, 0x4c,
    };
    // clang-format on
    Map map(3, 2);
    Grid background(3, 2, Element(0)), drawn(3, 2, Element(0)), units(3, 2, Element(65535));
    background.At(0, 0) = Element(1);
    background.At(2, 1) = Element(90);
    drawn.At(0, 0) = Element(5);
    drawn.At(1, 1) = Element(60);
    units.At(1, 0) = Element(500);
    units.At(2, 0) = Element(0x12345);
    map.SetBackground(background);
    map.SetBackgroundDraw(drawn);
    map.SetForeground(units);
    map.SetName("Old");
    map.SetAuthor("A");
    map.SetDescription(std::string("d\0e", 3));
    map.SetTileset(2);
    const recovery::DecodedRecovery back = recovery::DecodeRecovery(first);
    ASSERT_TRUE(back.recovered);
    fixture::ExpectSameMapAndTexts(map, back.recovered->map);
    // The unit layer's cells are four bytes there; the one code too wide
    // for a cell is kept as a grid keeps it.
    EXPECT_EQ(back.recovered->map.GetForeground(2, 0).GetValue(), codes::kNoTile);
    EXPECT_EQ(back.recovered->map.GetForeground(1, 0).GetValue(), 500);
    EXPECT_EQ(back.recovered->fileName, "/m/old.bds");
    EXPECT_EQ(back.recovered->writtenAt, 1765000000);
    recovery::MemorySource start(first.data(), first.size());
    const recovery::CopySummary summary = recovery::ReadRecoverySummary(start, first.size());
    EXPECT_EQ(summary.fileName, "/m/old.bds");
    EXPECT_EQ(summary.width, 3);
    EXPECT_EQ(summary.height, 2);
    Bytes damaged = first;
    damaged[60] ^= 0x04;
    EXPECT_EQ(recovery::DecodeRecovery(damaged).error, ReadError::kDamaged);
    recovery::MemorySource sound(first.data(), first.size()), broken(damaged.data(), damaged.size());
    EXPECT_EQ(recovery::CheckRecovery(sound, first.size()), ReadError::kNone);
    EXPECT_EQ(recovery::CheckRecovery(broken, damaged.size()), ReadError::kDamaged);
}

TEST_F(RecoveryTest, OtherFilesAndNewerVersionsAreTold) {
    EXPECT_EQ(recovery::DecodeRecovery(io::Encode(Map(3, 3), kMapTypeNative).bytes).error, ReadError::kNotRecovery);
    // A newer editor's copy: a later version with a correct header checksum.
    const Bytes newer = WithVersion(recovery::EncodeRecovery(Map(2, 2), "", 0), 3);
    EXPECT_EQ(recovery::DecodeRecovery(newer).error, ReadError::kNewerVersion);
}

// Only copies that no editor can ever read are set aside: a newer editor's
// is left for it, one too large for the memory left is kept for later.
TEST_F(RecoveryTest, WhichUnreadableCopiesAreSetAside) {
    const struct {
        ReadError error;
        bool setAside;
    } cases[] = {
        {ReadError::kNone, false},     {ReadError::kNotRecovery, true}, {ReadError::kNewerVersion, false},
        {ReadError::kDamaged, true},   {ReadError::kTooLarge, true},    {ReadError::kUnreadable, true},
        {ReadError::kNoMemory, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.setAside, recovery::SetsAside(c.error)) << static_cast<int>(c.error);
}

// Every reason a folder cannot keep copies has words for the user.
TEST_F(RecoveryTest, EveryFolderProblemHasItsReason) {
    using recovery::FolderProblem;
    EXPECT_EQ("", recovery::ProblemReason(FolderProblem::kNone));
    for (FolderProblem problem : {FolderProblem::kNoFolder, FolderProblem::kNotAFolder, FolderProblem::kNoPermission,
                                  FolderProblem::kOtherOwner, FolderProblem::kDiskFull, FolderProblem::kFailed})
        EXPECT_FALSE(recovery::ProblemReason(problem).empty()) << static_cast<int>(problem);
    EXPECT_EQ("the disk is full", recovery::ProblemReason(recovery::ProblemFromErrno(ENOSPC)));
}

TEST_F(RecoveryTest, TheQuestionNeedsOnlyTheStartOfACopy) {
    const Map map = ArbitraryMap(700, 700, 8, true);
    const std::string fileName = "/maps/large \x01.bds";
    const Bytes copy = recovery::EncodeRecovery(map, fileName, 1765000000);
    ASSERT_GT(copy.size(), 1000000u);

    CountingSource start(copy);
    const recovery::CopySummary summary = recovery::ReadRecoverySummary(start, copy.size());
    EXPECT_EQ(summary.error, ReadError::kNone);
    EXPECT_EQ(summary.fileName, fileName);
    EXPECT_EQ(summary.writtenAt, 1765000000);
    EXPECT_EQ(summary.width, 700);
    EXPECT_EQ(summary.height, 700);
    EXPECT_LE(start.BytesRead(), recovery::kHeaderSize + 65536) << "read beyond the file name and the size";

    // The whole copy is read when it is decoded, and only then.
    CountingSource whole(copy);
    const recovery::DecodedRecovery read = recovery::DecodeRecovery(whole, copy.size());
    ASSERT_TRUE(read.recovered);
    fixture::ExpectSameMapAndTexts(map, read.recovered->map);
    EXPECT_EQ(whole.BytesRead(), copy.size());

    // Damage beyond the start shows when the map is decoded.
    Bytes damaged = copy;
    damaged[damaged.size() - 100] ^= 0x55;
    EXPECT_EQ(recovery::DecodeRecovery(damaged.data(), damaged.size()).error, ReadError::kDamaged);
    // A newer version's copy is told from its header alone.
    const Bytes newer = WithVersion(copy, 3);
    CountingSource newerStart(newer);
    EXPECT_EQ(recovery::ReadRecoverySummary(newerStart, newer.size()).error, ReadError::kNewerVersion);
    EXPECT_EQ(newerStart.BytesRead(), recovery::kHeaderSize);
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

namespace {

unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 01000u;
}

// Makes a file look untouched for a minute.
void Age(const std::string& path) {
    const std::time_t then = std::time(nullptr) - 60;
    const timeval when[2] = {{then, 0}, {then, 0}};
    ::utimes(path.c_str(), when);
}

// Writes a copy with the files of this process limited to `bytes`, with
// the limit's default action: the process is killed when it writes beyond.
void WriteUnderSizeLimit(const std::string& copy, const Map& map, rlim_t bytes) {
    const rlimit noCore{0, 0};
    const rlimit small{bytes, bytes};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    recovery::WriteCopy(copy, map, "", 2);
    std::_Exit(0);
}

}  // namespace

TEST_F(RecoveryTest, FilesNoCopyCanBeAreRefusedUnreadAndSetAside) {
    Bytes header = recovery::EncodeRecovery(Map(3, 3), "", 1);
    header.resize(recovery::kHeaderSize);
    const struct {
        const char* what;
        bool soundHeader;
        std::uint64_t size;
        ReadError expected;
    } cases[] = {
        {"100 GB of nothing", false, std::uint64_t{100} << 30, ReadError::kNotRecovery},
        {"a sound header on 2 GiB", true, std::uint64_t{2} << 30, ReadError::kTooLarge},
        {"one byte more than the largest copy", true, recovery::kMaxCopySize + 1, ReadError::kTooLarge},
        {"the largest copy's size under a header of another", true, recovery::kMaxCopySize, ReadError::kDamaged},
    };
    ASSERT_LT(recovery::kMaxCopySize, std::uint64_t{2} << 30);
    int n = 0;
    for (const auto& c : cases) {
        const std::string sub = "case" + std::to_string(n++);
        const std::string dir = m_dir / sub;
        std::string copy;
        {
            auto slot = recovery::Slot::Open(dir);
            ASSERT_TRUE(slot);
            copy = slot->CopyPath();
        }
        WriteBytes(copy, c.soundHeader ? header : Bytes{});
        ASSERT_EQ(0, ::truncate(copy.c_str(), static_cast<off_t>(c.size))) << c.what;  // sparse: nothing on disk
        std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
        ASSERT_EQ(orphans.size(), 1u) << c.what;
        EXPECT_EQ(orphans[0].ReadSummary().error, c.expected) << c.what;
        EXPECT_EQ(orphans[0].Read().error, c.expected) << c.what;
        EXPECT_EQ(orphans[0].Check(), c.expected) << c.what;
        const std::string aside = orphans[0].SetAside();
        ASSERT_FALSE(aside.empty()) << c.what;
        EXPECT_EQ(fs::file_size(aside), c.size) << c.what;
        orphans.clear();
        EXPECT_EQ(m_dir.Entries(sub), std::vector<std::string>{"damaged"}) << c.what << ": no lock file is left";
    }
}

TEST_F(RecoveryTest, CopiesAndTheirFolderAreTheUsersAlone) {
    const mode_t mask = ::umask(022);
    // A folder others may look into is closed before copies go there.
    const std::string dir = m_dir / "recovery";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0755);
    doc::Document document(Map(6, 6), [] { return 30; });
    std::string copy;
    {
        recovery::Keeper keeper(document, dir);
        ASSERT_TRUE(keeper.HasSlot());
        EXPECT_EQ(Mode(dir), 0700u);
        document.AddUndoPoint();
        document.PlaceTile(1, 1, Element(90));
        ASSERT_TRUE(keeper.WriteNow());
        copy = keeper.CopyPath();
        EXPECT_EQ(Mode(copy), 0600u);
    }
    // A copy an earlier editor left readable by others is closed when found.
    ::chmod(copy.c_str(), 0644);
    EXPECT_EQ(recovery::FindOrphans(dir).size(), 1u);
    EXPECT_EQ(Mode(copy), 0600u);
    ::umask(mask);

    // A folder of another user is not used, and left as it is.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const std::string theirs = m_dir / "theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(0, ::chown(theirs.c_str(), 4242, 4242));
    ::chmod(theirs.c_str(), 0777);
    recovery::FolderProblem why = recovery::FolderProblem::kNone;
    EXPECT_FALSE(recovery::Slot::Open(theirs, &why));
    EXPECT_EQ(why, recovery::FolderProblem::kOtherOwner);
    EXPECT_EQ(Mode(theirs), 0777u);
    EXPECT_TRUE(m_dir.Entries("theirs").empty());
}

TEST_F(RecoveryTest, AWriteKilledHalfWayLeavesAPrivateTemporaryThatAStartSweeps) {
    const std::string dir = m_dir.Str();
    auto slot = recovery::Slot::Open(dir);
    ASSERT_TRUE(slot);
    const std::string copy = slot->CopyPath();
    ASSERT_EQ(recovery::WriteCopy(copy, Map(4, 4), "", 1), recovery::FolderProblem::kNone);
    const Map map = ArbitraryMap(300, 300, 6, true);
    // The writing process is killed (here by the file size limit) in the
    // middle of the copy.
    EXPECT_EXIT(WriteUnderSizeLimit(copy, map, 8192), ::testing::KilledBySignal(SIGXFSZ), "");
    std::vector<std::string> temporaries;
    for (const std::string& name : m_dir.Entries())
        if (name[0] == '.') temporaries.push_back(dir + "/" + name);
    ASSERT_EQ(temporaries.size(), 1u);
    const std::string left = temporaries[0];
    EXPECT_EQ(Mode(left), 0600u) << "a temporary holds the user's work too";
    ASSERT_TRUE(CopyAt(copy));
    EXPECT_EQ(CopyAt(copy)->writtenAt, 1) << "the copy before stays whole";

    // Just written to: it may be a write that is only starting.
    EXPECT_EQ(recovery::SweepStaleTemporaries(dir), 0);
    Age(left);
    // A write going on in another editor holds its temporary locked; other
    // hidden files are none of the sweep's business.
    const std::string busy = dir + "/.editor-7-7.bdsrecover.tmpabcd1234";
    const int busyFd = ::open(busy.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(busyFd, 0);
    ASSERT_EQ(0, ::flock(busyFd, LOCK_EX));
    Age(busy);
    const std::string other = dir + "/.notes.txt.tmpabcd1234";
    WriteText(other, "not ours");
    Age(other);

    // A start looks for orphans and sweeps first.
    EXPECT_TRUE(recovery::FindOrphans(dir).empty());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(other));
    ::close(busyFd);
    EXPECT_EQ(recovery::SweepStaleTemporaries(dir), 1) << "unlocked now";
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

// After the first copy, the writer adds to the file only what changed; a
// copy of another size or file name, or one whose file was replaced, is
// written whole again.
TEST_F(RecoveryTest, WriterAddsOnlyWhatChangedToTheCopyOnDisk) {
    const std::string path = m_dir / "copy.bdsrecover";
    const auto inode = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    recovery::RecoveryWriter writer(path);
    Map map = ArbitraryMap(600, 400, 5, false);
    writer.Submit(map, "/maps/a.bds", 1);
    writer.Wait();
    const ino_t first = inode();
    const auto whole = fs::file_size(path);
    const struct {
        const char* what;
        std::function<void(Map&)> change;
        std::string fileName;
        bool added;
    } steps[] = {
        {"a stroke",
         [](Map& m) {
             for (int x = 10; x < 110; ++x) m.SetBackground(x, 50, Element(1), false);
         },
         "/maps/a.bds", true},
        {"texts", [](Map& m) { m.SetAuthor("someone"); }, "/maps/a.bds", true},
        {"another file name", [](Map&) {}, "/maps/b.bds", false},
        {"a unit", [](Map& m) { m.SetForeground(599, 399, Element(520)); }, "/maps/b.bds", true},
        {"another size", [](Map& m) { m.SetSize(600, 401); }, "/maps/b.bds", false},
    };
    ino_t last = first;
    for (const auto& step : steps) {
        step.change(map);
        const auto before = fs::file_size(path);
        writer.Submit(map, step.fileName, 2);
        writer.Wait();
        EXPECT_EQ(writer.LastOutcome(), io::Outcome::kSuccess) << step.what;
        if (step.added) {
            EXPECT_EQ(inode(), last) << step.what << ": added to the same file";
            EXPECT_LT(fs::file_size(path) - before, whole / 10) << step.what;
        } else {
            EXPECT_NE(inode(), last) << step.what << ": written whole";
        }
        last = inode();
        const std::optional<recovery::RecoveredMap> back = CopyAt(path);
        ASSERT_TRUE(back) << step.what;
        fixture::ExpectSameMapAndTexts(map, back->map);
        EXPECT_EQ(back->fileName, step.fileName);
    }
    // A file put in the copy's place is not added to.
    ASSERT_TRUE(fs::copy_file(path, path + ".other"));
    fs::rename(path + ".other", path);
    last = inode();
    map.SetBackground(0, 0, Element(90), false);
    writer.Submit(map, "/maps/b.bds", 3);
    writer.Wait();
    EXPECT_NE(inode(), last);
    ASSERT_TRUE(CopyAt(path));
    fixture::ExpectSameMapAndTexts(map, CopyAt(path)->map);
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

TEST_F(RecoveryTest, KeeperWritesAFewSecondsAfterTheLastChangeAndSoonAfterTheFirst) {
    doc::Document document(Map(20, 20), [] { return 30; });
    recovery::Keeper keeper(document, recovery::Slot::Open(m_dir.Str()));
    const std::string copy = keeper.CopyPath();
    std::int64_t now = 1000;
    keeper.Tick(now);
    EXPECT_FALSE(Exists(copy)) << "nothing to keep before a change";

    document.AddUndoPoint();
    document.PlaceTile(3, 4, Element(90));
    keeper.Tick(now += 1000);
    keeper.Tick(now += 1000);
    keeper.Wait();
    EXPECT_FALSE(Exists(copy)) << "still within the quiet time";
    keeper.Tick(now += recovery::Keeper::kQuietMs);
    keeper.Wait();
    ASSERT_TRUE(Exists(copy));
    EXPECT_EQ(CopyAt(copy)->map.GetBackground(3, 4).GetValue(), 90);

    // Changes that never leave the quiet time, every second or every 2.5
    // seconds, falling between the ticks: the copy is never more than five
    // seconds behind the first change it does not hold yet.
    EXPECT_LE(recovery::Keeper::kLongestMs, 5000);
    for (const std::int64_t every : {1000, 2500}) {
        const std::int64_t start = now;
        std::int64_t firstUnwritten = -1;
        int x = 0;
        for (std::int64_t t = start + 100; t < start + 150000; t += 100) {
            if ((t - start) % every == 300) {
                document.PlaceTile(x % 20, 0, Element(x % 2 ? 0 : 90));
                ++x;
                if (firstUnwritten < 0) firstUnwritten = t;
            }
            if ((t - start) % 1000 == 0) {
                keeper.Tick(t);
                keeper.Wait();
                const std::optional<recovery::RecoveredMap> written = CopyAt(copy);
                ASSERT_TRUE(written);
                if (written->map.GetBackground() == document.GetMap().GetBackground()) firstUnwritten = -1;
            }
            if (firstUnwritten >= 0) {
                ASSERT_LE(t - firstUnwritten, 5000) << "a change every " << every << " ms";
            }
        }
        now = start + 150000;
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
        document.PlaceTile(1, 1, Element(code));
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

TEST_F(RecoveryTest, KeeperTellsWhyCopiesCannotBeWrittenAndTriesAgain) {
    doc::Document document(ArbitraryMap(60, 60, 12, false), [] { return 30; });
    const std::string dir = m_dir / "recovery";
    WriteText(dir, "a file in the folder's place");
    recovery::Keeper keeper(document, dir);
    EXPECT_TRUE(keeper.IsActive());
    EXPECT_FALSE(keeper.HasSlot());
    std::int64_t now = 0;
    auto changeAndLetWrite = [&](int code) {
        document.AddUndoPoint();
        document.PlaceTile(2, 2, Element(code));
        keeper.Tick(now += 1000);
        keeper.Tick(now += recovery::Keeper::kQuietMs);
        keeper.Wait();
        keeper.Tick(now += 1000);
    };
    keeper.Tick(now += 1000);
    EXPECT_EQ(keeper.Problem(), recovery::FolderProblem::kNone) << "nothing to keep, nothing to tell";

    changeAndLetWrite(90);
    EXPECT_EQ(keeper.Problem(), recovery::FolderProblem::kNotAFolder);
    EXPECT_EQ(ReadText(dir), "a file in the folder's place");
    // Put right: the next try, not every tick, writes the copy.
    fs::remove(dir);
    keeper.Tick(now += 1000);
    EXPECT_FALSE(keeper.HasSlot());
    keeper.Tick(now += recovery::Keeper::kRetryMs);
    keeper.Wait();
    keeper.Tick(now += 1000);
    EXPECT_EQ(keeper.Problem(), recovery::FolderProblem::kNone);
    ASSERT_TRUE(Exists(keeper.CopyPath()));

    // No room for a copy (a file size limit fails writes as a full disk
    // does): the copy before stays, and no temporary file.
    const recovery::DecodedRecovery before = recovery::DecodeRecovery(ReadFile(keeper.CopyPath()));
    ASSERT_TRUE(before.recovered);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{2048, limit.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    changeAndLetWrite(150);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(keeper.Problem(), recovery::FolderProblem::kDiskFull);
    fixture::ExpectSameMapAndTexts(before.recovered->map, CopyAt(keeper.CopyPath())->map);
    EXPECT_EQ(m_dir.Entries("recovery").size(), 2u) << "the copy and its lock file";
    keeper.Tick(now += recovery::Keeper::kRetryMs);
    keeper.Wait();
    keeper.Tick(now += 1000);
    EXPECT_EQ(keeper.Problem(), recovery::FolderProblem::kNone);
    EXPECT_EQ(CopyAt(keeper.CopyPath())->map.GetBackground(2, 2).GetValue(), 150);

    // The folder removed under the running editor: made again, with a new
    // lock, so that no other editor takes the copy for an orphan.
    const std::string oldCopy = keeper.CopyPath();
    fs::remove_all(dir);
    changeAndLetWrite(90);
    EXPECT_EQ(keeper.Problem(), recovery::FolderProblem::kNone);
    EXPECT_NE(keeper.CopyPath(), oldCopy);
    EXPECT_TRUE(Exists(keeper.CopyPath()));
    EXPECT_TRUE(recovery::FindOrphans(dir).empty());
    keeper.RemoveCopy();
}
