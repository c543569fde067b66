// Map files on disk: reading, and the safe save that never destroys the
// existing file, tested on real files, a real file size limit and a real
// read-only directory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "codec_helpers.h"
#include "io/MapFile.h"
#include "io/SafeFile.h"
#include "model/Preferences.h"

namespace fs = std::filesystem;
using codec_test::Bytes;
using io::Outcome;

namespace {

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs `body` in a child process and returns its exit status, or -1 if it
// did not exit normally.
template <class Body>
int InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr int kCouldNotDropPrivileges = 99;

class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_oldMask = ::umask(022); }
    void TearDown() override { ::umask(m_oldMask); }
    mode_t m_oldMask = 0;
    TempDir m_dir;
};

}  // namespace

TEST_F(MapFileTest, SavedFileOpensAgainWithTheFormatOfItsExtension) {
    Map map(30, 20);
    map.SetName("Bay");
    const struct {
        const char* name;
        const char* header;
        int type;
        // clang-format off
    } cases[] = {
        {"bay.bds", "BDSMap001", kMapTypeNative}, {"bay", "BDSMap001", kMapTypeNative},
        {"bay.BD2", "BD2Map001", kMapTypeBD2},    {"bay.Bdm", "BDMap 001", kMapTypeBD1},
        {"bay.bdd", "BDDMap001", kMapTypeBDDS},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string path = m_dir / c.name;
        ASSERT_EQ(io::SaveMapFile(map, path), Outcome::kSuccess) << c.name;
        const Bytes bytes = ReadFile(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), c.header) << c.name;
        const io::DecodeResult r = io::ReadMapFile(path);
        ASSERT_EQ(r.outcome, Outcome::kSuccess) << c.name;
        EXPECT_EQ(r.maptype, c.type);
        EXPECT_EQ(r.map->GetName(), "Bay");
        // A new file gets the usual mode of a created file.
        EXPECT_EQ(ModeOf(path), 0644u) << c.name;
    }
    EXPECT_EQ(m_dir.Entries().size(), std::size(cases));
}

TEST_F(MapFileTest, ReadingFilesThatCannotBeOpened) {
    EXPECT_EQ(io::ReadMapFile(m_dir / "missing.bds").outcome, Outcome::kCannotOpen);
    EXPECT_EQ(io::ReadMapFile(m_dir.Path().string()).outcome, Outcome::kCannotOpen);
    WriteText(m_dir / "text.bds", "just some text");
    EXPECT_EQ(io::ReadMapFile(m_dir / "text.bds").outcome, Outcome::kNotIdentified);
    WriteText(m_dir / "cut.bds", std::string("BDSMap001\0\x02\x02\x00\x00", 14));
    EXPECT_EQ(io::ReadMapFile(m_dir / "cut.bds").outcome, Outcome::kDamaged);
}

TEST_F(MapFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = m_dir / "keep.bds";
    WriteText(path, "old contents");
    ::chmod(path.c_str(), 0640);
    Map map(5, 5);
    ASSERT_EQ(io::SaveMapFile(map, path), Outcome::kSuccess);
    EXPECT_EQ(ReadFile(path), io::Encode(map, kMapTypeNative).bytes);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"keep.bds"});
}

