#include "model/Grid.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

int ChunkCount(int cells) { return (cells + Grid::kChunkMask) >> Grid::kChunkShift; }

}  // namespace

// A uniform block holds its code in all its cells, those past the grid's edge included, so
// cells[0] speaks for the whole block.
std::shared_ptr<Grid::Block> Grid::UniformBlock(Element code) {
    auto block = std::make_shared<Block>();
    std::fill(std::begin(block->cells), std::end(block->cells), code);
    block->uniform = true;
    return block;
}

Grid::Grid(int width, int height, Element fill) : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0) {
    Fill(fill);
}

// The old table is let go, not overwritten, so another grid that shares it keeps its contents.
void Grid::Fill(Element code) {
    if (m_width == 0 || m_height == 0) {
        m_table.reset();
        return;
    }
    auto table = std::make_shared<Table>();
    table->chunksX = ChunkCount(m_width);
    table->chunksY = ChunkCount(m_height);
    table->slots.assign(static_cast<std::size_t>(table->chunksX) * static_cast<std::size_t>(table->chunksY),
                        UniformBlock(code));
    m_table = std::move(table);
}

void Grid::SetChunkUniform(int cx, int cy, Element code) {
    Table& t = MutableTable();
    const std::size_t s = Slot(cx, cy);
    std::shared_ptr<Block>& slot = t.slots[s];
    if (slot->uniform && slot->cells[0] == code) return;
    // Runs of equal chunks share one block: look at the chunk before.
    if (s > 0) {
        const std::shared_ptr<Block>& before = t.slots[s - 1];
        if (before->uniform && before->cells[0] == code) {
            slot = before;
            return;
        }
    }
    slot = UniformBlock(code);
}

bool Grid::CompactChunk(int cx, int cy) {
    const Block& b = *m_table->slots[Slot(cx, cy)];
    if (b.uniform) return true;
    // Only the cells inside the grid count.
    const int x0 = cx << kChunkShift, y0 = cy << kChunkShift;
    const int w = std::min(kChunkSide, m_width - x0), h = std::min(kChunkSide, m_height - y0);
    const Cell first = b.cells[0];
    for (int i = 0; i < w; ++i) {
        const Cell* column = b.cells + (i << kChunkShift);
        for (int j = 0; j < h; ++j) {
            if (column[j] != first) return false;
        }
    }
    SetChunkUniform(cx, cy, first);
    return true;
}

bool Grid::operator==(const Grid& o) const {
    if (m_width != o.m_width || m_height != o.m_height) return false;
    if (m_table == o.m_table || !m_table || !o.m_table) return m_table == o.m_table || CellCount() == 0;
    for (int cx = 0; cx < m_table->chunksX; ++cx) {
        for (int cy = 0; cy < m_table->chunksY; ++cy) {
            const Block* a = m_table->slots[Slot(cx, cy)].get();
            const Block* b = o.m_table->slots[o.Slot(cx, cy)].get();
            if (a == b) continue;
            const int x0 = cx << kChunkShift, y0 = cy << kChunkShift;
            const int w = std::min(kChunkSide, m_width - x0), h = std::min(kChunkSide, m_height - y0);
            for (int i = 0; i < w; ++i) {
                const Cell* ca = a->cells + (i << kChunkShift);
                const Cell* cb = b->cells + (i << kChunkShift);
                if (std::memcmp(ca, cb, static_cast<std::size_t>(h) * sizeof(Cell)) != 0) return false;
            }
        }
    }
    return true;
}

void Grid::Resize(int width, int height, Element fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0 || height == 0 || !m_table) {
        m_width = width;
        m_height = height;
        Fill(fill);
        return;
    }
    const Table& old = *m_table;
    auto table = std::make_shared<Table>();
    table->chunksX = ChunkCount(width);
    table->chunksY = ChunkCount(height);
    table->slots.resize(static_cast<std::size_t>(table->chunksX) * static_cast<std::size_t>(table->chunksY));
    std::shared_ptr<Block> fresh;  // shared by the chunks that are all new
    for (int cx = 0; cx < table->chunksX; ++cx) {
        for (int cy = 0; cy < table->chunksY; ++cy) {
            std::shared_ptr<Block>& slot = table->slots[static_cast<std::size_t>(cx) * table->chunksY + cy];
            const int x0 = cx << kChunkShift, y0 = cy << kChunkShift;
            // The cells of this chunk inside the new grid and inside the old one.
            const int newW = std::min(kChunkSide, width - x0), newH = std::min(kChunkSide, height - y0);
            const int oldW = std::min(kChunkSide, m_width - x0), oldH = std::min(kChunkSide, m_height - y0);
            if (oldW <= 0 || oldH <= 0) {
                if (!fresh) fresh = UniformBlock(fill);
                slot = fresh;
                continue;
            }
            const std::shared_ptr<Block>& before = old.slots[Slot(cx, cy)];
            if (oldW >= newW && oldH >= newH) {
                slot = before;  // every cell that remains was there
                continue;
            }
            auto block = std::make_shared<Block>(*before);
            block->uniform = false;
            for (int i = 0; i < newW; ++i) {
                Cell* column = block->cells + (i << kChunkShift);
                const int keep = i < oldW ? oldH : 0;
                std::fill(column + std::min(keep, newH), column + newH, fill);
            }
            slot = std::move(block);
        }
    }
    m_table = std::move(table);
    m_width = width;
    m_height = height;
}

// A block counts once however many slots point to it, and each slot adds its pointer; blocks
// shared with other grids count in full.
std::size_t Grid::DistinctBlockBytes() const {
    if (!m_table) return 0;
    std::unordered_set<const Block*> seen;
    for (const auto& slot : m_table->slots) seen.insert(slot.get());
    return seen.size() * sizeof(Block) + m_table->slots.size() * sizeof(std::shared_ptr<Block>);
}
