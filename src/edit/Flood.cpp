#include "edit/Flood.h"

#include <algorithm>
#include <deque>

#include "model/Map.h"

namespace edit {

// ---------------------------------------------------------------------------
// Region

Region::Region(int width, int height) { Reset(width, height); }

void Region::Reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_size = 0;
    m_first = 0;
    m_last = 0;
    const std::uint64_t cells = static_cast<std::uint64_t>(m_width) * static_cast<std::uint64_t>(m_height);
    m_bits.assign(static_cast<std::size_t>((cells + 63) / 64), 0);
}

bool Region::Contains(Point<int> cell) const {
    if (cell.x < 0 || cell.x >= m_width || cell.y < 0 || cell.y >= m_height) return false;
    const std::uint64_t i = Index(cell);
    return (m_bits[i / 64] >> (i % 64)) & 1u;
}

bool Region::Insert(Point<int> cell) {
    if (cell.x < 0 || cell.x >= m_width || cell.y < 0 || cell.y >= m_height) return false;
    const std::uint64_t i = Index(cell);
    std::uint64_t& word = m_bits[i / 64];
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if (word & bit) return false;
    word |= bit;
    if (m_size == 0) {
        m_first = i;
        m_last = i + 1;
    } else {
        m_first = std::min(m_first, i);
        m_last = std::max(m_last, i + 1);
    }
    ++m_size;
    return true;
}

std::uint64_t Region::NextMember(std::uint64_t from) const {
    if (m_size == 0 || from >= m_last) return m_last;
    from = std::max(from, m_first);
    std::size_t w = static_cast<std::size_t>(from / 64);
    std::uint64_t word = m_bits[w] & (~std::uint64_t{0} << (from % 64));
    const std::size_t lastWord = static_cast<std::size_t>((m_last - 1) / 64);
    while (word == 0) {
        if (++w > lastWord) return m_last;
        word = m_bits[w];
    }
    const std::uint64_t index = static_cast<std::uint64_t>(w) * 64 + static_cast<unsigned>(__builtin_ctzll(word));
    return std::min(index, m_last);
}

Region::const_iterator Region::begin() const { return const_iterator(this, NextMember(0)); }

Region::const_iterator Region::end() const { return const_iterator(this, m_size == 0 ? 0 : m_last); }

Point<int> Region::const_iterator::operator*() const {
    const std::uint64_t h = static_cast<std::uint64_t>(m_region->m_height);
    return Point<int>(static_cast<int>(m_index / h), static_cast<int>(m_index % h));
}

Region::const_iterator& Region::const_iterator::operator++() {
    m_index = m_region->NextMember(m_index + 1);
    return *this;
}

Region::const_iterator Region::const_iterator::operator++(int) {
    const_iterator old = *this;
    ++*this;
    return old;
}

std::vector<Point<int>> Region::ToVector() const {
    std::vector<Point<int>> cells;
    cells.reserve(m_size);
    for (Point<int> cell : *this) cells.push_back(cell);
    return cells;
}

// ---------------------------------------------------------------------------
// Flood fill

namespace {

struct Step {
    int x;
    int y;
};

}  // namespace

bool FillPoint(const Map& map, int x, int y, Element key, Direction direction, Region& region) {
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    if (region.GetWidth() != width || region.GetHeight() != height) {
        Region resized(width, height);
        for (Point<int> cell : region) resized.Insert(cell);
        region = std::move(resized);
    }

    // The key is compared with the unit grid for unit keys and with the
    // background grid for everything else, code for code.
    const Grid& grid = key.IsForeground() ? map.GetForeground() : map.GetBackground();
    const std::vector<Element>& cells = grid.Cells();
    const int keyCode = key.GetValue();
    auto matches = [&](int i, int j) {
        return cells[static_cast<std::size_t>(i) * static_cast<std::size_t>(height) +
                     static_cast<std::size_t>(j)].GetValue() == keyCode;
    };
    // A cell joins when it is inside the map, new to the region and matches.
    auto join = [&](int i, int j) {
        if (i < 0 || i >= width || j < 0 || j >= height) return false;
        if (region.Contains(Point<int>(i, j)) || !matches(i, j)) return false;
        region.Insert(Point<int>(i, j));
        return true;
    };

    if (!join(x, y)) return false;

    // Breadth first: the work list holds only the moving front of the fill.
    // Cells join when they are queued, so each cell is queued at most once.
    std::deque<Step> work;
    auto expand = [&](int i, int j, Direction from) {
        if (from != Direction::Down && join(i, j - 1)) work.push_back(Step{i, j - 1});
        if (from != Direction::Up && join(i, j + 1)) work.push_back(Step{i, j + 1});
        if (from != Direction::Right && join(i - 1, j)) work.push_back(Step{i - 1, j});
        if (from != Direction::Left && join(i + 1, j)) work.push_back(Step{i + 1, j});
    };
    // Only the seed can skip a neighbour that is not in the region yet; every
    // other cell was reached from a member, which it would skip anyway.
    expand(x, y, direction);
    while (!work.empty()) {
        const Step s = work.front();
        work.pop_front();
        expand(s.x, s.y, Direction::Seed);
    }
    return true;
}

Region FloodRegion(const Map& map, int x, int y) {
    Region region(map.GetWidth(), map.GetHeight());
    FillPoint(map, x, y, map.GetBackground(x, y), Direction::Seed, region);
    return region;
}

}  // namespace edit