// Another user who opens the temporary file while it is written would keep
// reading everything written after: until the data are complete only the
// user may read it, and it gets the target's mode just before the rename.
TEST_F(MapFileTest, TheTemporaryFileIsPrivateUntilItsDataAreWritten) {
    const struct {
        const char* name;
        int oldMode;  // -1: no file yet
        mode_t mask;
        unsigned finalMode;
        // clang-format off
    } cases[] = {
        {"shared.bds", 0644, 022, 0644},
        {"others-may-read.bds", 0604, 077, 0604},
        {"private.bds", 0600, 0, 0600},
        {"new.bds", -1, 022, 0644},
        {"new-for-the-group.bds", -1, 002, 0664},
        {"new-private.bds", -1, 077, 0600},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string path = m_dir / c.name;
        if (c.oldMode >= 0) {
            WriteText(path, "old");
            ::chmod(path.c_str(), static_cast<mode_t>(c.oldMode));
        }
        ::umask(c.mask);
        auto temporaryMode = [&] {
            for (const std::string& name : m_dir.Entries())
                if (name[0] == '.') return ModeOf(m_dir / name);
            return 0u;
        };
        {
            io::SafeFile file;
            ASSERT_EQ(file.Open(path), Outcome::kSuccess) << c.name;
            EXPECT_EQ(temporaryMode(), 0600u) << c.name;
            const std::string data(3 << 20, 'x');  // more than one buffer: on disk before the commit
            ASSERT_TRUE(file.Write(data.data(), data.size())) << c.name;
            EXPECT_EQ(temporaryMode(), 0600u) << c.name;
            ASSERT_EQ(file.Commit(), Outcome::kSuccess) << c.name;
        }
        ::umask(022);
        EXPECT_EQ(ModeOf(path), c.finalMode) << c.name;
        EXPECT_EQ(ReadFile(path).size(), std::size_t{3} << 20) << c.name;
        ::unlink(path.c_str());
    }
    EXPECT_TRUE(m_dir.Entries().empty());
}

TEST_F(MapFileTest, RefusedSavesLeaveTheExistingFileUntouched) {
    const std::string old = "existing file";
    Map small(29, 20);
    small.SetBackground(0, 0, Element(codes::kBrokenSeam), false);
    const struct {
        const char* name;
        const Map map;
        io::SaveConfirmations confirmed;
        Outcome outcome;
        // clang-format off
    } cases[] = {
        {"small.bdm", small, {}, Outcome::kIncompatibleTiles},
        {"small.bdm", small, {true, true}, Outcome::kTooSmall},
        {"wide.bd2", Map(31, 20), {}, Outcome::kTooLargeToCrop},
        {"huge.bds", Map(300, 10), {true, true}, Outcome::kTooLargeForNative},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string path = m_dir / c.name;
        WriteText(path, old);
        EXPECT_EQ(io::SaveMapFile(c.map, path, c.confirmed), c.outcome) << c.name;
        EXPECT_EQ(ReadFile(path), AsBytes(old)) << c.name;
    }
    EXPECT_EQ(m_dir.Entries(), (std::vector<std::string>{"huge.bds", "small.bdm", "wide.bd2"}));
}

TEST_F(MapFileTest, FullDiskLeavesTheOldFileByteForByte) {
    const std::string path = m_dir / "full.bds";
    const std::string old = "the map as it was before the failed save";
    WriteText(path, old);
    const Map map(30, 20);  // 2435 bytes, more than the limit below
    const int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
        return static_cast<int>(io::SaveMapFile(map, path));
    });
    EXPECT_EQ(status, static_cast<int>(Outcome::kWriteFailed));
    EXPECT_EQ(ReadFile(path), AsBytes(old));
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"full.bds"});
}

TEST_F(MapFileTest, ReadOnlyDirectoryRefusesTheSaveAndKeepsTheFile) {
    fs::create_directory(m_dir.Path() / "locked");
    const std::string path = m_dir / "locked/map.bds";
    WriteText(path, "locked map");
    ::chmod(m_dir.Path().c_str(), 0755);
    ::chmod((m_dir.Path() / "locked").c_str(), 0555);
    const int status = InChild([&] {
        // The superuser writes anywhere; drop to an ordinary user first.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCouldNotDropPrivileges;
        return static_cast<int>(io::SaveMapFile(Map(3, 3), path));
    });
    if (status == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(status, static_cast<int>(Outcome::kCannotOpen));
    EXPECT_EQ(ReadFile(path), AsBytes("locked map"));
    EXPECT_EQ(m_dir.Entries("locked"), std::vector<std::string>{"map.bds"});
}

TEST_F(MapFileTest, DirectoryThatCannotBeListedStillTakesTheSave) {
    fs::create_directory(m_dir.Path() / "drop");
    const std::string path = m_dir / "drop/map.bds";
    ::chmod(m_dir.Path().c_str(), 0755);
    ::chmod((m_dir.Path() / "drop").c_str(), 0333);
    const int status = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCouldNotDropPrivileges;
        return static_cast<int>(io::SaveMapFile(Map(3, 3), path));
    });
    if (status == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(status, static_cast<int>(Outcome::kSuccess));
    EXPECT_EQ(ReadFile(path), io::Encode(Map(3, 3), kMapTypeNative).bytes);
}

