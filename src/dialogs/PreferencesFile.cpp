#include "dialogs/PreferencesFile.h"

#include <sys/stat.h>
#include <cerrno>
#include <map>
#include <optional>
#include <vector>

#include <wx/confbase.h>
#include <wx/convauto.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "io/MapFile.h"
#include "io/StateFolder.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

namespace {

// Relative to the working directory, as the start-up found it.
std::string FilePath() { return std::string(("./" + g_appname + ".ini").fn_str()); }

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

// A key as the file writes it: a backslash keeps the character after it.
std::wstring KeyFromFile(const std::wstring& raw) {
    std::wstring key;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == L'\\' && ++i == raw.size()) break;
        key += raw[i];
    }
    return key;
}

// A value as the file writes it: a value in double quotes loses them, and
// \n, \r, \t, \\ and \" stand for their characters (any other escape and a
// lone backslash at the end stand for nothing).
std::wstring ValueFromFile(const std::wstring& raw) {
    std::wstring value;
    if (raw.empty()) return value;
    const bool quoted = raw[0] == L'"';
    for (std::size_t i = quoted ? 1 : 0; i < raw.size(); ++i) {
        const wchar_t c = raw[i];
        if (c == L'\\') {
            if (++i == raw.size()) break;
            switch (raw[i]) {
                case L'n': value += L'\n'; break;
                case L'r': value += L'\r'; break;
                case L't': value += L'\t'; break;
                case L'\\': value += L'\\'; break;
                case L'"': value += L'"'; break;
                default: break;
            }
        } else if (c != L'"' || !quoted) {
            value += c;
        }
    }
    return value;
}

// A value as the file holds it: quoted when it starts with white space or a
// quote, with line breaks, tabs and backslashes (and then quotes) escaped.
wxString ValueForFile(const wxString& text) {
    const std::wstring value = text.ToStdWstring();
    if (value.empty()) return wxString();
    const bool quote = IsSpace(value[0]) || value[0] == L'"';
    std::wstring out;
    if (quote) out += L'"';
    for (const wchar_t c : value) {
        switch (c) {
            case L'\n': out += L"\\n"; break;
            case L'\r': out += L"\\r"; break;
            case L'\t': out += L"\\t"; break;
            case L'\\': out += L"\\\\"; break;
            case L'"': out += quote ? L"\\\"" : L"\""; break;
            default: out += c; break;
        }
    }
    if (quote) out += L'"';
    return wxString(out);
}

// Whether a section header's name leads back to the top of the file
// ("[]", "[a/..]"): its keys are then the program's again.
bool IsTopSection(const std::wstring& name) {
    int depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find(L'/', start);
        if (slash == std::wstring::npos) slash = name.size();
        const std::wstring part = name.substr(start, slash - start);
        if (part == L"..") {
            if (depth > 0) --depth;
        } else if (!part.empty() && part != L".") {
            ++depth;
        }
        start = slash + 1;
    }
    return depth == 0;
}

enum class FileState { kMissing, kRead, kTooLarge, kUnreadable };

// The file's lines, with the keys outside any section: the value of each
// (the last one counts) and the line it stands on.
struct PreferencesText {
    FileState state = FileState::kMissing;
    std::vector<std::wstring> lines;
    std::map<std::wstring, std::wstring> values;
    std::map<std::wstring, std::size_t> keyLines;
    std::ptrdiff_t lastKeyLine = -1;
};

void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\n' && text[i] != L'\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
}

void ParseLines(PreferencesText& file) {
    bool top = true;
    for (std::size_t n = 0; n < file.lines.size(); ++n) {
        // A line ends for the reader at a zero character.
        const std::wstring& whole = file.lines[n];
        const std::wstring line = whole.substr(0, whole.find(L'\0'));
        std::size_t i = 0;
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size() || line[i] == L';' || line[i] == L'#') continue;
        if (line[i] == L'[') {
            std::size_t end = i + 1;
            while (end < line.size() && line[end] != L']') {
                if (line[end] == L'\\') ++end;
                ++end;
            }
            // A header without its closing bracket is skipped.
            if (end < line.size()) top = IsTopSection(KeyFromFile(line.substr(i + 1, end - i - 1)));
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != L'=') {
            if (line[end] == L'\\' && end + 1 < line.size()) ++end;
            ++end;
        }
        // A line without "=", or without a key before it, is skipped.
        if (end == line.size()) continue;
        std::size_t keyEnd = end;
        while (keyEnd > i && IsSpace(line[keyEnd - 1])) --keyEnd;
        const std::wstring key = KeyFromFile(line.substr(i, keyEnd - i));
        if (key.empty() || !top) continue;
        std::size_t valueStart = end + 1;
        while (valueStart < line.size() && IsSpace(line[valueStart])) ++valueStart;
        file.values[key] = ValueFromFile(line.substr(valueStart));
        file.keyLines[key] = n;
        file.lastKeyLine = static_cast<std::ptrdiff_t>(n);
    }
}

PreferencesText ReadText() {
    PreferencesText file;
    const std::string path = FilePath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return file;
    const std::optional<std::string> bytes = io::ReadStateText(path, kMaxPreferencesFileBytes + 1);
    file.state = !bytes                                     ? FileState::kUnreadable
                 : bytes->size() > kMaxPreferencesFileBytes ? FileState::kTooLarge
                                                            : FileState::kRead;
    if (file.state != FileState::kRead) return file;
    // The toolkit's default conversion: UTF-8 (a byte order mark skipped),
    // or one byte per character when the file is no UTF-8.
    const wxString text(bytes->data(), wxConvAuto(), bytes->size());
    SplitLines(text.ToStdWstring(), file.lines);
    ParseLines(file);
    return file;
}

