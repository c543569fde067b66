#pragma once
// A rectangular grid of tile codes, addressed column-major as [x][y].
//
// The cells are kept in square chunks of kChunkSide x kChunkSide cells (each
// chunk column-major inside), so that copies can share what they do not
// change: copying a grid shares its chunk table, and the first write after a
// copy duplicates the table and only the chunks it touches (copy on write at
// two levels). A chunk holding one code everywhere - every chunk of a fresh or
// filled grid - is one block shared by all such chunks, so a 10000 x 10000
// grid of one code costs a single chunk and its table.
//
// A cell holds a code in two bytes, 0..65535: every code a map file can
// hold. A code outside that range, which no tile has, is stored as
// codes::kNoTile, which no tile has either: it is drawn as nothing and
// refused by the placement rules in the same way.
//
// A reference or pointer obtained from a mutable accessor is valid until the
// grid is copied, assigned, resized or filled.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Element.h"

class Grid {
public:
    // One cell: a code in two bytes, read and written as an Element.
    class Cell {
    public:
        Cell() = default;
        Cell(Element code) : m_code(Fit(code.GetValue())) {}  // NOLINT(google-explicit-constructor)
        Cell& operator=(Element code) {
            m_code = Fit(code.GetValue());
            return *this;
        }
        operator Element() const { return Element(static_cast<int>(m_code)); }  // NOLINT(google-explicit-constructor)
        int GetValue() const { return m_code; }

        bool operator==(Element other) const { return other == static_cast<int>(m_code); }
        bool operator!=(Element other) const { return other != static_cast<int>(m_code); }
        bool operator==(int code) const { return static_cast<int>(m_code) == code; }
        bool operator!=(int code) const { return static_cast<int>(m_code) != code; }
        bool operator==(Cell other) const { return m_code == other.m_code; }
        bool operator!=(Cell other) const { return m_code != other.m_code; }

        // The stored form of `code`.
        static std::uint16_t Fit(int code) {
            return static_cast<unsigned>(code) <= 0xFFFFu ? static_cast<std::uint16_t>(code)
                                                          : static_cast<std::uint16_t>(codes::kNoTile);
        }

    private:
        std::uint16_t m_code = 0;
    };
    static_assert(sizeof(Cell) == 2, "a cell is two bytes");

    static constexpr int kChunkShift = 7;
    static constexpr int kChunkSide = 1 << kChunkShift;  // cells per chunk side
    static constexpr int kChunkMask = kChunkSide - 1;
    static constexpr int kChunkCells = kChunkSide * kChunkSide;

    // One chunk's cells, column-major: cell (i, j) of the chunk at i * kChunkSide + j.
    struct Block {
        Cell cells[kChunkCells];
        // Set while every cell holds cells[0]; cleared by every write access.
        bool uniform = false;
    };

    Grid() = default;
    // A negative width or height gives an empty grid.
    Grid(int width, int height, Element fill);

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
    Element At(int x, int y) const {
        return m_table->slots[Slot(x >> kChunkShift, y >> kChunkShift)]->cells[Local(x, y)];
    }
    // Writable access makes the cell's chunk this grid's own; read through
    // Get (or a const grid) to leave shared chunks shared.
    Cell& At(int x, int y) { return MutableBlock(x >> kChunkShift, y >> kChunkShift).cells[Local(x, y)]; }
    Element Get(int x, int y) const { return At(x, y); }
    // Stores a code; storing the code a cell already holds leaves its chunk shared.
    void Set(int x, int y, Element code) {
        const Cell cell(code);
        if (m_table->slots[Slot(x >> kChunkShift, y >> kChunkShift)]->cells[Local(x, y)] != cell) At(x, y) = cell;
    }

