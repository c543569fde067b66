#pragma once
// A rectangular grid of tile codes stored as one flat column-major array:
// the cell (x, y) lives at index x * height + y.

#include <cstddef>
#include <vector>

#include "model/Element.h"

class Grid {
public:
    Grid() = default;
    // A negative width or height gives an empty grid.
    Grid(int width, int height, Element fill)
        : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
          m_cells(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    bool Contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_height);
    }

    // Unchecked access; callers test Contains first.
    Element& At(int x, int y) { return m_cells[Index(x, y)]; }
    Element At(int x, int y) const { return m_cells[Index(x, y)]; }

    const std::vector<Element>& Cells() const { return m_cells; }
    std::vector<Element>& Cells() { return m_cells; }

    bool operator==(const Grid& o) const {
        return m_width == o.m_width && m_height == o.m_height && m_cells == o.m_cells;
    }
    bool operator!=(const Grid& o) const { return !(*this == o); }

    // Changes the size, keeping the cells that remain and filling new ones;
    // a negative width or height counts as 0.
    void Resize(int width, int height, Element fill);

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) +
               static_cast<std::size_t>(y);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Element> m_cells;
};
