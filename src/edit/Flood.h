#pragma once
// The paint bucket's region: the 4-connected cells whose code equals a key.
// The fill walks an explicit work list, so its depth is never limited by the
// call stack: a sea covering a whole 10000 x 10000 map fills like any other.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "edit/Point.h"
#include "model/Element.h"

class Map;

namespace edit {

// An ordered set of cells of a width x height area, stored as one bit per
// cell in column-major order. Iteration is in set order (x first, then y),
// the order in which the paint bucket places its tiles. Cells outside the
// area are never members.
class Region {
public:
    Region() = default;
    Region(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    bool Contains(Point<int> cell) const;
    // Adds a cell of the area; false when it is outside the area or already in.
    bool Insert(Point<int> cell);
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Adds the cells (x, y0) to (x, y1) of one column of the area, none of
    // which may be in yet (the flood fill's runs).
    void InsertRun(int x, int y0, int y1);
    // Removes every cell and resizes the area.
    void Reset(int width, int height);

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;  // members are computed, not stored
        using value_type = Point<int>;
        using difference_type = std::ptrdiff_t;
        using pointer = const Point<int>*;
        using reference = Point<int>;

        const_iterator() = default;
        Point<int> operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& o) const { return m_index == o.m_index; }
        bool operator!=(const const_iterator& o) const { return m_index != o.m_index; }

    private:
        friend class Region;
        const_iterator(const Region* region, std::uint64_t index) : m_region(region), m_index(index) {}
        const Region* m_region = nullptr;
        std::uint64_t m_index = 0;  // column-major cell index; the end is one past the last member
    };

    const_iterator begin() const;
    const_iterator end() const;

    // The cells in set order.
    std::vector<Point<int>> ToVector() const;

    // Calls fn(x, y) for every member in set order, walking the bits a word
    // at a time.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        if (m_size == 0 || m_height == 0) return;
        const auto h = static_cast<std::uint64_t>(m_height);
        const std::size_t firstWord = static_cast<std::size_t>(m_first / 64);
        const std::size_t lastWord = static_cast<std::size_t>((m_last - 1) / 64);
        for (std::size_t w = firstWord; w <= lastWord; ++w) {
            std::uint64_t word = m_bits[w];
            if (word == 0) continue;
            const std::uint64_t base = static_cast<std::uint64_t>(w) * 64;
            int x = static_cast<int>(base / h);
            int y = static_cast<int>(base % h);
            int at = 0;  // the bit (x, y) stands for
            while (word != 0) {
                const int bit = __builtin_ctzll(word);
                word &= word - 1;
                y += bit - at;
                at = bit;
                while (y >= m_height) {
                    y -= m_height;
                    ++x;
                }
                fn(x, y);
            }
        }
    }

private:
    std::uint64_t Index(Point<int> cell) const {
        return static_cast<std::uint64_t>(cell.x) * static_cast<std::uint64_t>(m_height) +
               static_cast<std::uint64_t>(cell.y);
    }
    std::uint64_t NextMember(std::uint64_t from) const;  // first member index >= from, or the end

    int m_width = 0;
    int m_height = 0;
    std::size_t m_size = 0;
    std::uint64_t m_first = 0;  // smallest member index (valid when not empty)
    std::uint64_t m_last = 0;   // one past the largest member index
    std::vector<std::uint64_t> m_bits;
};

// The flood fill from (x, y). A cell joins the region when it lies inside the
// map, is not in the region yet and matches the key: the unit at the cell
// equals the key when the key is a foreground tile (Element::IsForeground),
// otherwise the background at the cell equals the key exactly (variants of one
// kind are different codes). From every joined cell the fill continues to the
// neighbours up, down, left and right, except that the seed does not step back
// to the cell it was reached from (`direction`: Down skips up, Up skips down,
// Right skips left, Left skips right, Seed skips none). Cells already in the
// region act as walls. A region whose area differs from the map's is first
// given the map's area, keeping the members that fit.
// Returns true when (x, y) joined the region.
bool FillPoint(const Map& map, int x, int y, Element key, Direction direction, Region& region);

// The paint bucket's region for a press on cell (x, y): the fill from (x, y)
// with the map's background at that cell as the key, into an empty region.
// Empty when (x, y) is outside the map.
Region FloodRegion(const Map& map, int x, int y);

}  // namespace edit
