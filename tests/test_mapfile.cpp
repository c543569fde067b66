// Map files on disk: reading, and the safe save that never destroys the
// existing file, tested on real files, a real file size limit and a real
// read-only directory.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codec_helpers.h"
#include "io/MapFile.h"
#include "model/Preferences.h"

namespace fs = std::filesystem;
using codec_test::Bytes;
using io::Outcome;

namespace {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bdsmap-io-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(m_path, ec)) {
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& Path() const { return m_path; }
    // Names of the entries, to see that no temporary file was left behind.
    std::vector<std::string> Entries(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sub.empty() ? m_path : m_path / sub)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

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
    void SetUp() override {
        ResetPreferences();
        m_oldMask = ::umask(022);
    }
    void TearDown() override {
        ::umask(m_oldMask);
        ResetPreferences();
    }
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
    } cases[] = {
        {"bay.bds", "BDSMap001", kMapTypeNative}, {"bay", "BDSMap001", kMapTypeNative},
        {"bay.BD2", "BD2Map001", kMapTypeBD2},    {"bay.Bdm", "BDMap 001", kMapTypeBD1},
        {"bay.bdd", "BDDMap001", kMapTypeBDDS},
    };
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
    WriteFile(m_dir / "text.bds", "just some text");
    EXPECT_EQ(io::ReadMapFile(m_dir / "text.bds").outcome, Outcome::kNotIdentified);
    WriteFile(m_dir / "cut.bds", std::string("BDSMap001\0\x02\x02\x00\x00", 14));
    EXPECT_EQ(io::ReadMapFile(m_dir / "cut.bds").outcome, Outcome::kDamaged);
}

TEST_F(MapFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = m_dir / "keep.bds";
    WriteFile(path, "old contents");
    ::chmod(path.c_str(), 0640);
    Map map(5, 5);
    ASSERT_EQ(io::SaveMapFile(map, path), Outcome::kSuccess);
    EXPECT_EQ(ReadFile(path), io::Encode(map, kMapTypeNative).bytes);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"keep.bds"});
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
    } cases[] = {
        {"small.bdm", small, {}, Outcome::kIncompatibleTiles},
        {"small.bdm", small, {true, true}, Outcome::kTooSmall},
        {"wide.bd2", Map(31, 20), {}, Outcome::kTooLargeToCrop},
        {"huge.bds", Map(300, 10), {true, true}, Outcome::kTooLargeForNative},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir / c.name;
        WriteFile(path, old);
        EXPECT_EQ(io::SaveMapFile(c.map, path, c.confirmed), c.outcome) << c.name;
        EXPECT_EQ(ReadFile(path), AsBytes(old)) << c.name;
    }
    EXPECT_EQ(m_dir.Entries(), (std::vector<std::string>{"huge.bds", "small.bdm", "wide.bd2"}));
}

TEST_F(MapFileTest, FullDiskLeavesTheOldFileByteForByte) {
    const std::string path = m_dir / "full.bds";
    const std::string old = "the map as it was before the failed save";
    WriteFile(path, old);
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
    WriteFile(path, "locked map");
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
    WriteFile(path, "protected map");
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
    WriteFile(real, "old");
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
