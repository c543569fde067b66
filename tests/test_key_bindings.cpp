// The keys the user chose for the commands and the tools: how a typed key
// is read, the conflicts refused, and the file that keeps them.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "SilentFifo.h"
#include "TempDir.h"
#include "io/KeyBindings.h"

namespace {

using io::KeyBindings;

// A few commands as the editor has them: menu keys, a command without a
// key and a tool's single key; Ctrl+Q always exits.
KeyBindings Sample() {
    return KeyBindings({{"New", "Ctrl+N"}, {"Save", "Ctrl+S"}, {"Save As", ""}, {"Exit", "Alt+F4"}, {"Pencil", "P"}},
                       {{"Ctrl+Q", "Exit"}});
}

TEST(KeyBindings, KeysAreReadAsTheMenusWriteThem) {
    const struct {
        const char* typed;
        std::optional<std::string> key;
    } cases[] = {
        {"Ctrl+N", "Ctrl+N"},
        {"ctrl+n", "Ctrl+N"},
        {" Control + Shift + p ", "Ctrl+Shift+P"},
        {"Shift+Alt+Ctrl+k", "Ctrl+Alt+Shift+K"},
        {"Ctrl++", "Ctrl++"},
        {"+", "+"},
        {"Ctrl+-", "Ctrl+-"},
        {"Ctrl+/", "Ctrl+/"},
        {"Ctrl+=", "Ctrl+="},
        {"Ctrl+0", "Ctrl+0"},
        {"p", "P"},
        {"f12", "F12"},
        {"Alt+F4", "Alt+F4"},
        {"F24", "F24"},
        {"escape", "Esc"},
        {"Del", "Delete"},
        {"Return", "Enter"},
        {"Shift+PageUp", "Shift+PgUp"},
        {"Left", "Left"},
        {"Space", "Space"},
        // Not keys.
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl+Shift+", std::nullopt},
        {"Ctrl+Ctrl+N", std::nullopt},
        {"Hyper+N", std::nullopt},
        {"P+Q", std::nullopt},
        {"F0", std::nullopt},
        {"F25", std::nullopt},
        {"F01", std::nullopt},
        {"Fx", std::nullopt},
        {"Ctrl+NN", std::nullopt},
        {"Ctrl+\x01", std::nullopt},
        {"Ctrl+\xc3\xa4", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, io::CanonicalKey(c.typed)) << '"' << c.typed << '"';
    EXPECT_TRUE(io::IsPlainKey("P"));
    EXPECT_TRUE(io::IsPlainKey("F12"));
    EXPECT_FALSE(io::IsPlainKey("Ctrl+P"));
    EXPECT_FALSE(io::IsPlainKey("Shift+P"));
    EXPECT_FALSE(io::IsPlainKey(""));
}

TEST(KeyBindings, AKeyTakenByAnotherCommandIsRefused) {
    KeyBindings keys = Sample();
    using Change = KeyBindings::Change;
    const struct {
        const char* command;
        const char* typed;
        Change answer;
        const char* inForce;  // the command's key afterwards
    } cases[] = {
        {"Save As", "ctrl+shift+s", Change::kDone, "Ctrl+Shift+S"},
        {"Save As", "Ctrl+S", Change::kTaken, "Ctrl+Shift+S"},
        {"Save As", "P", Change::kTaken, "Ctrl+Shift+S"},       // a tool's key counts too
        {"Save As", "Ctrl+Q", Change::kTaken, "Ctrl+Shift+S"},  // and a fixed one
        {"Save As", "Ctrl+", Change::kNotAKey, "Ctrl+Shift+S"},
        {"Exit", "Ctrl+Q", Change::kDone, "Ctrl+Q"},  // its own fixed key
        {"Save", "Ctrl+S", Change::kDone, "Ctrl+S"},  // its own key again
        {"Pencil", "D", Change::kDone, "D"},
        {"New", "", Change::kDone, ""},               // no key
        {"Save", "Ctrl+N", Change::kDone, "Ctrl+N"},  // freed above
        {"Nothing", "Ctrl+J", Change::kUnknownCommand, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answer, keys.Set(c.command, c.typed)) << c.command << " " << c.typed;
        EXPECT_EQ(c.inForce, keys.KeyOf(c.command)) << c.command << " " << c.typed;
    }
    EXPECT_EQ("Save", keys.CommandWithKey("Ctrl+N", ""));
    EXPECT_EQ("", keys.CommandWithKey("Ctrl+N", "Save"));
    EXPECT_EQ("Exit", keys.CommandWithKey("Ctrl+Q", "Save"));
    EXPECT_EQ("", keys.CommandWithKey("", ""));
    EXPECT_FALSE(keys.AllDefault());
    keys.Reset();
    EXPECT_TRUE(keys.AllDefault());
    EXPECT_EQ("Ctrl+N", keys.KeyOf("New"));
    EXPECT_EQ("P", keys.KeyOf("Pencil"));
}

TEST(KeyBindings, TheFileHoldsTheChangedKeys) {
    KeyBindings keys = Sample();
    EXPECT_EQ("BDS keys 1\n", keys.Encode());
    ASSERT_EQ(KeyBindings::Change::kDone, keys.Set("Save As", "Ctrl+Shift+S"));
    ASSERT_EQ(KeyBindings::Change::kDone, keys.Set("New", ""));
    ASSERT_EQ(KeyBindings::Change::kDone, keys.Set("Pencil", "D"));
    EXPECT_EQ("BDS keys 1\nNew=\nSave As=Ctrl+Shift+S\nPencil=D\n", keys.Encode());
    KeyBindings read = Sample();
    EXPECT_TRUE(read.Decode(keys.Encode()));
    EXPECT_EQ(keys, read);

    const struct {
        const char* what;
        std::string text;
        bool usable;
        const char* newKey;  // New's key afterwards
        const char* saveKey;
    } cases[] = {
        {"empty lines and CRLF", "BDS keys 1\r\n\r\nNew=ctrl+j\r\n", true, "Ctrl+J", "Ctrl+S"},
        {"a command of another version", "BDS keys 1\nTeleport=Ctrl+J\n", true, "Ctrl+N", "Ctrl+S"},
        {"keys swapped", "BDS keys 1\nNew=Ctrl+S\nSave=Ctrl+N\n", true, "Ctrl+S", "Ctrl+N"},
        {"the last line counts", "BDS keys 1\nNew=Ctrl+J\nNew=Ctrl+K\n", true, "Ctrl+K", "Ctrl+S"},
        {"nothing", "", false, "Ctrl+N", "Ctrl+S"},
        {"another format", "BDS keys 2\nNew=Ctrl+J\n", false, "Ctrl+N", "Ctrl+S"},
        {"a line without a key", "BDS keys 1\nNew=Ctrl+J\nSave\n", false, "Ctrl+N", "Ctrl+S"},
        {"not a key", "BDS keys 1\nNew=Ctrl+J\nSave=Ctrl+Banana\n", false, "Ctrl+N", "Ctrl+S"},
        {"a shared key", "BDS keys 1\nNew=Ctrl+S\n", false, "Ctrl+N", "Ctrl+S"},
        {"a fixed key", "BDS keys 1\nNew=Ctrl+Q\n", false, "Ctrl+N", "Ctrl+S"},
        {"binary", std::string("BDS keys 1\n\0\xff=\x01", 16), false, "Ctrl+N", "Ctrl+S"},
    };
    for (const auto& c : cases) {
        KeyBindings decoded = Sample();
        EXPECT_EQ(c.usable, decoded.Decode(c.text)) << c.what;
        EXPECT_EQ(c.newKey, decoded.KeyOf("New")) << c.what;
        EXPECT_EQ(c.saveKey, decoded.KeyOf("Save")) << c.what;
        EXPECT_EQ("P", decoded.KeyOf("Pencil")) << c.what;
    }
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(KeyBindings, TheFileOnDisk) {
    TempDir dir("bdskeys");
    const std::string file = dir / "config/BDSMapEditor/keys";
    KeyBindings keys = Sample();
    EXPECT_EQ(KeyBindings::Loaded::kDefaults, keys.Load(file));
    ASSERT_EQ(KeyBindings::Change::kDone, keys.Set("Save As", "Ctrl+Shift+S"));
    ASSERT_EQ(io::Outcome::kSuccess, keys.Save(file));
    KeyBindings read = Sample();
    EXPECT_EQ(KeyBindings::Loaded::kRead, read.Load(file));
    EXPECT_EQ("Ctrl+Shift+S", read.KeyOf("Save As"));

    // A damaged file gives the defaults, and says so.
    Write(file, "BDS keys 1\nSave As=Ctrl+S\n");
    EXPECT_EQ(KeyBindings::Loaded::kDamaged, read.Load(file));
    EXPECT_TRUE(read.AllDefault());
    Write(file, "BDS keys 1\n" + std::string(70 * 1024, '\n'));
    EXPECT_EQ(KeyBindings::Loaded::kDamaged, read.Load(file));
    ASSERT_EQ(0, ::unlink(file.c_str()));
    ASSERT_EQ(0, ::mkdir(file.c_str(), 0700));
    EXPECT_EQ(KeyBindings::Loaded::kDamaged, read.Load(file));
    EXPECT_EQ(KeyBindings::Loaded::kDefaults, read.Load(""));

    // A file where the folder should be: not written, and the reason told.
    std::string reason;
    Write(dir / "plain", "a file\n");
    EXPECT_EQ(io::Outcome::kCannotOpen, read.Save(dir / "plain/BDSMapEditor/keys", &reason));
    EXPECT_EQ("Not a directory", reason);
    // A folder in place of the file itself.
    EXPECT_NE(io::Outcome::kSuccess, read.Save(file, &reason));
    EXPECT_FALSE(reason.empty());
}

TEST(KeyBindings, AFifoInPlaceOfTheFileDoesNotHoldUpTheStart) {
    TempDir dir("bdskeys");
    const std::string fifo = dir / "keys";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    bool atOnce = false;
    const KeyBindings::Loaded loaded = LoadFromSilentFifo(
        fifo,
        [](const std::string& path) {
            KeyBindings keys = Sample();
            return keys.Load(path);
        },
        atOnce);
    EXPECT_TRUE(atOnce) << "the load waited for a writer";
    EXPECT_EQ(KeyBindings::Loaded::kDamaged, loaded);
}

TEST(KeyBindings, TheFileLivesInTheConfigurationFolder) {
    const ScopedEnvironment keep{"XDG_CONFIG_HOME", "HOME"};
    ::setenv("XDG_CONFIG_HOME", "/config", 1);
    EXPECT_EQ("/config/BDSMapEditor/keys", io::KeyBindingsFile());
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ("/home/someone/.config/BDSMapEditor/keys", io::KeyBindingsFile());
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ("", io::KeyBindingsFile());
}

}  // namespace
