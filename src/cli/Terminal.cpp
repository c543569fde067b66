#include "cli/Terminal.h"

#include <cstdio>
#include <utility>

namespace {

void Hex(std::string& out, const char* format, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

// The length of the valid UTF-8 sequence starting at `i` (overlong forms,
// surrogates and values beyond U+10FFFF are invalid), or 0.
std::size_t SequenceLength(const std::string& s, std::size_t i, unsigned& codePoint) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    // Lead bytes C0 and C1 could start nothing but overlong forms, and F5 upwards would exceed
    // U+10FFFF. They end at 0 like a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, codePoint = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, codePoint = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, codePoint = c & 0x07, min = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the string is rejected here, before its missing bytes are
    // read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (b(i + k) & 0x3F);
    }
    // E0 80 80 passes the bit tests but decodes to 0, below the 0x800 minimum for three bytes.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return n;
}

// The characters that change the direction of the text around them.
bool ReordersText(unsigned codePoint) {
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
           (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace

std::string EscapeLinesForTerminal(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        out += EscapeForTerminal(text.substr(start, stop - start));
        if (end != std::string::npos) out += '\n';
        start = stop + 1;
    }
    return out;
}

std::string EscapeForTerminal(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            switch (c) {
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case 0x1B: out += "\\e"; break;
                default:
                    if (c < 0x20 || c == 0x7F)
                        Hex(out, "\\x%02X", c);
                    else
                        out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        unsigned codePoint = 0;
        const std::size_t n = SequenceLength(bytes, i, codePoint);
        if (n == 0) {
            Hex(out, "\\x%02X", c);
            ++i;
        } else if (codePoint <= 0x9F || ReordersText(codePoint)) {
            Hex(out, "\\u%04X", codePoint);
            i += n;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

std::size_t TerminalColumns(const std::string& text) {
    // clang-format off
    // The wide ranges: Hangul Jamo, CJK punctuation to Yi, Hangul
    // syllables, CJK compatibility, vertical forms, full-width forms, and
    // the supplementary ideographic planes.
    static const std::pair<char32_t, char32_t> kWide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0xA4CF}, {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
        {0x20000, 0x3FFFD},
    };
    // clang-format on
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        bool wide = false;
        for (const auto& [first, last] : kWide) wide = wide || (code >= first && code <= last);
        columns += wide ? 2 : 1;
        i += length;
    }
    return columns;
}
