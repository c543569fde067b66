#include "edit/MapInformation.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of `utf8` at `pos`, which moves past it; a byte that
// starts no valid sequence counts as one character of its own number.
char32_t NextUtf8(const std::string& utf8, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length <= 1 || pos + length > utf8.size()) {
        ++pos;
        return lead;
    }
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return c;
}

}  // namespace

void ApplyMapInformation(Map& map, const std::string& name, const std::string& author, const std::string& description) {
    ApplyMapInformation(map, name, author, description, true);
}

void ApplyMapInformation(Map& map, const std::string& name, const std::string& author, const std::string& description,
                         bool descriptionTyped) {
    map.SetName(name);
    map.SetAuthor(author);
    map.SetDescription(descriptionTyped && description.size() > kMaxDescriptionLength
                           ? description.substr(0, kMaxDescriptionLength)
                           : description);
}

ShownText ShowMapText(const std::string& bytes, std::size_t limit, bool pieces) {
    ShownText shown;
    shown.cut = bytes.size() > limit;
    const std::size_t count = shown.cut ? limit : bytes.size();
    shown.utf8.reserve(count + count / 8);
    std::size_t line = 0;  // characters since the last line break
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (pieces && line == kShownPieceLength && c != '\n') {
            AppendUtf8(shown.utf8, kShownPieceBreak);
            line = 0;
        }
        if (c == 0) {
            shown.replaced = true;
            AppendUtf8(shown.utf8, kShownForZero);
        } else {
            AppendUtf8(shown.utf8, c);
        }
        line = c == '\n' ? 0 : line + 1;
    }
    return shown;
}

std::string TypedMapText(const std::string& utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextUtf8(utf8, pos);
        if (c == kShownPieceBreak) continue;
        if (c == kShownForZero) {
            bytes += '\0';
        } else {
            bytes += c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
        }
    }
    return bytes;
}

std::string ShortMapText(const std::string& bytes, std::size_t limit) {
    const ShownText shown = ShowMapText(bytes, limit, false);
    return shown.cut ? shown.utf8 + "..." : shown.utf8;
}
