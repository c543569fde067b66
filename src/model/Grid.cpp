#include "model/Grid.h"

#include <algorithm>

void Grid::Resize(int width, int height, Element fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t newSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (height == m_height) {
        // Columns are contiguous: adding or dropping columns at the east edge
        // only changes the tail of the array.
        if (m_cells.use_count() > 1) {
            const std::vector<Element>& old = *m_cells;
            auto cells = std::make_shared<std::vector<Element>>(newSize, fill);
            std::copy(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(std::min(newSize, old.size())),
                      cells->begin());
            m_cells = std::move(cells);
        } else {
            m_cells->resize(newSize, fill);
        }
        m_width = width;
        return;
    }
    auto cells = std::make_shared<std::vector<Element>>(newSize, fill);
    const int keepW = std::min(width, m_width);
    const int keepH = std::min(height, m_height);
    for (int x = 0; x < keepW; ++x) {
        const auto src = m_cells->begin() + static_cast<std::ptrdiff_t>(Index(x, 0));
        std::copy(src, src + keepH,
                  cells->begin() + static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(height));
    }
    m_cells = std::move(cells);
    m_width = width;
    m_height = height;
}
