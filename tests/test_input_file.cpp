// Files opened for reading the way every reader of the program opens them:
// regular files (and devices where allowed), never waiting on a FIFO, links
// refused where the reader asks, reads bounded by the caller.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "SilentFifo.h"
#include "TempDir.h"
#include "io/InputFile.h"

namespace {

using io::InputFile;

TEST(InputFile, ARegularFileIsReadUpToTheCallersBound) {
    TempDir dir;
    WriteText(dir / "map.bds", "0123456789");
    InputFile file;
    ASSERT_TRUE(file.Open(dir / "map.bds"));
    EXPECT_TRUE(file.IsRegular());
    EXPECT_EQ(10u, file.Size());
    EXPECT_EQ(::getuid(), file.Owner());
    io::Bytes bytes;
    ASSERT_TRUE(file.ReadUpTo(bytes, 4));
    EXPECT_EQ(io::Bytes({'0', '1', '2', '3'}), bytes);
    char at[3] = {};
    ASSERT_TRUE(file.ReadAt(at, 3, 7));
    EXPECT_EQ(std::string("789"), std::string(at, 3));
    EXPECT_FALSE(file.ReadAt(at, 3, 8)) << "a file that ends sooner";
    ASSERT_TRUE(file.ReadUpTo(bytes, 100));
    EXPECT_EQ(10u, bytes.size()) << "the data end before the bound; ReadAt left the position alone";
}

TEST(InputFile, OnlyTheKindsTheReaderAllowsAreOpened) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    InputFile file;
    EXPECT_FALSE(file.Open(dir / "folder"));
    EXPECT_FALSE(file.Open(dir / "missing"));
    EXPECT_FALSE(file.Open("/dev/zero")) << "regular files only, unless devices are allowed";
    ASSERT_TRUE(file.Open("/dev/zero", InputFile::Kinds::kRegularOrDevice));
    EXPECT_FALSE(file.IsRegular());
    EXPECT_EQ(0u, file.Size());
    io::Bytes bytes;
    ASSERT_TRUE(file.ReadUpTo(bytes, 64));
    EXPECT_EQ(64u, bytes.size()) << "a device is read only as far as the caller's bound";
}

TEST(InputFile, AFifoWithoutAWriterIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir / "pipe.bds";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
    bool atOnce = false;
    const bool opened = LoadFromSilentFifo(
        fifo,
        [](const std::string& path) {
            InputFile file;
            return file.Open(path, InputFile::Kinds::kRegularOrDevice);
        },
        atOnce);
    EXPECT_TRUE(atOnce);
    EXPECT_FALSE(opened);
}

TEST(InputFile, ALinkIsFollowedOrRefusedAsTheReaderAsks) {
    TempDir dir;
    WriteText(dir / "real.bds", "map");
    std::filesystem::create_symlink(dir / "real.bds", dir / "link.bds");
    InputFile file;
    EXPECT_TRUE(file.Open(dir / "link.bds", InputFile::Kinds::kRegular, InputFile::Links::kFollow));
    EXPECT_EQ(3u, file.Size());
    EXPECT_FALSE(file.Open(dir / "link.bds", InputFile::Kinds::kRegular, InputFile::Links::kRefuse));
    EXPECT_TRUE(file.Open(dir / "real.bds", InputFile::Kinds::kRegular, InputFile::Links::kRefuse));
}

}  // namespace
