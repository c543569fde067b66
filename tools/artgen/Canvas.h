#pragma once
// A small RGBA pixel canvas for the sprite generator: 0 is a transparent
// pixel, any other value is 0xFFRRGGBB.

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

using Pixel = std::uint32_t;
constexpr Pixel kClear = 0;

inline Pixel Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<Pixel>(r & 255) << 16) | (static_cast<Pixel>(g & 255) << 8) |
           static_cast<Pixel>(b & 255);
}
inline int Red(Pixel p) { return (p >> 16) & 255; }
inline int Green(Pixel p) { return (p >> 8) & 255; }
inline int Blue(Pixel p) { return p & 255; }
inline bool Opaque(Pixel p) { return (p >> 24) != 0; }

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Pixel> px;

    Canvas() = default;
    Canvas(int w, int h, Pixel fill = kClear) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Pixel Get(int x, int y) const { return Inside(x, y) ? px[static_cast<size_t>(y) * width + x] : kClear; }
    void Set(int x, int y, Pixel p) {
        if (Inside(x, y)) px[static_cast<size_t>(y) * width + x] = p;
    }
    // Copies `src` with its top-left at (x, y); transparent source pixels
    // leave the destination as it is unless `replace` is set.
    void Blit(const Canvas& src, int x, int y, bool replace = false) {
        for (int j = 0; j < src.height; ++j)
            for (int i = 0; i < src.width; ++i) {
                Pixel p = src.Get(i, j);
                if (replace || Opaque(p)) Set(x + i, y + j, p);
            }
    }
    Canvas Crop(int x, int y, int w, int h) const {
        Canvas c(w, h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) c.Set(i, j, Get(x + i, y + j));
        return c;
    }
    void FillRect(int x, int y, int w, int h, Pixel p) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, p);
    }
};

}  // namespace artgen
