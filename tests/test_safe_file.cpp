// The file written in pieces that replaces its target only when complete:
// the target stays as it was until the commit, a write given up leaves no
// trace, and targets that cannot be replaced are refused before any byte.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "io/SafeFile.h"

namespace {

using io::Outcome;

TEST(SafeFile, TheTargetChangesOnlyAtTheCommit) {
    TempDir dir;
    const std::string target = dir / "map.bds";
    WriteText(target, "old");
    io::SafeFile file;
    ASSERT_EQ(Outcome::kSuccess, file.Open(target));
    const std::string first = "first piece, ", second = "second piece";
    ASSERT_TRUE(file.Write(first.data(), first.size()));
    ASSERT_TRUE(file.Write(second.data(), second.size()));
    EXPECT_EQ(io::Bytes({'o', 'l', 'd'}), ReadFile(target)) << "nothing reaches the target before the commit";
    EXPECT_EQ(2u, dir.Entries().size()) << "the pieces go to a temporary file beside it";
    ASSERT_EQ(Outcome::kSuccess, file.Commit());
    const std::string whole = first + second;
    EXPECT_EQ(io::Bytes(whole.begin(), whole.end()), ReadFile(target));
    EXPECT_EQ(std::vector<std::string>{"map.bds"}, dir.Entries()) << "no temporary file is left";
}

TEST(SafeFile, AWriteGivenUpLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir / "map.bds";
    WriteText(target, "old");
    for (bool abort : {true, false}) {
        {
            io::SafeFile file;
            ASSERT_EQ(Outcome::kSuccess, file.Open(target));
            ASSERT_TRUE(file.Write("new", 3));
            if (abort) file.Abort();
            // Otherwise the file goes out of scope without a commit.
        }
        EXPECT_EQ(io::Bytes({'o', 'l', 'd'}), ReadFile(target)) << abort;
        EXPECT_EQ(std::vector<std::string>{"map.bds"}, dir.Entries()) << abort;
    }
}

TEST(SafeFile, TargetsThatCannotBeReplacedAreRefusedBeforeAnyByte) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder.bds");
    ASSERT_EQ(0, ::mkfifo((dir / "pipe.bds").c_str(), 0644));
    for (const std::string& target : {dir / "folder.bds", dir / "pipe.bds", dir / "no/such/map.bds"}) {
        EXPECT_EQ(Outcome::kCannotOpen, io::CheckWriteTarget(target)) << target;
        io::SafeFile file;
        EXPECT_EQ(Outcome::kCannotOpen, file.Open(target)) << target;
        EXPECT_FALSE(io::LastWriteFailure().empty()) << target;
    }
    EXPECT_EQ((std::vector<std::string>{"folder.bds", "pipe.bds"}), dir.Entries());
    EXPECT_EQ(Outcome::kSuccess, io::CheckWriteTarget(dir / "new.bds"));
}

}  // namespace
