// The zoom, grid, unit layer and territory kept between runs: the file's text, what a
// damaged file still gives, and the file on disk.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "SilentFifo.h"
#include "TempDir.h"
#include "io/ViewSettings.h"

namespace {

bool OneOfTheZooms(int zoom) { return zoom == 25 || zoom == 50 || zoom == 100 || zoom == 200 || zoom == 400; }

io::ViewSettings Settings(int zoom, bool grid, bool units, bool territory = false) {
    io::ViewSettings s;
    s.zoom = zoom;
    s.grid = grid;
    s.units = units;
    s.territory = territory;
    return s;
}

TEST(ViewSettings, TextRoundTripAndDamage) {
    io::ViewSettings changed = Settings(400, true, false, true);
    changed.problems = true;
    EXPECT_EQ("BDS view 1\nzoom=400\ngrid=1\nunits=0\nproblems=1\nterritory=1\n", changed.Encode());
    EXPECT_EQ(changed, io::ViewSettings::Decode(changed.Encode(), OneOfTheZooms));
    const struct {
        const char* what;
        std::string text;
        io::ViewSettings expected;
    } cases[] = {
        {"empty", "", io::ViewSettings()},
        {"some keys", "zoom=25\r\n", Settings(25, false, true)},
        {"no zoom of the list", "zoom=75\ngrid=1\n", Settings(100, true, true)},
        {"not numbers", "zoom=2OO\ngrid=yes\nunits=-1\n", io::ViewSettings()},
        {"too long", "zoom=0000200\n", io::ViewSettings()},
        {"unknown keys and junk", "\xff\xfe\nsize=3\nunits=0\nzoom\n=\n", Settings(100, false, false)},
        {"the last of twice", "zoom=50\nzoom=200\n", Settings(200, false, true)},
        {"a file from before the problem list", "BDS view 1\nzoom=50\ngrid=1\nunits=1\n", Settings(50, true, true)},
        {"not a flag", "problems=2\n", io::ViewSettings()},
        {"territory", "territory=1\n", Settings(100, false, true, true)},
        {"territory not a switch", "territory=2\nterritory=yes\n", io::ViewSettings()},
        {"a file from before the territory", "BDS view 1\nzoom=400\ngrid=1\nunits=0\n", Settings(400, true, false)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, io::ViewSettings::Decode(c.text, OneOfTheZooms)) << c.what;
}

TEST(ViewSettings, TheFileOnDisk) {
    TempDir dir;
    const std::string file = dir / "state/BDSMapEditor/view";
    EXPECT_EQ(io::ViewSettings(), io::ViewSettings::Load(file, OneOfTheZooms)) << "no file yet";
    const io::ViewSettings settings = Settings(50, true, true);
    ASSERT_EQ(io::Outcome::kSuccess, settings.Save(file)) << "the folders are made";
    EXPECT_EQ(settings, io::ViewSettings::Load(file, OneOfTheZooms));

    // A huge file is read only at its start.
    WriteText(file, "zoom=200\n" + std::string(10 << 20, 'x'));
    EXPECT_EQ(200, io::ViewSettings::Load(file, OneOfTheZooms).zoom);

    // A folder in the file's place, and a FIFO: the defaults, at once.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(io::ViewSettings(), io::ViewSettings::Load(file, OneOfTheZooms));
    EXPECT_NE(io::Outcome::kSuccess, settings.Save(file));
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    bool atOnce = false;
    const io::ViewSettings loaded = LoadFromSilentFifo(
        fifo, [](const std::string& path) { return io::ViewSettings::Load(path, OneOfTheZooms); }, atOnce);
    EXPECT_TRUE(atOnce) << "the load waited for a writer";
    EXPECT_EQ(io::ViewSettings(), loaded);
}

TEST(ViewSettings, TheFileLivesBesideTheRecentMaps) {
    const ScopedEnvironment keep{"XDG_STATE_HOME", "HOME"};
    ::setenv("XDG_STATE_HOME", "/state", 1);
    EXPECT_EQ("/state/BDSMapEditor/view", io::ViewSettingsFile());
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ("", io::ViewSettingsFile());
}

}  // namespace
