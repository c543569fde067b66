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

// The zooms the tests allow. Decode and Load take this as a parameter, so the reader holds a
// number like 75 against the caller's list and falls back to 100.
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
    EXPECT_EQ(
        "BDS view "
        "1\nzoom=400\ngrid=1\nunits=0\nproblems=1\nterritory=1\noverview=0\nhistory=0\nsymmetry=0\nmaximized=0\n",
        changed.Encode());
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

// The panels, the symmetry mode and the window's place: kept and read back,
// and a damaged value keeps its default alone.
TEST(ViewSettings, PanelsSymmetryAndTheWindow) {
    io::ViewSettings s;
    s.overview = true;
    s.history = true;
    s.symmetry = 3;
    s.windowX = -8;
    s.windowY = 40;
    s.windowWidth = 1200;
    s.windowHeight = 900;
    s.maximized = true;
    EXPECT_EQ(s, io::ViewSettings::Decode(s.Encode(), OneOfTheZooms));
    EXPECT_NE(std::string::npos, s.Encode().find("window=-8,40,1200,900\n"));
    const struct {
        const char* text;
        int x, y, width, height;
    } windows[] = {
        {"window=10,20,300,400", 10, 20, 300, 400}, {"window=10,20,0,400", 0, 0, 0, 0},
        {"window=10,20,300", 0, 0, 0, 0},           {"window=a,20,300,400", 0, 0, 0, 0},
        {"window=10,20,-300,400", 0, 0, 0, 0},      {"window=10,20,30000,400", 0, 0, 0, 0},
    };
    for (const auto& w : windows) {
        const io::ViewSettings read = io::ViewSettings::Decode(std::string("symmetry=4\n") + w.text, OneOfTheZooms);
        EXPECT_EQ(4, read.symmetry) << w.text;
        EXPECT_EQ(w.x, read.windowX) << w.text;
        EXPECT_EQ(w.y, read.windowY) << w.text;
        EXPECT_EQ(w.width, read.windowWidth) << w.text;
        EXPECT_EQ(w.height, read.windowHeight) << w.text;
    }
    EXPECT_EQ(0, io::ViewSettings::Decode("symmetry=5\n", OneOfTheZooms).symmetry) << "no such mode";
    EXPECT_FALSE(io::ViewSettings::Decode("overview=2\n", OneOfTheZooms).overview);
}

TEST(ViewSettings, TheFileOnDisk) {
    TempDir dir;
    const std::string file = dir / "state/BDSMapEditor/view";
    EXPECT_EQ(io::ViewSettings(), io::ViewSettings::Load(file, OneOfTheZooms)) << "no file yet";
    const io::ViewSettings settings = Settings(50, true, true);
    // An assertion that stops the test, since the loads below need the file to exist.
    ASSERT_EQ(io::Outcome::kSuccess, settings.Save(file)) << "the folders are made";
    EXPECT_EQ(settings, io::ViewSettings::Load(file, OneOfTheZooms));

    // A huge file is read only at its start.
    WriteText(file, "zoom=200\n" + std::string(10 << 20, 'x'));
    EXPECT_EQ(200, io::ViewSettings::Load(file, OneOfTheZooms).zoom);

    // A folder in the file's place, and a FIFO: the defaults, at once.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(io::ViewSettings(), io::ViewSettings::Load(file, OneOfTheZooms));
    // Save has to report failure when a folder holds the path.
    EXPECT_NE(io::Outcome::kSuccess, settings.Save(file));
    const std::string fifo = dir / "fifo";
    // Opening a FIFO to read normally blocks until a writer opens it, so a plain open would hang
    // here.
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
    // With neither variable set there is no base folder, and the path is empty.
    EXPECT_EQ("", io::ViewSettingsFile());
}

}  // namespace
