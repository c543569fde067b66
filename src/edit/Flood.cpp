#include "edit/Flood.h"

#include <algorithm>

#include "model/Map.h"
#include "model/Progress.h"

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

void Region::InsertRun(int x, int y0, int y1) {
    if (x < 0 || x >= m_width) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, m_height - 1);
    if (y0 > y1) return;
    // A column is contiguous in the bit array: set whole words where possible.
    const std::uint64_t first = Index(Point<int>(x, y0));
    const std::uint64_t last = Index(Point<int>(x, y1)) + 1;
    for (std::uint64_t i = first; i < last;) {
        const std::uint64_t bit = i % 64;
        const std::uint64_t n = std::min<std::uint64_t>(64 - bit, last - i);
        const std::uint64_t mask = (n == 64) ? ~std::uint64_t{0} : (((std::uint64_t{1} << n) - 1) << bit);
        m_bits[static_cast<std::size_t>(i / 64)] |= mask;
        i += n;
    }
    if (m_size == 0) {
        m_first = first;
        m_last = last;
    } else {
        m_first = std::min(m_first, first);
        m_last = std::max(m_last, last);
    }
    m_size += static_cast<std::size_t>(last - first);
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

struct Seed {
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
    const int keyCode = key.GetValue();
    // A cell may join when it is inside the map, new to the region and matches.
    auto joinable = [&](int i, int j) {
        if (i < 0 || i >= width || j < 0 || j >= height) return false;
        return grid.At(i, j).GetValue() == keyCode && !region.Contains(Point<int>(i, j));
    };

    if (!joinable(x, y)) return false;
    region.Insert(Point<int>(x, y));

    // The seed steps to its neighbours except the one it was reached from;
    // every other cell was reached from a member and so needs no such rule.
    std::vector<Seed> work;
    if (direction != Direction::Down) work.push_back(Seed{x, y - 1});
    if (direction != Direction::Up) work.push_back(Seed{x, y + 1});
    if (direction != Direction::Right) work.push_back(Seed{x - 1, y});
    if (direction != Direction::Left) work.push_back(Seed{x + 1, y});

    // Runs along the columns: each seed grows into the longest joinable run of
    // its column, and every stretch of joinable cells beside the run, left and
    // right, becomes a seed. The work list never holds more than the seeds
    // along the edges of the runs still open.
    while (!work.empty()) {
        const Seed s = work.back();
        work.pop_back();
        if (!joinable(s.x, s.y)) continue;
        int y0 = s.y;
        while (joinable(s.x, y0 - 1)) --y0;
        int y1 = s.y;
        while (joinable(s.x, y1 + 1)) ++y1;
        region.InsertRun(s.x, y0, y1);
        // Asked to stop, the region stays as far as it got.
        if (!ProgressSteps(static_cast<std::uint64_t>(y1 - y0 + 1))) break;
        for (const int nx : {s.x - 1, s.x + 1}) {
            if (nx < 0 || nx >= width) continue;
            bool inStretch = false;
            for (int j = y0; j <= y1; ++j) {
                const bool free = joinable(nx, j);
                if (free && !inStretch) work.push_back(Seed{nx, j});
                inStretch = free;
            }
        }
    }
    return true;
}

Region FloodRegion(const Map& map, int x, int y) {
    Region region(map.GetWidth(), map.GetHeight());
    FillPoint(map, x, y, map.GetBackground(x, y), Direction::Seed, region);
    return region;
}

}  // namespace edit
