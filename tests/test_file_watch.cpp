// Noticing other programs' changes of the map's file, and other editors
// that have the same map open.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "TempDir.h"
#include "io/FileWatch.h"

namespace {

void Write(const std::string& path, const std::string& text) { WriteText(path, text); }

// Gives the file the time `seconds` ago, leaving its bytes alone.
void SetAge(const std::string& path, int seconds) {
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
}

TEST(FileStamp, TellsEveryKindOfChange) {
    TempDir dir("bdsstamp");
    const std::string map = dir / "m.bds";
    struct Case {
        const char* what;
        void (*change)(const std::string& path, const std::string& other);
        io::FileChange want;
    };
    // clang-format off
    const Case cases[] = {
        {"untouched", [](const std::string&, const std::string&) {}, io::FileChange::kSame},
        {"read again", [](const std::string& p, const std::string&) { ReadFile(p); }, io::FileChange::kSame},
        {"written with other bytes", [](const std::string& p, const std::string&) { Write(p, "other bytes!"); },
         io::FileChange::kChanged},
        {"grown", [](const std::string& p, const std::string&) { Write(p, "the first bytes and more"); },
         io::FileChange::kChanged},
        {"replaced by a rename", [](const std::string& p, const std::string& o) {
             Write(o, "the first bytes");
             std::rename(o.c_str(), p.c_str());
         }, io::FileChange::kChanged},
        {"touched", [](const std::string& p, const std::string&) { SetAge(p, 100); }, io::FileChange::kChanged},
        {"removed", [](const std::string& p, const std::string&) { std::remove(p.c_str()); }, io::FileChange::kGone},
        {"a folder in its place", [](const std::string& p, const std::string&) {
             std::remove(p.c_str());
             ::mkdir(p.c_str(), 0700);
         }, io::FileChange::kGone},
    };
    // clang-format on
    for (const Case& c : cases) {
        ::rmdir(map.c_str());
        Write(map, "the first bytes");
        SetAge(map, 60);
        const io::FileStamp stamp = io::StampFile(map);
        ASSERT_TRUE(stamp.known) << c.what;
        c.change(map, dir / "other");
        EXPECT_EQ(c.want, io::CompareStamp(stamp, map)) << c.what;
    }
    ::rmdir(map.c_str());

    // No file, no stamp; an unknown stamp never counts as a change.
    const io::FileStamp none = io::StampFile(dir / "missing.bds");
    EXPECT_FALSE(none.known);
    EXPECT_EQ(io::FileChange::kSame, io::CompareStamp(none, dir / "missing.bds"));
}

TEST(FileStamp, AChangeWithinTheSameTickIsFoundByTheBytes) {
    TempDir dir("bdsstamp");
    const std::string map = dir / "m.bds";
    Write(map, "abc");
    struct timespec times[2];
    // Written just now: the file's time may not tell a second write apart.
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, map.c_str(), times, 0));
    const io::FileStamp stamp = io::StampFile(map);
    EXPECT_EQ(io::FileChange::kSame, io::CompareStamp(stamp, map));
    // Same size, same time (as on a coarse file system), other bytes.
    Write(map, "xyz");
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, map.c_str(), times, 0));
    EXPECT_EQ(io::FileChange::kChanged, io::CompareStamp(stamp, map));
}

TEST(OpenMapLock, ASecondEditorFindsTheMapTaken) {
    TempDir dir("bdsopenlock");
    const std::string folder = dir / "state/open-maps";
    Write(dir / "m.bds", "map");
    Write(dir / "n.bds", "another map");
    ASSERT_EQ(0, ::symlink((dir / "m.bds").c_str(), (dir / "link.bds").c_str()));

    bool others = true;
    auto first = io::OpenMapLock::Take(folder, dir / "m.bds", &others);
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(others);
    struct stat st {};
    ASSERT_EQ(0, ::stat(folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    ASSERT_EQ(0, ::stat(first->LockPath().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);

    // Another process (another editor) on the same file, by a link too.
    for (const std::string& path : {dir / "m.bds", dir / "link.bds", dir.Str() + "/./m.bds"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool taken = false;
            auto second = io::OpenMapLock::Take(folder, path, &taken);
            ::_exit(second && taken ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path;
    }
    // Another file is free; the lock is held shared, so a second holder in
    // the same process sees the first one too.
    auto other = io::OpenMapLock::Take(folder, dir / "n.bds", &others);
    ASSERT_NE(nullptr, other);
    EXPECT_FALSE(others);
    auto again = io::OpenMapLock::Take(folder, dir / "m.bds", &others);
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(others);
    again.reset();
    EXPECT_EQ(0, ::access(first->LockPath().c_str(), F_OK)) << "the file stays while a holder is left";
    const std::string lockPath = first->LockPath();
    first.reset();
    EXPECT_NE(0, ::access(lockPath.c_str(), F_OK)) << "the last holder removes it";
    first = io::OpenMapLock::Take(folder, dir / "m.bds", &others);
    EXPECT_FALSE(others);

    // No map, no folder: nothing to lock.
    EXPECT_EQ(nullptr, io::OpenMapLock::Take(folder, dir / "missing.bds", &others));
    EXPECT_EQ(nullptr, io::OpenMapLock::Take("", dir / "m.bds", &others));
}

TEST(MapFileWatch, FollowsTheDocumentsFile) {
    TempDir dir("bdswatch");
    const std::string folder = dir / "locks";
    Write(dir / "m.bds", "map");
    SetAge(dir / "m.bds", 60);
    io::MapFileWatch watch;
    EXPECT_EQ(io::FileChange::kSame, watch.Check()) << "no file, nothing changes";
    EXPECT_FALSE(watch.Follow(dir / "m.bds", folder));
    EXPECT_EQ(io::FileChange::kSame, watch.Check());

    Write(dir / "m.bds", "changed by someone");
    EXPECT_EQ(io::FileChange::kChanged, watch.Check());
    EXPECT_FALSE(watch.Announced());
    watch.SetAnnounced();
    EXPECT_TRUE(watch.Announced()) << "told once";
    EXPECT_EQ(io::FileChange::kChanged, watch.Check()) << "still changed since it was read";
    Write(dir / "m.bds", "changed once more, and longer");
    EXPECT_FALSE(watch.Announced()) << "a further change is news again";

    // Read or written again: the new state is the one to compare with.
    watch.Follow(dir / "m.bds", folder);
    EXPECT_EQ(io::FileChange::kSame, watch.Check());
    EXPECT_FALSE(watch.Announced());

    io::MapFileWatch second;
    EXPECT_TRUE(second.Follow(dir / "m.bds", folder)) << "another editor has it open";
    EXPECT_FALSE(second.Follow(dir / "m.bds", folder)) << "said only for a path new to the watch";
    watch.Forget();
    EXPECT_EQ("", watch.Path());
    io::MapFileWatch third;
    EXPECT_TRUE(third.Follow(dir / "m.bds", folder));
}

}  // namespace
