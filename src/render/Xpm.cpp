/*
 * Turns an array of XPM strings into packed pixels, in the order the array stores them: header,
 * colour lines, pixel rows. The header fixes the code width and the counts, which tell where the
 * rows start. The colour lines then fill two parallel tables, one of colours and one of defined
 * codes, and the rows are decoded by plain lookup in them. A failure on the way goes through one
 * helper that empties the output, so a caller doesn't see a half-decoded picture.
 */
#include "render/Xpm.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace render {

namespace {

// Returns -1 for a character that is not a hex digit, which the caller must test before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses "#RGB", "#RRGGBB", "#RRRRGGGGBBBB", "None", "black" or "white".
bool ParseColour(const std::string& s, std::uint32_t& out) {
    if (s == "None" || s == "none") {
        out = 0;
        return true;
    }
    if (s == "black" || s == "Black" || s == "BLACK") {
        out = 0xFF000000u;
        return true;
    }
    if (s == "white" || s == "White" || s == "WHITE") {
        out = 0xFFFFFFFFu;
        return true;
    }
    // The length must be 1 + 3 * per with at least one digit per channel, so "#12345" is refused:
    // its 5 digits don't divide by 3.
    if (s.size() < 4 || s[0] != '#' || (s.size() - 1) % 3 != 0) return false;
    size_t per = (s.size() - 1) / 3;
    if (per > 4) return false;
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        unsigned v = 0;
        for (size_t i = 0; i < per; ++i) {
            int d = HexDigit(s[1 + c * per + i]);
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        // keep the top eight bits (a single digit is repeated)
        if (per == 1)
            v = v * 17;
        else if (per == 3)
            v >>= 4;
        else if (per == 4)
            v >>= 8;
        // Channels are shifted in from red to blue. "#F80" gives 15 * 17 = 255, 8 * 17 = 136 and
        // 0, so rgb ends as 0xFF8800.
        rgb = (rgb << 8) | (v & 255u);
    }
    out = 0xFF000000u | rgb;
    return true;
}

bool Fail(std::string* error, const std::string& why, RgbaImage& out) {
    if (error) *error = why;
    out = RgbaImage();
    return false;
}

}  // namespace

bool DecodeXpm(const char* const* xpm, RgbaImage& out, std::string* error) {
    out = RgbaImage();
    if (!xpm || !xpm[0]) return Fail(error, "no XPM data", out);
    int w = 0, h = 0, n = 0, cpp = 0;
    {
        std::istringstream head(xpm[0]);
        if (!(head >> w >> h >> n >> cpp)) return Fail(error, "bad XPM header", out);
    }
    if (w <= 0 || h <= 0 || w > 65536 || h > 65536 || n <= 0 || n > 65536 || cpp < 1 || cpp > 2)
        return Fail(error, "unsupported XPM header", out);
    // Pixel codes index a table directly: one character its byte; two
    // printable characters (as every embedded picture uses) a table of
    // 96 x 96 codes, other pairs a table of every pair of bytes.
    bool compact = cpp == 2;
    // Subtracting 32 as unsigned wraps smaller bytes to huge values, so one comparison checks both
    // ends of the range. A single code outside it switches the whole picture to the larger table.
    for (int i = 0; i < n && compact; ++i) {
        const char* line = xpm[1 + i];
        if (!line) return Fail(error, "XPM colour table ends early", out);
        compact = static_cast<unsigned char>(line[0]) - 32u < 96u && line[0] != 0 &&
                  static_cast<unsigned char>(line[1]) - 32u < 96u;
    }
    // In the compact table "!#" (bytes 33 and 35) gets index 1 * 96 + 3 = 99.
    auto slot = [cpp, compact](const unsigned char* c) -> unsigned {
        if (cpp == 1) return c[0];
        if (!compact) return (static_cast<unsigned>(c[0]) << 8) | c[1];
        return (c[0] - 32u) * 96u + (c[1] - 32u);
    };
    const std::size_t codes = cpp == 1 ? 256 : compact ? 96 * 96 : 65536;
    std::vector<std::uint32_t> colour(codes, 0);
    // Kept apart from the colours because 0 is also the valid value of None.
    std::vector<unsigned char> known(codes, 0);
    for (int i = 0; i < n; ++i) {
        const char* line = xpm[1 + i];
        if (!line) return Fail(error, "XPM colour table ends early", out);
        size_t len = std::strlen(line);
        // The code's bytes must exist before slot reads them.
        if (len < static_cast<size_t>(cpp)) return Fail(error, "short XPM colour line", out);
        const unsigned code = slot(reinterpret_cast<const unsigned char*>(line));
        // Words after the code, in pairs of key and value.
        const char* at = line + cpp;
        const char* end = line + len;
        auto word = [&at, end](std::string& text) {
            while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
            const char* start = at;
            while (at < end && !std::isspace(static_cast<unsigned char>(*at))) ++at;
            text.assign(start, at);
            return at > start;
        };
        std::string key, value;
        std::uint32_t rgba = 0;
        bool found = false;
        // Pairs with other keys are skipped, so "s name c #FFF" yields white; the first 'c' pair
        // ends the search.
        while (word(key) && word(value)) {
            if (key == "c") {
                if (!ParseColour(value, rgba)) return Fail(error, "unknown XPM colour " + value, out);
                found = true;
                break;
            }
        }
        if (!found) return Fail(error, "XPM colour line without a 'c' colour", out);
        // If a code is defined twice, the later line wins.
        colour[code] = rgba;
        known[code] = 1;
    }
    out.width = w;
    out.height = h;
    out.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const char* row = xpm[1 + n + y];
        if (!row) return Fail(error, "XPM pixel rows end early", out);
        // Checking the length once here lets the loops below read w codes without looking for the
        // terminator.
        if (std::strlen(row) < static_cast<size_t>(w) * static_cast<size_t>(cpp))
            return Fail(error, "short XPM pixel row", out);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(row);
        std::uint32_t* dst = &out.px[static_cast<size_t>(y) * w];
        // Collects a 1 bit for any bad code, so the loops need no early exit and the row is judged
        // once at its end.
        unsigned undefined = 0;
        if (compact) {
            for (int x = 0; x < w; ++x, p += 2) {
                const unsigned a = p[0] - 32u, b = p[1] - 32u;
                const bool inside = a < 96u && b < 96u;
                // A pair outside the table borrows index 0 to keep the lookup in bounds; the zero
                // `inside` still marks it undefined, even if code 0 is known.
                const unsigned code = inside ? a * 96u + b : 0u;
                undefined |= (known[code] & static_cast<unsigned>(inside)) ^ 1u;
                dst[x] = colour[code];
            }
        } else if (cpp == 2) {
            for (int x = 0; x < w; ++x, p += 2) {
                const unsigned code = (static_cast<unsigned>(p[0]) << 8) | p[1];
                undefined |= known[code] ^ 1u;
                dst[x] = colour[code];
            }
        } else {
            for (int x = 0; x < w; ++x, ++p) {
                undefined |= known[*p] ^ 1u;
                dst[x] = colour[*p];
            }
        }
        if (undefined) return Fail(error, "XPM pixel with an undefined colour", out);
    }
    return true;
}

}  // namespace render