// A key's text with environment variables expanded, as the toolkit reads
// every value; false when the file does not hold the key.
bool ReadString(const PreferencesText& file, const wchar_t* key, wxString& text) {
    const auto found = file.values.find(key);
    if (found == file.values.end()) return false;
    // A reference without its closing bracket stays as it is, unannounced.
    wxLogNull quiet;
    text = wxExpandEnvVars(wxString(found->second));
    return true;
}

// Reads an integer key the way the configuration class does for a long, but
// keeps values that do not fit into an int so that the correction sees them.
long long ReadInteger(const PreferencesText& file, const wchar_t* key, long long fallback) {
    wxString text;
    if (!ReadString(file, key, text)) return fallback;
    wxLongLong_t value = 0;
    if (!text.ToLongLong(&value, 10)) return fallback;
    return value;
}

bool ReadFlag(const PreferencesText& file, const wchar_t* key, bool fallback) {
    return ReadInteger(file, key, fallback ? 1 : 0) != 0;
}

// The file's values as they stand; a missing key keeps its value in `values`.
long long ReadValues(const PreferencesText& file, PreferenceValues& values) {
    const long long version = ReadInteger(file, L"ConfigVersion", 0);
    if (version != 1) return version;
    values.volume = ReadInteger(file, L"Volume", values.volume);
    values.volumeEnable = ReadFlag(file, L"VolumeEnable", values.volumeEnable);
    values.defaultWidth = ReadInteger(file, L"DefaultWidth", values.defaultWidth);
    values.defaultHeight = ReadInteger(file, L"DefaultHeight", values.defaultHeight);
    values.defaultTerrain = ReadInteger(file, L"DefaultTerrain", values.defaultTerrain);
    values.defaultTileset = ReadInteger(file, L"DefaultTileset", values.defaultTileset);
    wxString author;
    if (ReadString(file, L"DefaultAuthor", author)) values.defaultAuthor = Utf8FromWx(author);
    values.undoLimit = ReadInteger(file, L"UndoLimit", values.undoLimit);
    values.drawCursor = ReadFlag(file, L"DrawCursor", values.drawCursor);
    // Added after the others: a file without it keeps the default.
    values.wheelScrolls = ReadFlag(file, L"WheelScrolls", values.wheelScrolls);
    return version;
}

}  // namespace

EditorPreferences ReadPreferencesFile(Phrase* problem) {
    const PreferencesText file = ReadText();
    if (problem != nullptr) {
        const Phrase name = Verbatim(std::string(g_appname.utf8_str()) + ".ini");
        switch (file.state) {
            case FileState::kMissing:
            case FileState::kRead: *problem = Phrase(); break;
            case FileState::kTooLarge:
                // Short enough for the status bar of the smallest window.
                *problem = Phrase(N_("%s is too large to be a preferences file; the defaults apply."), {name});
                break;
            case FileState::kUnreadable:
                *problem = Phrase(N_("%s cannot be read; the default preferences apply."), {name});
                break;
        }
    }
    PreferenceValues values;
    const long long version = ReadValues(file, values);
    return CorrectedPreferences(version, values);
}

bool DrawCursorForNextStart(bool inForce) {
    EditorPreferences fallbacks;
    fallbacks.drawCursor = inForce;
    PreferenceValues values(fallbacks);
    return ReadValues(ReadText(), values) == 1 ? values.drawCursor : inForce;
}

bool WritePreferencesFile(const EditorPreferences& preferences) {
    // A file that is too large or cannot be read holds nothing to keep.
    PreferencesText file = ReadText();
    if (file.state != FileState::kRead) file = PreferencesText();
    std::vector<std::wstring> before = file.lines;
    auto set = [&file](const wchar_t* key, const wxString& value) {
        const std::wstring line = std::wstring(key) + L"=" + ValueForFile(value).ToStdWstring();
        const auto found = file.keyLines.find(key);
        if (found != file.keyLines.end()) {
            file.lines[found->second] = line;
            return;
        }
        // After the last key outside any section, or at the very top.
        const auto at = static_cast<std::size_t>(file.lastKeyLine + 1);
        file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        file.keyLines[key] = at;
        file.lastKeyLine = static_cast<std::ptrdiff_t>(at);
    };
    auto number = [](long value) { return wxString::Format("%ld", value); };
    set(L"ConfigVersion", number(1));
    set(L"Volume", number(preferences.volume));
    set(L"VolumeEnable", number(preferences.volumeEnable ? 1 : 0));
    set(L"DefaultWidth", number(preferences.defaultWidth));
    set(L"DefaultHeight", number(preferences.defaultHeight));
    set(L"DefaultTerrain", number(preferences.defaultTerrain));
    set(L"DefaultTileset", number(preferences.defaultTileset));
    set(L"DefaultAuthor", Utf8ToWx(preferences.defaultAuthor));
    set(L"UndoLimit", number(preferences.undoLimit));
    set(L"DrawCursor", number(preferences.drawCursor ? 1 : 0));
    set(L"WheelScrolls", number(preferences.wheelScrolls ? 1 : 0));
    if (file.state == FileState::kRead && file.lines == before) return true;  // nothing changed
    std::wstring text;
    for (const std::wstring& line : file.lines) text += line + L"\n";
    const wxString all(text);
    const wxScopedCharBuffer utf8 = all.utf8_str();
    const io::Bytes bytes(utf8.data(), utf8.data() + utf8.length());
    return io::WriteFileSafely(FilePath(), bytes) == io::Outcome::kSuccess;
}