TEST_F(MapFileTest, WriteProtectedFileIsNotReplaced) {
    // The directory lets anyone replace its entries; the file is read-only.
    const std::string path = m_dir / "protected.bds";
    WriteText(path, "protected map");
    ::chmod(path.c_str(), 0444);
    ::chmod(m_dir.Path().c_str(), 0777);
    const int status = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCouldNotDropPrivileges;
        return static_cast<int>(io::SaveMapFile(Map(3, 3), path));
    });
    if (status == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(status, static_cast<int>(Outcome::kCannotOpen));
    EXPECT_EQ(ReadFile(path), AsBytes("protected map"));
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"protected.bds"});
}

TEST_F(MapFileTest, LongFileNamesStillGetATemporaryFile) {
    const std::string path = m_dir / (std::string(250, 'n') + ".bds");
    EXPECT_EQ(io::SaveMapFile(Map(3, 3), path), Outcome::kSuccess);
    EXPECT_EQ(m_dir.Entries().size(), 1u);
}

TEST_F(MapFileTest, TargetsThatAreNoRegularFileAreRefused) {
    fs::create_directory(m_dir.Path() / "folder.bds");
    EXPECT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "folder.bds"), Outcome::kCannotOpen);
    EXPECT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "no/such/dir.bds"), Outcome::kCannotOpen);
    EXPECT_EQ(io::SaveMapFile(Map(3, 3), ""), Outcome::kCannotOpen);
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"folder.bds"});
}

TEST_F(MapFileTest, SaveThroughASymbolicLinkReplacesTheFileItNames) {
    fs::create_directory(m_dir.Path() / "real");
    const std::string real = m_dir / "real/map.bds";
    WriteText(real, "old");
    fs::create_symlink(real, m_dir / "link.bd2");
    Map map(30, 20);
    // The link's own extension chooses the format.
    ASSERT_EQ(io::SaveMapFile(map, m_dir / "link.bd2"), Outcome::kSuccess);
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.bd2"));
    EXPECT_EQ(ReadFile(real), io::Encode(map, kMapTypeBD2).bytes);
    EXPECT_EQ(m_dir.Entries("real"), std::vector<std::string>{"map.bds"});
}

TEST_F(MapFileTest, WriteFileSafelyWritesExactlyTheBytes) {
    const std::string path = m_dir / "raw";
    Bytes bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(io::WriteFileSafely(path, bytes), Outcome::kSuccess);
    EXPECT_EQ(ReadFile(path), bytes);
    ASSERT_EQ(io::WriteFileSafely(path, {}), Outcome::kSuccess);
    EXPECT_TRUE(ReadFile(path).empty());
}

// ---------------------------------------------------------------------------
// Hostile input: sizes, special files.

