#include "model/Grid.h"

#include <algorithm>

void Grid::Resize(int width, int height, Element fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t newSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (height == m_height) {
        // Columns are contiguous: adding or dropping columns at the east edge
        // only changes the tail of the array.
        m_cells.resize(newSize, fill);
        m_width = width;
        return;
    }
    std::vector<Element> cells(newSize, fill);
    const int keepW = std::min(width, m_width);
    const int keepH = std::min(height, m_height);
    for (int x = 0; x < keepW; ++x) {
        const auto src = m_cells.begin() + static_cast<std::ptrdiff_t>(Index(x, 0));
        std::copy(src, src + keepH,
                  cells.begin() + static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(height));
    }
    m_cells.swap(cells);
    m_width = width;
    m_height = height;
}
