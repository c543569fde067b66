#pragma once
// A rectangle of cells or pixels: top-left corner and size. The one
// rectangle of the core: the cells a change touched, the selection's area,
// the overview's pixels and the window geometry all use it.

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Whether the cell or pixel (px, py) lies inside.
    bool Contains(int px, int py) const {
        return px >= x && py >= y && static_cast<long long>(px) - x < width && static_cast<long long>(py) - y < height;
    }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// The smallest rectangle holding both (worked out in 64 bits, so that the
// cells of a big map never overflow on the way).
inline Rect Union(const Rect& a, const Rect& b) {
    const long long left = a.x < b.x ? a.x : b.x;
    const long long top = a.y < b.y ? a.y : b.y;
    const long long ar = static_cast<long long>(a.x) + a.width, br = static_cast<long long>(b.x) + b.width;
    const long long ab = static_cast<long long>(a.y) + a.height, bb = static_cast<long long>(b.y) + b.height;
    const long long right = ar > br ? ar : br;
    const long long bottom = ab > bb ? ab : bb;
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
}
