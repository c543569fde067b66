#pragma once
// A cell or pixel position, and how the flood fill reached a cell.

namespace edit {

// A point with members x then y, ordered by x first and then by y, so an
// ordered set of cells is visited column by column, each column top to bottom.
template <typename T>
struct Point {
    T x{};
    T y{};

    constexpr Point() = default;
    constexpr Point(T px, T py) : x(px), y(py) {}

    friend constexpr bool operator<(const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
    friend constexpr bool operator>(const Point& a, const Point& b) { return b < a; }
    friend constexpr bool operator<=(const Point& a, const Point& b) { return !(b < a); }
    friend constexpr bool operator>=(const Point& a, const Point& b) { return !(a < b); }
    friend constexpr bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

// How the flood fill reached a cell: by no move (the seed) or by one step.
enum class Direction : int {
    Seed = 0,   // the cell the fill started from
    Down = 1,   // reached by a move to y + 1
    Up = 2,     // reached by a move to y - 1
    Right = 3,  // reached by a move to x + 1
    Left = 4,   // reached by a move to x - 1
};

}  // namespace edit
