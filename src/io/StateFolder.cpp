/*
 * Finds the editor's folder from the environment and reads and writes small texts there. A missing
 * folder travels as an empty string, which StateFile passes on and which reading and writing
 * refuse before they touch the disk. Folders are created only on writing, so asking for a path
 * leaves the disk unchanged.
 */
#include "io/StateFolder.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "io/InputFile.h"
#include "io/MapFile.h"

namespace io {

std::string StateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return "";
        base = std::string(home) + "/.local/state";
    }
    return base + "/BDSMapEditor";
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    // The search starts at 1 to skip the root slash: /a/b tries /a, then /a/b, where no slash is
    // left and the loop ends.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST is accepted above for a plain file too, so the last name must still prove to be a
    // folder.
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StateFile(const std::string& name) {
    const std::string state = StateDirectory();
    return state.empty() ? state : state + "/" + name;
}

std::optional<std::string> ReadStateText(const std::string& file, std::size_t maxBytes) {
    InputFile in;
    if (file.empty() || !in.Open(file)) return std::nullopt;
    Bytes bytes;
    if (!in.ReadUpTo(bytes, maxBytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

Outcome WriteStateText(const std::string& file, const std::string& text) {
    // A bare file name has an empty parent path, which MakeDirectories refuses.
    if (file.empty() || !MakeDirectories(std::filesystem::path(file).parent_path().string()))
        return Outcome::kCannotOpen;
    return WriteFileSafely(file, Bytes(text.begin(), text.end()));
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace io
