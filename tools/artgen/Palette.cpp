/*
 * Reads colour ramps, a character legend and character-grid sprites from text, and turns a sprite
 * into pixels. Default ramps and tileset overrides are stored apart, and the choice between them
 * is made at each lookup. Paint asks Legend about each character, Legend goes through Shade, and
 * Shade picks one of the four colours that Get returns. Both loaders stop at the first bad line
 * and keep what they had read before it.
 */
#include "Palette.h"

#include <fstream>
#include <sstream>

namespace artgen {

namespace {

// Takes exactly # and six hex digits in either case: "#ff8000" becomes 0xFFFF8000. `out` is
// written only on success.
bool ParseColour(const std::string& text, Pixel& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    out = 0xFF000000u | value;
    return true;
}

std::string StripComment(const std::string& line) {
    // A trailing comment needs a space on both sides of the #, so colours such as #ff8000 in a
    // ramp line are not cut off.
    size_t hash = line.find(" # ");
    std::string s = line;
    if (!s.empty() && s[0] == '#') return "";
    if (hash != std::string::npos) s = s.substr(0, hash);
    return s;
}

}  // namespace

bool Palette::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    int current = -1;  // tileset section being read, -1 for the defaults
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ss(StripComment(line));
        std::string word;
        if (!(ss >> word)) continue;
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (word == "ramp") {
            std::string name;
            Ramp ramp{};
            if (!(ss >> name)) return fail("ramp without a name");
            // The ramp is filled locally and stored only once all four colours are read, so a
            // short line leaves no half-filled entry.
            for (auto& c : ramp) {
                std::string col;
                if (!(ss >> col) || !ParseColour(col, c)) return fail("ramp needs four #rrggbb colours");
            }
            if (current < 0)
                m_global[name] = ramp;
            else
                m_tileset[current][name] = ramp;
        } else if (word == "legend") {
            std::string ch, ramp;
            int shade = 0;
            if (!(ss >> ch >> ramp >> shade) || ch.size() != 1 || shade < 0 || shade > 3)
                return fail("legend needs a character, a ramp and a shade 0..3");
            m_legend[ch[0]] = {ramp, shade};
        } else if (word == "tileset") {
            if (!(ss >> current) || current < 0 || current > 5) return fail("tileset id must be 0..5");
            // The bare lookup creates the entry, so HasTileset is true even for a section without
            // ramps of its own.
            m_tileset[current];
        } else if (word == "end") {
            current = -1;
        } else {
            return fail("unknown word '" + word + "'");
        }
    }
    // Checked after the whole file, so a legend may come before its ramp. Only default ramps
    // count, because an override serves just its own tileset. "army" is exempt, as Get turns it
    // into a numbered name.
    for (const auto& [c, entry] : m_legend) {
        if (entry.first != "army" && !m_global.count(entry.first)) {
            error = path + ": legend '" + std::string(1, c) + "' names unknown ramp " + entry.first;
            return false;
        }
    }
    return true;
}

const Ramp& Palette::Get(const std::string& name, int tileset, int army) const {
    // For army 2, "army" becomes "army2", which a tileset can override like any other ramp.
    std::string key = name == "army" ? "army" + std::to_string(army) : name;
    auto ts = m_tileset.find(tileset);
    if (ts != m_tileset.end()) {
        auto it = ts->second.find(key);
        if (it != ts->second.end()) return it->second;
    }
    auto it = m_global.find(key);
    if (it != m_global.end()) return it->second;
    // Static, because a reference is returned. An unknown ramp shows up as magenta in every shade.
    static const Ramp kMissing{Rgb(255, 0, 255), Rgb(255, 0, 255), Rgb(255, 0, 255), Rgb(255, 0, 255)};
    return kMissing;
}

bool Palette::Legend(char c, int tileset, int army, Pixel& out) const {
    if (c == '.' || c == ' ') {
        out = kClear;
        return true;
    }
    auto it = m_legend.find(c);
    // `out` is left untouched here, so callers must check the result before using the pixel.
    if (it == m_legend.end()) return false;
    out = Shade(it->second.first, it->second.second, tileset, army);
    return true;
}

bool SpriteBook::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    // Points into m_sprites while a sprite's rows are being read; std::map keeps its elements in
    // place when others are added.
    Sprite* open = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        // Rows are kept whole, so a carriage return would count as a pixel and would also hide the
        // "end" line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (open) {
            if (line == "end") {
                if (open->rows.empty()) {
                    error = path + ":" + std::to_string(lineNo) + ": empty sprite " + open->name;
                    return false;
                }
                open = nullptr;
                continue;
            }
            // Width() looks only at the first row and Paint indexes every row by it, so all rows
            // must be equally long. Inside a sprite, # and blanks belong to the row and start no
            // comment.
            if (!open->rows.empty() && line.size() != open->rows[0].size()) {
                error = path + ":" + std::to_string(lineNo) + ": row width differs in sprite " + open->name;
                return false;
            }
            open->rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string word, name;
        ss >> word >> name;
        if (word != "sprite" || name.empty()) {
            error = path + ":" + std::to_string(lineNo) + ": expected 'sprite NAME'";
            return false;
        }
        // The book may be filled from several files, and a name has to be unique across all of
        // them.
        if (m_sprites.count(name)) {
            error = path + ":" + std::to_string(lineNo) + ": sprite " + name + " defined twice";
            return false;
        }
        open = &m_sprites[name];
        open->name = name;
    }
    if (open) {
        error = path + ": sprite " + open->name + " lacks 'end'";
        return false;
    }
    return true;
}

// The pointer refers to the book's own sprite, so it must not outlive the book; null means the
// name is unknown.
const Sprite* SpriteBook::Find(const std::string& name) const {
    auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : &it->second;
}

bool Paint(const Sprite& sprite, const Palette& palette, int tileset, int army, Canvas& out, std::string& error) {
    out = Canvas(sprite.Width(), sprite.Height());
    for (int y = 0; y < sprite.Height(); ++y)
        for (int x = 0; x < sprite.Width(); ++x) {
            Pixel p;
            char c = sprite.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (!palette.Legend(c, tileset, army, p)) {
                error = "sprite " + sprite.name + ": character '" + std::string(1, c) + "' has no legend";
                // `out` has already been resized and partly painted by now, so its content is of
                // use only when true is returned.
                return false;
            }
            out.Set(x, y, p);
        }
    return true;
}

}  // namespace artgen
