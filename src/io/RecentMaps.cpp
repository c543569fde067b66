/*
 * Keeps a short list of distinct map paths and turns it into escaped text lines and back. Paths
 * from callers and from the file go through the same normalising step, so different spellings of
 * one path compare equal and no empty entry is stored. Adding and removing change only the list in
 * memory; the file changes when Save is called.
 */
#include "io/RecentMaps.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "io/StateFolder.h"

namespace io {

namespace {

constexpr char kHeader[] = "BDS recent maps 1";
// More than eight long paths ever need; a larger file is read only this far.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxPathBytes = 4096;

// An empty result means the path was refused. The rest is tidied as text alone, without looking at
// the disk: /maps/../a.map becomes /a.map, and symbolic links stay unresolved.
std::string Normal(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() > kMaxPathBytes) return "";
    if (path.find('\0') != std::string::npos) return "";
    return std::filesystem::path(path).lexically_normal().string();
}

// The unsigned parameter keeps UTF-8 bytes from 0x80 up from counting as below 0x20.
bool Escaped(unsigned char c) { return c < 0x20 || c == 0x7f || c == '%'; }

std::string EscapeLine(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (Escaped(c)) {
            line += '%';
            // High half first: a newline, 0x0A, becomes %0A, so a path cannot break its line in
            // two.
            line += kHex[c >> 4];
            line += kHex[c & 15];
        } else {
            line += ch;
        }
    }
    return line;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The path a line holds; empty for a line that makes no sense.
std::string UnescapeLine(const std::string& line) {
    std::string path;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '%') {
            // Both digits must be there: a line ending in %4 is dropped whole.
            if (i + 2 >= line.size()) return "";
            const int high = HexDigit(line[i + 1]), low = HexDigit(line[i + 2]);
            if (high < 0 || low < 0) return "";
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (Escaped(c)) {
            return "";
        } else {
            path += line[i];
        }
    }
    return path;
}

}  // namespace

void RecentMaps::Add(const std::string& path) {
    const std::string normal = Normal(path);
    if (normal.empty()) return;
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), normal), m_paths.end());
    m_paths.insert(m_paths.begin(), normal);
    if (m_paths.size() > kMaximum) m_paths.resize(kMaximum);
}

bool RecentMaps::Remove(const std::string& path) {
    const std::string normal = Normal(path);
    // A refused path is empty here and matches no entry, so the answer is false and the list stays
    // as it was.
    const auto end = std::remove(m_paths.begin(), m_paths.end(), normal);
    const bool found = end != m_paths.end();
    m_paths.erase(end, m_paths.end());
    return found;
}

std::string RecentMaps::Encode() const {
    std::string text = std::string(kHeader) + "\n";
    for (const std::string& path : m_paths) text += EscapeLine(path) + "\n";
    return text;
}

RecentMaps RecentMaps::Decode(const std::string& text) {
    RecentMaps list;
    for (const std::string& line : TextLines(text)) {
        if (list.m_paths.size() >= kMaximum) break;
        if (line == kHeader) continue;
        // A %00 decodes to a NUL, which Normal then refuses; a broken line arrives empty and is
        // skipped too.
        const std::string path = Normal(UnescapeLine(line));
        if (path.empty()) continue;
        // Later duplicates add nothing; the order of the file stands.
        if (std::find(list.m_paths.begin(), list.m_paths.end(), path) == list.m_paths.end())
            list.m_paths.push_back(path);
    }
    return list;
}

RecentMaps RecentMaps::Load(const std::string& file) {
    const std::optional<std::string> text = ReadStateText(file, kMaxFileBytes);
    return text ? Decode(*text) : RecentMaps();
}

Outcome RecentMaps::Save(const std::string& file) const { return WriteStateText(file, Encode()); }

std::string RecentMapsFile() { return StateFile("recent-maps"); }

}  // namespace io