namespace {

// A sparse file of `size` bytes that starts with `start`: it costs no disk
// space, but a reader that read it whole would need that much memory.
void WriteSparse(const std::string& path, const std::string& start, off_t size) {
    WriteText(path, start);
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

}  // namespace

TEST_F(MapFileTest, HugeFilesAreRefusedFromTheirHeaderAndSize) {
    const off_t gigabyte = off_t{1} << 30;
    WriteSparse(m_dir / "big.bds", std::string("BDSMap001\0\x02\x02\x00", 13), gigabyte);
    const io::DecodeResult big = io::ReadMapFile(m_dir / "big.bds");
    EXPECT_EQ(big.outcome, Outcome::kDamaged);
    EXPECT_EQ(big.damage, io::Damage::kTooLarge);
    EXPECT_EQ(big.maptype, kMapTypeNative);

    WriteSparse(m_dir / "huge.bdm", "BDMap 001", off_t{100} * gigabyte);  // zero tenth byte from the hole
    EXPECT_EQ(io::ReadMapFile(m_dir / "huge.bdm").damage, io::Damage::kTooLarge);

    WriteSparse(m_dir / "film.bds", "not a map at all", gigabyte);
    EXPECT_EQ(io::ReadMapFile(m_dir / "film.bds").outcome, Outcome::kNotIdentified);
}

TEST_F(MapFileTest, TheLargestMapFileIsReadAndOneByteMoreIsNot) {
    Map map(255, 255);
    map.SetName("Largest");
    map.SetAuthor("Someone");
    map.SetDescription(std::string(io::kMaxMapTextBytes - 7 - 7, 'd'));
    const io::EncodeResult encoded = io::Encode(map, kMapTypeNative);
    ASSERT_EQ(encoded.outcome, Outcome::kSuccess);
    ASSERT_EQ(encoded.bytes.size(), io::kMaxMapFileSize);
    WriteBytes(m_dir / "largest.bds", encoded.bytes);
    const io::DecodeResult back = io::ReadMapFile(m_dir / "largest.bds");
    ASSERT_EQ(back.outcome, Outcome::kSuccess);
    EXPECT_EQ(back.map->GetDescription().size(), map.GetDescription().size());

    Bytes longer = encoded.bytes;
    longer.push_back(0);
    WriteBytes(m_dir / "longer.bds", longer);
    EXPECT_EQ(io::ReadMapFile(m_dir / "longer.bds").damage, io::Damage::kTooLarge);

    // The writer never makes a file the readers would refuse.
    map.SetDescription(map.GetDescription() + "d");
    EXPECT_EQ(io::Encode(map, kMapTypeNative).outcome, Outcome::kWriteFailed);
    EXPECT_EQ(io::SaveMapFile(map, m_dir / "new.bds"), Outcome::kWriteFailed);
    EXPECT_FALSE(fs::exists(m_dir / "new.bds"));
}

TEST_F(MapFileTest, SpecialFilesNeverHangTheReader) {
    // Opening a FIFO for reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo((m_dir / "pipe.bds").c_str(), 0644), 0);
    EXPECT_EQ(io::ReadMapFile(m_dir / "pipe.bds").outcome, Outcome::kCannotOpen);
    // Character devices are read, but only as far as a map can go.
    EXPECT_EQ(io::ReadMapFile("/dev/zero").outcome, Outcome::kNotIdentified);
    EXPECT_EQ(io::ReadMapFile("/dev/null").outcome, Outcome::kNotIdentified);
}

// The summary `bdsmap info` reads goes through the same checks of the file.
TEST_F(MapFileTest, SummaryReaderRefusesWhatTheFileReaderRefuses) {
    Map map(4, 3);
    map.SetName("Shown");
    ASSERT_EQ(io::SaveMapFile(map, m_dir / "sound.bds"), Outcome::kSuccess);
    WriteText(m_dir / "text.bds", "just some text");
    WriteText(m_dir / "cut.bds", std::string("BDSMap001\0\x02\x02\x00\x00", 14));
    WriteSparse(m_dir / "big.bds", std::string("BDSMap001\0\x02\x02\x00", 13), off_t{1} << 30);
    ASSERT_EQ(::mkfifo((m_dir / "pipe.bds").c_str(), 0644), 0);
    for (const std::string& path :
         {m_dir / "sound.bds", m_dir / "missing.bds", m_dir.Path().string(), m_dir / "text.bds", m_dir / "cut.bds",
          m_dir / "big.bds", m_dir / "pipe.bds", std::string("/dev/zero")}) {
        const io::DecodeResult whole = io::ReadMapFile(path);
        const io::SummaryResult summary = io::ReadMapSummary(path);
        EXPECT_EQ(summary.outcome, whole.outcome) << path;
        EXPECT_EQ(summary.damage, whole.damage) << path;
        EXPECT_EQ(summary.maptype, whole.maptype) << path;
        EXPECT_EQ(summary.summary.has_value(), whole.map.has_value()) << path;
    }
    const io::SummaryResult sound = io::ReadMapSummary(m_dir / "sound.bds");
    ASSERT_TRUE(sound.summary);
    EXPECT_EQ(sound.summary->name, "Shown");
    EXPECT_EQ(sound.summary->width, 4);
    EXPECT_EQ(sound.summary->height, 3);
}

// ---------------------------------------------------------------------------
// Safe save details: hard links, leftovers of killed saves, owner and group.

TEST_F(MapFileTest, FileWithSeveralHardLinksIsNotSplitFromThem) {
    const std::string path = m_dir / "map.bds";
    WriteText(path, "shared contents");
    ASSERT_EQ(::link(path.c_str(), (m_dir / "other name.bds").c_str()), 0);
    EXPECT_EQ(io::SaveMapFile(Map(3, 3), path), Outcome::kHardLinked);
    EXPECT_EQ(ReadFile(path), AsBytes("shared contents"));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_nlink, 2u) << "the names still share one file";
    EXPECT_EQ(m_dir.Entries(), (std::vector<std::string>{"map.bds", "other name.bds"}));

