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

// The colours of the pixel codes. Codes index the table directly: one
// character its byte; two printable characters (as every embedded picture
// uses) a table of 96 x 96 codes, other pairs a table of every pair of bytes.
struct ColourTable {
    int cpp = 1;
    bool compact = false;
    std::vector<std::uint32_t> colour;
    std::vector<unsigned char> known;

    unsigned Slot(const unsigned char* c) const {
        if (cpp == 1) return c[0];
        if (!compact) return (static_cast<unsigned>(c[0]) << 8) | c[1];
        return (c[0] - 32u) * 96u + (c[1] - 32u);
    }
};

// The colour a colour line gives its code (the value of its "c" key), or
// the reason it gives none.
std::string LineColour(const char* line, int cpp, std::uint32_t& rgba) {
    const size_t len = std::strlen(line);
    if (len < static_cast<size_t>(cpp)) return "short XPM colour line";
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
    while (word(key) && word(value)) {
        if (key != "c") continue;
        return ParseColour(value, rgba) ? std::string() : "unknown XPM colour " + value;
    }
    return "XPM colour line without a 'c' colour";
}

// Reads the `n` colour lines after the header; the reason on failure.
std::string ReadColourTable(const char* const* xpm, int n, int cpp, ColourTable& table) {
    table.cpp = cpp;
    table.compact = cpp == 2;
    for (int i = 0; i < n && table.compact; ++i) {
        const char* line = xpm[1 + i];
        if (!line) return "XPM colour table ends early";
        table.compact = static_cast<unsigned char>(line[0]) - 32u < 96u && line[0] != 0 &&
                        static_cast<unsigned char>(line[1]) - 32u < 96u;
    }
    const std::size_t codes = cpp == 1 ? 256 : table.compact ? 96 * 96 : 65536;
    table.colour.assign(codes, 0);
    table.known.assign(codes, 0);
    for (int i = 0; i < n; ++i) {
        const char* line = xpm[1 + i];
        if (!line) return "XPM colour table ends early";
        std::uint32_t rgba = 0;
        const std::string why = LineColour(line, cpp, rgba);
        if (!why.empty()) return why;
        const unsigned code = table.Slot(reinterpret_cast<const unsigned char*>(line));
        table.colour[code] = rgba;
        table.known[code] = 1;
    }
    return std::string();
}

// The `w` pixels of a row into `dst`; false when one has no colour.
bool DecodeRow(const unsigned char* p, int w, const ColourTable& table, std::uint32_t* dst) {
    const std::vector<std::uint32_t>& colour = table.colour;
    const std::vector<unsigned char>& known = table.known;
    unsigned undefined = 0;
    if (table.compact) {
        for (int x = 0; x < w; ++x, p += 2) {
            const unsigned a = p[0] - 32u, b = p[1] - 32u;
            const bool inside = a < 96u && b < 96u;
            const unsigned code = inside ? a * 96u + b : 0u;
            undefined |= (known[code] & static_cast<unsigned>(inside)) ^ 1u;
            dst[x] = colour[code];
        }
    } else if (table.cpp == 2) {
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
    return undefined == 0;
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
    ColourTable table;
    const std::string why = ReadColourTable(xpm, n, cpp, table);
    if (!why.empty()) return Fail(error, why, out);
    out.width = w;
    out.height = h;
    out.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const char* row = xpm[1 + n + y];
        if (!row) return Fail(error, "XPM pixel rows end early", out);
        if (std::strlen(row) < static_cast<size_t>(w) * static_cast<size_t>(cpp))
            return Fail(error, "short XPM pixel row", out);
        if (!DecodeRow(reinterpret_cast<const unsigned char*>(row), w, table, &out.px[static_cast<size_t>(y) * w]))
            return Fail(error, "XPM pixel with an undefined colour", out);
    }
    return true;
}

}  // namespace render
