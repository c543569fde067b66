/*
 * Turns canvases into C source text that defines XPM string arrays. The sheet and free-standing
 * image writers first pass their opaque pixels through a colour reducer, number the surviving
 * colours, then write each pixel as the character code of its number. The mask writer skips
 * reduction and uses a fixed colour table. All three finish in one emitter, and a pixel's code
 * must be built with the same width as the table's codes.
 */
#include "Xpm.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace artgen {

namespace {

const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
constexpr int kCharCount = 64;

// Index must be below 64 for one character and below 4096 for two. With two, index 255 splits into
// 3 and 63, giving "d-".
std::string Code(int index, int cpp) {
    std::string s;
    if (cpp == 1) {
        s += kChars[index];
    } else {
        s += kChars[index / kCharCount];
        s += kChars[index % kCharCount];
    }
    return s;
}

std::string Hex(Pixel p) {
    // Seven characters plus the terminating null fill the buffer exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Red(p), Green(p), Blue(p));
    return buf;
}

int Distance(Pixel a, Pixel b) {
    int dr = Red(a) - Red(b), dg = Green(a) - Green(b), db = Blue(a) - Blue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Maps every opaque colour of the image to one of at most `limit` colours,
// merging the rarest colours into their nearest neighbours.
std::map<Pixel, Pixel> Reduce(const Canvas& image, size_t limit) {
    std::map<Pixel, long> count;
    for (Pixel p : image.px)
        if (Opaque(p)) ++count[p];
    std::map<Pixel, Pixel> to;
    for (const auto& [p, n] : count) to[p] = p;
    // Limit must be at least 1, otherwise the last erase leaves no neighbour to merge into. Equal
    // counts drop the lowest pixel value first, so results are repeatable.
    while (count.size() > limit) {
        auto rarest = std::min_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        Pixel gone = rarest->first;
        long n = rarest->second;
        count.erase(rarest);
        Pixel best = count.begin()->first;
        for (const auto& [p, m] : count)
            if (Distance(p, gone) < Distance(best, gone)) best = p;
        // The survivor inherits the pixel count, which makes it less likely to be dropped next.
        count[best] += n;
        // Earlier merges are redirected too: if A went to B and B now goes to C, both end at C, so
        // no target is a removed colour.
        for (auto& [from, target] : to)
            if (target == gone) target = best;
    }
    return to;
}

std::string Emit(const std::string& name, int w, int h, int cpp, const std::vector<std::string>& colours,
                 const std::vector<std::string>& rows) {
    // In C++ a const array at namespace scope is local to its file; the preceding extern
    // declaration gives it external linkage.
    std::string s = "extern const char* const " + name + "[];\nconst char* const " + name + "[] = {\n";
    s += "\"" + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(colours.size()) + " " +
         std::to_string(cpp) + "\",\n";
    for (const auto& c : colours) s += "\"" + c + "\",\n";
    for (const auto& r : rows) s += "\"" + r + "\",\n";
    s += "};\n\n";
    return s;
}

}  // namespace

std::string SheetXpm(const std::string& name, const Canvas& image) {
    // Transparent pixels are written in a reserved key colour that the art
    // never uses, so that an image shows exactly where its mask is white.
    const Pixel key = Rgb(0xFF, 0x00, 0xFF);
    Canvas art = image;
    for (Pixel& p : art.px)
        if (Opaque(p) && p == key) p = Rgb(0xFE, 0x00, 0xFE);
    // 255 colours plus the key make 256.
    std::map<Pixel, Pixel> to = Reduce(art, 255);
    std::map<Pixel, int> index;
    index[key] = 0;
    for (const auto& [from, target] : to)
        if (!index.count(target)) {
            // Size is read before the insertion, so numbers run on from the key's 0 without gaps.
            int i = static_cast<int>(index.size());
            index[target] = i;
        }
    std::vector<std::string> colours(index.size());
    // The map iterates in pixel order, so each entry is placed by its number.
    for (const auto& [p, i] : index) colours[static_cast<size_t>(i)] = Code(i, 2) + " c " + Hex(p);
    std::vector<std::string> rows;
    for (int y = 0; y < art.height; ++y) {
        std::string r;
        for (int x = 0; x < art.width; ++x) {
            Pixel p = art.Get(x, y);
            r += Code(Opaque(p) ? index[to[p]] : 0, 2);
        }
        rows.push_back(r);
    }
    return Emit(name, art.width, art.height, 2, colours, rows);
}

std::string MaskXpm(const std::string& name, const Canvas& image, MaskStyle style, Pixel outline) {
    int cpp = style == MaskStyle::kWide ? 2 : 1;
    std::vector<std::string> colours = {Code(0, cpp) + " c #000000", Code(1, cpp) + " c #FFFFFF"};
    if (style == MaskStyle::kGrey) colours.push_back(Code(2, cpp) + " c #040404");
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string r;
        for (int x = 0; x < image.width; ++x) {
            Pixel p = image.Get(x, y);
            // These numbers follow the order of the colour table above. Transparency is tested
            // first, and the outline must match exactly.
            int i = !Opaque(p) ? 1 : (style == MaskStyle::kGrey && p == outline) ? 2 : 0;
            r += Code(i, cpp);
        }
        rows.push_back(r);
    }
    return Emit(name, image.width, image.height, cpp, colours, rows);
}

std::string ImageXpm(const std::string& name, const Canvas& image) {
    bool clear = false;
    for (Pixel p : image.px) clear |= !Opaque(p);
    std::map<Pixel, Pixel> to = Reduce(image, clear ? 255 : 256);
    std::map<Pixel, int> index;
    int first = clear ? 1 : 0;  // index 0 is None when the image has clear pixels
    for (const auto& [from, target] : to)
        if (!index.count(target)) {
            int i = static_cast<int>(index.size()) + first;
            index[target] = i;
        }
    size_t count = index.size() + static_cast<size_t>(first);
    // The None entry counts: 63 colours plus None still fit one character, 64 plus None need two.
    int cpp = count <= static_cast<size_t>(kCharCount) ? 1 : 2;
    std::vector<std::string> colours(count);
    if (clear) colours[0] = Code(0, cpp) + " c None";
    for (const auto& [p, i] : index) colours[static_cast<size_t>(i)] = Code(i, cpp) + " c " + Hex(p);
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string r;
        for (int x = 0; x < image.width; ++x) {
            Pixel p = image.Get(x, y);
            r += Code(Opaque(p) ? index[to[p]] : 0, cpp);
        }
        rows.push_back(r);
    }
    return Emit(name, image.width, image.height, cpp, colours, rows);
}

}  // namespace artgen