    // Once the other name is gone the save goes ahead.
    ::unlink((m_dir / "other name.bds").c_str());
    EXPECT_EQ(io::SaveMapFile(Map(3, 3), path), Outcome::kSuccess);
}

TEST_F(MapFileTest, TemporariesOfKilledSavesAreRemovedByTheNextSave) {
    const std::string path = m_dir / "map.bds";
    auto leftover = [&](const std::string& name, bool old) {
        WriteText(m_dir / name, "half a map");
        if (old) {
            const timeval past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
            ::utimes((m_dir / name).c_str(), past);
        } else {
            // Under a minute: a save that may still be starting.
            const timeval past[2] = {{::time(nullptr) - 30, 0}, {::time(nullptr) - 30, 0}};
            ::utimes((m_dir / name).c_str(), past);
        }
    };
    leftover(".map.bds.tmpk3j9x0qa", true);    // a killed save of this target: removed
    leftover(".map.bds.tmp00000000", true);    // removed too
    leftover(".map.bds.tmpn0wwrite", false);   // just written by a save in another process: kept
    leftover(".map.bds.tmplockedxx", true);    // locked by a running save: kept
    leftover(".map.bds.tmpABCDEFGH", true);    // not a name the writer makes: kept
    leftover(".map.bds.tmpshort", true);       // kept
    leftover(".other.bds.tmpk3j9x0qa", true);  // another target's: kept
    const int locked = ::open((m_dir / ".map.bds.tmplockedxx").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    ASSERT_EQ(io::SaveMapFile(Map(3, 3), path), Outcome::kSuccess);
    ::close(locked);
    EXPECT_EQ(m_dir.Entries(),
              (std::vector<std::string>{".map.bds.tmpABCDEFGH", ".map.bds.tmplockedxx", ".map.bds.tmpn0wwrite",
                                        ".map.bds.tmpshort", ".other.bds.tmpk3j9x0qa", "map.bds"}));
}

// Opening a map sweeps the same leftovers as its next save would, beside
// the file a link names as well.
TEST_F(MapFileTest, TemporariesOfKilledSavesGoWhenTheirMapIsLookedAt) {
    fs::create_directory(m_dir.Path() / "maps");
    ASSERT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "maps/map.bds"), Outcome::kSuccess);
    fs::create_symlink("maps/map.bds", m_dir / "link.bds");
    const timeval past[2] = {{::time(nullptr) - 90, 0}, {::time(nullptr) - 90, 0}};
    for (const char* name : {"maps/.map.bds.tmpk3j9x0qa", "maps/.other.bds.tmpk3j9x0qa", "maps/.map.bds.tmpyoung000"}) {
        WriteText(m_dir / name, "half a map");
        if (std::string(name).find("young") == std::string::npos) ::utimes((m_dir / name).c_str(), past);
    }
    EXPECT_EQ(io::RemoveStaleSaveTemporaries(m_dir / "link.bds"), 1);
    EXPECT_EQ(m_dir.Entries("maps"),
              (std::vector<std::string>{".map.bds.tmpyoung000", ".other.bds.tmpk3j9x0qa", "map.bds"}));
    EXPECT_EQ(io::RemoveStaleSaveTemporaries(m_dir / "missing/map.bds"), 0);
}

