#pragma once
// A rectangular grid of tile codes stored as one flat column-major array:
// the cell (x, y) lives at index x * height + y.
//
// Copies share their cells until one of them is changed (copy on write), so
// that keeping whole maps for undo costs little for grids an edit did not
// touch. A reference or pointer obtained from a mutable accessor is valid
// until the grid is copied, assigned or resized.

#include <cstddef>
#include <memory>
#include <vector>

#include "model/Element.h"

class Grid {
public:
    Grid() : m_cells(std::make_shared<std::vector<Element>>()) {}
    // A negative width or height gives an empty grid.
    Grid(int width, int height, Element fill)
        : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
          m_cells(std::make_shared<std::vector<Element>>(
              static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)) {}

    // Copying shares the cells; there is no separate move, so a moved-from
    // grid stays a valid copy.
    Grid(const Grid&) = default;
    Grid& operator=(const Grid&) = default;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    bool Contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_height);
    }

    // Unchecked access; callers test Contains first.
    Element& At(int x, int y) { return Mutable()[Index(x, y)]; }
    Element At(int x, int y) const { return (*m_cells)[Index(x, y)]; }

    const std::vector<Element>& Cells() const { return *m_cells; }
    std::vector<Element>& Cells() { return Mutable(); }

    bool operator==(const Grid& o) const {
        return m_width == o.m_width && m_height == o.m_height &&
               (m_cells == o.m_cells || *m_cells == *o.m_cells);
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

    // The cells, made this grid's own first if a copy shares them.
    std::vector<Element>& Mutable() {
        if (m_cells.use_count() > 1) m_cells = std::make_shared<std::vector<Element>>(*m_cells);
        return *m_cells;
    }

    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<std::vector<Element>> m_cells;
};