    // Every cell of the grid as one column-major sequence: index x * height + y.
    class ConstCells {
    public:
        std::size_t size() const { return m_grid->CellCount(); }
        bool empty() const { return size() == 0; }
        Element operator[](std::size_t i) const {
            const auto h = static_cast<std::size_t>(m_grid->m_height);
            return m_grid->At(static_cast<int>(i / h), static_cast<int>(i % h));
        }

    private:
        friend class Grid;
        explicit ConstCells(const Grid* grid) : m_grid(grid) {}
        const Grid* m_grid;
    };
    class MutableCells {
    public:
        std::size_t size() const { return m_grid->CellCount(); }
        bool empty() const { return size() == 0; }
        Cell& operator[](std::size_t i) const {
            const auto h = static_cast<std::size_t>(m_grid->m_height);
            return m_grid->At(static_cast<int>(i / h), static_cast<int>(i % h));
        }

    private:
        friend class Grid;
        explicit MutableCells(Grid* grid) : m_grid(grid) {}
        Grid* m_grid;
    };
    ConstCells Cells() const { return ConstCells(this); }
    MutableCells Cells() { return MutableCells(this); }
    std::size_t CellCount() const { return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height); }

    bool operator==(const Grid& o) const;
    bool operator!=(const Grid& o) const { return !(*this == o); }

    // Changes the size, keeping the cells that remain and filling new ones;
    // a negative width or height counts as 0.
    void Resize(int width, int height, Element fill);
    // Every cell becomes `code`.
    void Fill(Element code);

    // Chunks, for code that walks the grid a chunk at a time. Chunk (cx, cy)
    // holds the cells from (cx * kChunkSide, cy * kChunkSide); chunks along
    // the east and south edges may reach past the grid, and their cells
    // outside it hold anything.
    int ChunksX() const { return m_table ? m_table->chunksX : 0; }
    int ChunksY() const { return m_table ? m_table->chunksY : 0; }
    const Cell* ChunkCells(int cx, int cy) const { return m_table->slots[Slot(cx, cy)]->cells; }
    // The chunk's cells, made this grid's own first.
    Cell* MutableChunkCells(int cx, int cy) { return MutableBlock(cx, cy).cells; }
    // Whether every cell of the chunk is known to hold one code, and which.
    bool ChunkIsUniform(int cx, int cy, Element& code) const {
        const Block& b = *m_table->slots[Slot(cx, cy)];
        code = b.cells[0];
        return b.uniform;
    }
    // Makes every cell of the chunk `code`, sharing one block with the
    // chunk before it when that one holds `code` everywhere.
    void SetChunkUniform(int cx, int cy, Element code);
    // Replaces a chunk holding one code everywhere by the shared uniform
    // block; true when it did.
    bool CompactChunk(int cx, int cy);

    // Bytes of the distinct chunks and of the chunk table this grid refers
    // to, shared or not (for measurements).
    std::size_t DistinctBlockBytes() const;

private:
    struct Table {
        int chunksX = 0;
        int chunksY = 0;
        std::vector<std::shared_ptr<Block>> slots;  // column-major: cx * chunksY + cy
    };

    std::size_t Slot(int cx, int cy) const {
        return static_cast<std::size_t>(cx) * static_cast<std::size_t>(m_table->chunksY) + static_cast<std::size_t>(cy);
    }
    static std::size_t Local(int x, int y) {
        return (static_cast<std::size_t>(x & kChunkMask) << kChunkShift) | static_cast<std::size_t>(y & kChunkMask);
    }
    static std::shared_ptr<Block> UniformBlock(Element code);
    Table& MutableTable() {
        if (m_table.use_count() > 1) m_table = std::make_shared<Table>(*m_table);
        return *m_table;
    }
    Block& MutableBlock(int cx, int cy) {
        Table& t = MutableTable();
        std::shared_ptr<Block>& slot = t.slots[Slot(cx, cy)];
        if (slot.use_count() > 1) slot = std::make_shared<Block>(*slot);
        slot->uniform = false;
        return *slot;
    }

    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<Table> m_table;  // null for an empty grid
};