TEST_F(MapFileTest, SaveKeepsTheGroupWhereTheUserMayGiveIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to prepare files of other users";
    constexpr uid_t kOtherUser = 4242, kUser = 65534;
    constexpr gid_t kSharedGroup = 4343, kForeignGroup = 4444, kUserGroup = 65534;
    ::chmod(m_dir.Path().c_str(), 0777);
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        bool asUser;  // saved by the ordinary user rather than the superuser
        uid_t newOwner;
        gid_t newGroup;
        // clang-format off
    } cases[] = {
        // The superuser keeps owner and group.
        {"root.bds", kOtherUser, kForeignGroup, false, kOtherUser, kForeignGroup},
        // A user may not give the file away, but keeps a group they belong to.
        {"shared.bds", kOtherUser, kSharedGroup, true, kUser, kSharedGroup},
        // A group the user is not in cannot be given; their own group it is.
        {"foreign.bds", kOtherUser, kForeignGroup, true, kUser, kUserGroup},
        // Their own file in a group of theirs stays as it was.
        {"own.bds", kUser, kSharedGroup, true, kUser, kSharedGroup},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string path = m_dir / c.name;
        WriteText(path, "old");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ::chmod(path.c_str(), 0666);
        const int status = InChild([&] {
            if (c.asUser) {
                const gid_t groups[] = {kSharedGroup};
                if (::setgroups(1, groups) != 0 || ::setgid(kUserGroup) != 0 || ::setuid(kUser) != 0)
                    return kCouldNotDropPrivileges;
            }
            return static_cast<int>(io::SaveMapFile(Map(3, 3), path));
        });
        if (status == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run as an ordinary user here";
        ASSERT_EQ(status, static_cast<int>(Outcome::kSuccess)) << c.name;
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_uid, c.newOwner) << c.name;
        EXPECT_EQ(st.st_gid, c.newGroup) << c.name;
        EXPECT_EQ(st.st_mode & 07777, 0666u) << c.name;
    }
}

