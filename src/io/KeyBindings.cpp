#include "io/KeyBindings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "io/SafeFile.h"
#include "io/StateFolder.h"
#include "model/FileName.h"

namespace io {

namespace {

constexpr char kHeader[] = "BDS keys 1";
// A line for each command is a few kilobytes; a larger file is not a keys file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The named keys: the name written, then the other names taken for it.
struct NamedKey {
    const char* name;
    const char* others[2];
};
// clang-format off
const NamedKey kNamedKeys[] = {
    {"Esc",    {"escape", nullptr}},
    {"Delete", {"del", nullptr}},
    {"Insert", {"ins", nullptr}},
    {"Back",   {"backspace", nullptr}},
    {"Tab",    {nullptr, nullptr}},
    {"Space",  {nullptr, nullptr}},
    {"Enter",  {"return", nullptr}},
    {"Home",   {nullptr, nullptr}},
    {"End",    {nullptr, nullptr}},
    {"PgUp",   {"pageup", nullptr}},
    {"PgDn",   {"pagedown", nullptr}},
    {"Left",   {nullptr, nullptr}},
    {"Right",  {nullptr, nullptr}},
    {"Up",     {nullptr, nullptr}},
    {"Down",   {nullptr, nullptr}},
};
// clang-format on

// The key without modifiers, as written; empty when `text` names none.
std::string KeyName(const std::string& text) {
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
        if (c > ' ' && c < 0x7f) return text;
        return "";
    }
    const std::string lower = LowerCaseAscii(text);
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
        const std::string digits = lower.substr(1);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
            const int number = std::atoi(digits.c_str());
            if (number >= 1 && number <= 24) return "F" + digits;
        }
        return "";
    }
    for (const NamedKey& key : kNamedKeys) {
        if (lower == LowerCaseAscii(key.name)) return key.name;
        for (const char* other : key.others)
            if (other != nullptr && lower == other) return key.name;
    }
    return "";
}

}  // namespace

std::optional<std::string> CanonicalKey(const std::string& text) {
    bool ctrl = false, alt = false, shift = false;
    std::string rest = Trimmed(text);
    // Each '+' after a modifier ends it; a '+' first (or alone) is the key.
    for (std::size_t plus = rest.find('+'); plus != std::string::npos && plus > 0; plus = rest.find('+')) {
        const std::string modifier = LowerCaseAscii(Trimmed(rest.substr(0, plus)));
        bool* flag = modifier == "ctrl" || modifier == "control" ? &ctrl
                     : modifier == "alt"                         ? &alt
                     : modifier == "shift"                       ? &shift
                                                                 : nullptr;
        if (flag == nullptr || *flag) return std::nullopt;
        *flag = true;
        rest = Trimmed(rest.substr(plus + 1));
    }
    const std::string key = KeyName(rest);
    if (key.empty()) return std::nullopt;
    return std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + key;
}

bool IsPlainKey(const std::string& key) {
    return !key.empty() && key.rfind("Ctrl+", 0) != 0 && key.rfind("Alt+", 0) != 0 && key.rfind("Shift+", 0) != 0;
}

KeyBindings::KeyBindings(std::vector<KeyCommand> commands, std::vector<FixedKey> fixed)
    : m_commands(std::move(commands)), m_fixed(std::move(fixed)) {
    Reset();
}

std::string KeyBindings::KeyOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].name == name) return m_keys[i];
    return "";
}

std::string KeyBindings::CommandWithKey(const std::string& key, const std::string& except) const {
    if (key.empty()) return "";
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (m_keys[i] == key && m_commands[i].name != except) return m_commands[i].name;
    for (const FixedKey& fixed : m_fixed)
        if (fixed.key == key && fixed.command != except) return fixed.command;
    return "";
}

KeyBindings::Change KeyBindings::Set(const std::string& name, const std::string& text) {
    std::size_t index = 0;
    while (index < m_commands.size() && m_commands[index].name != name) ++index;
    if (index == m_commands.size()) return Change::kUnknownCommand;
    std::string key;
    if (!Trimmed(text).empty()) {
        const std::optional<std::string> canonical = CanonicalKey(text);
        if (!canonical) return Change::kNotAKey;
        key = *canonical;
    }
    if (!CommandWithKey(key, name).empty()) return Change::kTaken;
    m_keys[index] = key;
    return Change::kDone;
}

void KeyBindings::Reset() {
    m_keys.clear();
    for (const KeyCommand& command : m_commands) m_keys.push_back(command.defaultKey);
}

bool KeyBindings::AllDefault() const {
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (m_keys[i] != m_commands[i].defaultKey) return false;
    return true;
}

std::string KeyBindings::Encode() const {
    std::string text = std::string(kHeader) + "\n";
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (m_keys[i] != m_commands[i].defaultKey) text += m_commands[i].name + "=" + m_keys[i] + "\n";
    return text;
}

bool KeyBindings::Decode(const std::string& text) {
    Reset();
    const std::vector<std::string> lines = TextLines(text);
    if (lines.empty() || lines.front() != kHeader) return false;
    std::vector<std::string> keys = m_keys;
    for (auto line = std::next(lines.begin()); line != lines.end(); ++line) {
        if (Trimmed(*line).empty()) continue;
        const std::size_t equals = line->find('=');
        if (equals == std::string::npos) return false;
        const std::string name = line->substr(0, equals);
        const std::string value = line->substr(equals + 1);
        std::optional<std::string> key = std::string();
        if (!Trimmed(value).empty()) key = CanonicalKey(value);
        if (!key) return false;
        for (std::size_t i = 0; i < m_commands.size(); ++i)
            if (m_commands[i].name == name) keys[i] = *key;
    }
    // No two commands may share a key, nor take a fixed one.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j]) return false;
        for (const FixedKey& fixed : m_fixed)
            if (fixed.key == keys[i] && fixed.command != m_commands[i].name) return false;
    }
    m_keys = std::move(keys);
    return true;
}

KeyBindings::Loaded KeyBindings::Load(const std::string& file) {
    Reset();
    struct stat st {};
    if (file.empty() || (::stat(file.c_str(), &st) != 0 && errno == ENOENT)) return Loaded::kDefaults;
    const std::optional<std::string> text = ReadStateText(file, kMaxFileBytes + 1);
    if (!text || text->size() > kMaxFileBytes) return Loaded::kDamaged;
    return Decode(*text) ? Loaded::kRead : Loaded::kDamaged;
}

Outcome KeyBindings::Save(const std::string& file, std::string* reason) const {
    if (reason) reason->clear();
    if (file.empty()) return Outcome::kCannotOpen;
    // A folder that cannot be made (a file in its way, no permission) is
    // named with the system's reason as a file that cannot be written is.
    if (!MakeDirectories(file.substr(0, file.rfind('/')))) {
        if (reason) *reason = std::strerror(errno);
        return Outcome::kCannotOpen;
    }
    const Outcome outcome = WriteStateText(file, Encode());
    if (reason && outcome != Outcome::kSuccess) *reason = LastWriteFailure();
    return outcome;
}

std::string ConfigDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/BDSMapEditor";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    return std::string(home) + "/.config/BDSMapEditor";
}

std::string KeyBindingsFile() {
    const std::string folder = ConfigDirectory();
    return folder.empty() ? folder : folder + "/keys";
}

}  // namespace io
