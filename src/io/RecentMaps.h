#pragma once
// The list of maps opened or saved lately, most recent first, as the File
// menu offers them. It lives in a small text file of its own in the state
// folder (never among the preferences): a first line naming the format, then
// one absolute path per line, with '%', control characters and DEL written
// as %XX. Reading takes whatever lines make sense and drops the rest, so a
// damaged file yields the paths it still holds and nothing worse.

#include <cstddef>
#include <string>
#include <vector>

#include "io/Outcome.h"

namespace io {

class RecentMaps {
public:
    static constexpr std::size_t kMaximum = 8;

    const std::vector<std::string>& Paths() const { return m_paths; }
    bool Empty() const { return m_paths.empty(); }

    // Puts a map's absolute path first; an earlier entry of the same path
    // moves up, and the ninth entry falls off. Paths that are not absolute
    // are ignored.
    void Add(const std::string& path);
    // Removes a path; false when it was not listed.
    bool Remove(const std::string& path);

    // The file's contents, and the list a file's contents hold.
    std::string Encode() const;
    static RecentMaps Decode(const std::string& text);

    // Reads the list file; a missing, unreadable or damaged file gives what
    // could be read (possibly nothing). Only a regular file is read, opened
    // without blocking, so a FIFO in its place gives nothing at once.
    static RecentMaps Load(const std::string& file);
    // Replaces the list file safely, creating its folder when needed.
    Outcome Save(const std::string& file) const;

private:
    std::vector<std::string> m_paths;
};

// The list file in the state folder; empty when there is no state folder.
std::string RecentMapsFile();

}  // namespace io