// In a folder other users may write (everybody or its group, sticky as /tmp
// or not), another user could plant a link that redirects a save to one of
// this user's files: only the user's own links and the folder owner's are
// followed there, on the way to the target as well as at its end.
TEST_F(MapFileTest, LinksOfOtherUsersInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to make links of other users";
    constexpr uid_t kOtherUser = 4242, kFolderOwner = 4343;
    fs::create_directory(m_dir.Path() / "mine");
    const std::string mine = m_dir / "mine/map.bds";
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool toFolder;  // the link names the folder of the target rather than the target
        Outcome outcome;
        // clang-format off
    } cases[] = {
        {"sticky-other", 01777, 0, kOtherUser, false, Outcome::kUntrustedLink},
        {"sticky-other-folder", 01777, 0, kOtherUser, true, Outcome::kUntrustedLink},
        {"sticky-own", 01777, 0, 0, false, Outcome::kSuccess},
        {"sticky-folder-owner", 01777, kFolderOwner, kFolderOwner, false, Outcome::kSuccess},
        {"sticky-folder-owner-not-link-owner", 01777, kFolderOwner, kOtherUser, false, Outcome::kUntrustedLink},
        // Without the sticky bit others may plant links as well.
        {"not-sticky", 0777, 0, kOtherUser, false, Outcome::kUntrustedLink},
        {"not-sticky-other-folder", 0777, 0, kOtherUser, true, Outcome::kUntrustedLink},
        {"not-sticky-own", 0777, 0, 0, false, Outcome::kSuccess},
        {"not-sticky-folder-owner", 0777, kFolderOwner, kFolderOwner, false, Outcome::kSuccess},
        // The group's members may write a group-writable folder.
        {"sticky-group-writable", 01775, 0, kOtherUser, false, Outcome::kUntrustedLink},
        {"group-writable", 0770, 0, kOtherUser, false, Outcome::kUntrustedLink},
        {"group-writable-own", 0770, 0, 0, false, Outcome::kSuccess},
        // Only its owner may write this one: the owner's links are trusted anyway.
        {"not-shared", 0755, 0, kOtherUser, false, Outcome::kSuccess},
        {"not-shared-sticky", 01755, 0, kOtherUser, false, Outcome::kSuccess},
    };
    // clang-format on
    for (const auto& c : cases) {
        WriteText(mine, "the user's map");
        const std::string folder = m_dir / c.name;
        fs::create_directory(folder);
        const std::string link = folder + "/link";
        fs::create_symlink(c.toFolder ? m_dir / "mine" : mine, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::string target = c.toFolder ? link + "/map.bds" : link;
        EXPECT_EQ(io::CheckWriteTarget(target), c.outcome) << c.name;
        EXPECT_EQ(io::SaveMapFile(Map(3, 3), target), c.outcome) << c.name;
        if (c.outcome == Outcome::kSuccess) {
            EXPECT_EQ(ReadFile(mine), io::Encode(Map(3, 3), kMapTypeNative).bytes) << c.name;
        } else {
            EXPECT_EQ(ReadFile(mine), AsBytes("the user's map")) << c.name;
        }
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(m_dir.Entries("mine"), std::vector<std::string>{"map.bds"}) << c.name;
        EXPECT_EQ(m_dir.Entries(c.name), std::vector<std::string>{"link"}) << c.name;
    }
}

// The ways a path reaches its file through links: relative links, links to
// links, ".." after a link (the link's target's parent, as the system walks
// it), a dangling link (replaced itself) and a circle of links (refused).
TEST_F(MapFileTest, LinksAreFollowedAsTheSystemFollowsThem) {
    fs::create_directories(m_dir.Path() / "a/b");
    fs::create_directory(m_dir.Path() / "c");
    WriteText(m_dir / "a/map.bds", "old");
    fs::create_symlink("b", m_dir / "a/to-b");                  // relative, in a
    fs::create_symlink("../a/to-b", m_dir / "c/to-a-b");        // a link to a link
    fs::create_symlink("../map.bds", m_dir / "a/b/up");         // up from a/b
    fs::create_symlink("c/to-a-b/up", m_dir / "chain.bds");     // all of them
    fs::create_symlink("nowhere.bds", m_dir / "dangling.bds");  // names nothing
    fs::create_symlink("loop2", m_dir / "loop1");
    fs::create_symlink("loop1", m_dir / "loop2");
    const Bytes saved = io::Encode(Map(3, 3), kMapTypeNative).bytes;

    ASSERT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "chain.bds"), Outcome::kSuccess);
    EXPECT_EQ(ReadFile(m_dir / "a/map.bds"), saved);
    EXPECT_TRUE(fs::is_symlink(m_dir / "chain.bds"));
    WriteText(m_dir / "a/map.bds", "old");
    ASSERT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "c/to-a-b/../map.bds"), Outcome::kSuccess);
    EXPECT_EQ(ReadFile(m_dir / "a/map.bds"), saved);

    ASSERT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "dangling.bds"), Outcome::kSuccess);
    EXPECT_FALSE(fs::is_symlink(m_dir / "dangling.bds"));
    EXPECT_EQ(ReadFile(m_dir / "dangling.bds"), saved);
    EXPECT_FALSE(fs::exists(m_dir / "nowhere.bds"));

    EXPECT_EQ(io::SaveMapFile(Map(3, 3), m_dir / "loop1"), Outcome::kCannotOpen);
    EXPECT_EQ(m_dir.Entries(), (std::vector<std::string>{"a", "c", "chain.bds", "dangling.bds", "loop1", "loop2"}));
    fs::remove(m_dir / "loop1");  // the folder's removal would stumble on the circle
}
