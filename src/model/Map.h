#pragma once
// The map document: background, drawn background and foreground grids, the
// texts and tileset, and the modified flag. A Map is a value.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "model/Element.h"
#include "model/Grid.h"
#include "model/MapDefaults.h"
#include "model/Rect.h"
#include "model/Refusal.h"

class Map {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 10000;
    // The name of a new map.
    static constexpr const char* kNewMapName = "[untitled]";

    // A new map: name "[untitled]", the defaults' author, tileset and
    // terrain, no units, not modified. A width or height outside 1..10000 is
    // replaced by the defaults' one (and by the built-in one if that is
    // invalid too).
    Map(int width, int height, const MapDefaults& defaults);
    // The same with the built-in defaults (MapDefaults): 30 x 20 sea by
    // "[unknown]". The editor passes its preferred defaults instead.
    Map(int width = -1, int height = -1);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetTileset() const { return m_tileset; }
    bool SetTileset(int tileset);

    const std::string& GetName() const { return m_name; }
    const std::string& GetAuthor() const { return m_author; }
    const std::string& GetDescription() const { return m_description; }
    bool SetName(const std::string& name);
    bool SetAuthor(const std::string& author);
    bool SetDescription(const std::string& description);

    bool IsDirty() const { return m_modified; }
    bool SetDirty(bool dirty) {
        m_modified = dirty;
        return true;
    }

    bool Contains(int x, int y) const { return m_background.Contains(x, y); }

    // Outside the map the background and the drawn grid read as sea and the
    // foreground as no unit: a map behaves as if surrounded by open sea.
    Element GetBackground(int x, int y) const { return Contains(x, y) ? m_background.Get(x, y) : Element(codes::kSea); }
    Element GetBackgroundDraw(int x, int y) const {
        if (!Contains(x, y)) return Element(codes::kSea);
        DeriveIfWaiting();
        return m_backgroundDraw.Get(x, y);
    }
    Element GetForeground(int x, int y) const {
        return Contains(x, y) ? m_foreground.Get(x, y) : Element(codes::kNoUnit);
    }

    // The background of the 3 x 3 block around (x, y), column by column from
    // (x - 1, y - 1); sea outside the map.
    void GetBackgroundBlock(int x, int y, Element (&block)[9]) const;

    bool SetBackground(int x, int y, Element code, bool enforce);
    bool SetForeground(int x, int y, Element code);
    bool SetBackgroundDraw(int x, int y, Element code);

    const Grid& GetBackground() const { return m_background; }
    const Grid& GetBackgroundDraw() const {
        DeriveIfWaiting();
        return m_backgroundDraw;
    }
    const Grid& GetForeground() const { return m_foreground; }

    // When a new whole background gives the drawn grid its variants: at
    // once, or when the drawn grid is first read, for a map that is only
    // counted, checked or saved and may never need it. Either way every read
    // of the drawn grid sees the variants of the background; several threads
    // may read a map at once, its first read of a waiting drawn grid
    // included (the first derives it, the others wait for it). Copy a map
    // whose drawn grid waits only while no other thread reads it.
    enum class Derive { kAtOnce, kWhenRead };
    bool SetBackground(const Grid& grid, Derive derive = Derive::kAtOnce);
    bool SetBackgroundDraw(const Grid& grid);
    bool SetForeground(const Grid& grid);

    bool Fill(Element code);
    // Clears every unit, as SetForeground(x, y, 65535) on every cell would.
    void ClearUnits();
    // Resizing; the cells added get `terrain` and no unit. The forms without
    // a terrain use the built-in default terrain (sea).
    bool SetWidth(int width, Element terrain);
    bool SetHeight(int height, Element terrain);
    bool SetSize(int width, int height, Element terrain);
    bool SetWidth(int width);
    bool SetHeight(int height);
    bool SetSize(int width, int height);

    // Placement rules: whether `code` may stand at (x, y), and why not.
    bool AllowPlacement(int x, int y, Element code, bool recheck) const;
    Refusal WhyRefused(int x, int y, Element code, bool recheck) const;

    // Drawn variants.
    bool UpdateDrawElement(int x, int y);
    bool UpdateDraw(int x, int y, int w, int h);
    bool UpdateDraw();
    bool IsPipeForDrawing(int x, int y) const;

    // Bulk edits: between BeginBulkEdit and the matching EndBulkEdit a
    // background change stores its cell without re-deriving the drawn cells
    // around it; the end re-derives once the rectangle the changes span,
    // widened by two cells on every side. Placement never reads drawn codes,
    // so the map ends exactly as with one refresh per cell whenever the drawn
    // grid was derived before (as it always is outside a floating
    // selection). Bulk edits nest; a copy of the map starts outside any.
    void BeginBulkEdit();
    void EndBulkEdit();
    class BulkEdit {
    public:
        explicit BulkEdit(Map& map) : m_map(map) { m_map.BeginBulkEdit(); }
        ~BulkEdit() { m_map.EndBulkEdit(); }
        BulkEdit(const BulkEdit&) = delete;
        BulkEdit& operator=(const BulkEdit&) = delete;

    private:
        Map& m_map;
    };

    // The first column-major cell index (x * height + y) from `from` on whose
    // background is `a` or `b`; -1 when there is none. Headquarters and labs
    // are found through an index kept up to date with the map, other codes
    // by a scan.
    std::int64_t FindBackground(std::int64_t from, int a, int b) const;

    // The answers of the legacy map type checks.
    static constexpr int kCompatible = 1;
    static constexpr int kTooSmall = 0;      // narrower or lower than 30 x 20
    static constexpr int kTooLarge = 2;      // larger than 30 x 20
    static constexpr int kIncompatible = 2;  // some cell the map type does not know
    // Legacy map type checks: kCompatible, kTooSmall or kTooLarge.
    int IsCompatibleSize(int maptype) const;
    // kCompatible if every cell is compatible with the map type, else kIncompatible.
    int IsCompatibleElements(int maptype) const;

private:
    bool DrawnWaits() const { return m_drawnWait.waits.load(std::memory_order_acquire); }
    void DeriveIfWaiting() const {
        if (DrawnWaits()) DeriveWaitingDrawnGrid();
    }
    void DeriveWaitingDrawnGrid() const;
    int DeriveCode(int x, int y);
    int DeriveMouth(int x, int y);
    void DeriveChunk(int cx, int cy, int x0, int x1, int y0, int y1, const Rect& area);
    bool DeriveUniformChunk(int cx, int cy);
    void StoreBackground(int x, int y, Element code);
    void ForgetIndex() { m_index.reset(); }
    Refusal AllowUnit(int x, int y, Element unit) const;
    Refusal AllowExtra(int x, int y, Element extra) const;
    Refusal AllowShoal(int x, int y) const;
    Refusal AllowSeam(int x, int y) const;
    Refusal AllowBridge(int x, int y) const;
    Refusal AllowRiver(int x, int y) const;
    unsigned char FlagsAt(int x, int y) const;

    bool m_modified = false;
    Grid m_background;
    // Derived from the background; mutable so that a waiting drawn grid can
    // be derived at its first read.
    mutable Grid m_backgroundDraw;
    Grid m_foreground;
    std::string m_name;
    std::string m_author;
    std::string m_description;
    int m_tileset = 0;
    int m_width = 0;
    int m_height = 0;

    // The open bulk edits and the cells their background changes span.
    struct Bulk {
        Bulk() = default;
        Bulk(const Bulk&) {}
        Bulk& operator=(const Bulk&) { return *this; }
        int depth = 0;
        bool any = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
    } m_bulk;

    // Whether the drawn grid waits to be derived from the background, and
    // the lock its derivation takes; a copy waits as the map did.
    struct DrawnWait {
        DrawnWait() = default;
        DrawnWait(const DrawnWait& o) : waits(o.waits.load(std::memory_order_acquire)) {}
        DrawnWait& operator=(const DrawnWait& o) {
            waits.store(o.waits.load(std::memory_order_acquire), std::memory_order_release);
            return *this;
        }
        std::atomic<bool> waits{false};
        std::mutex mutex;
    };
    mutable DrawnWait m_drawnWait;

    // Cells holding headquarters and labs, by code; built when first asked
    // and shared between copies until one of them changes such a cell.
    struct CodeIndex {
        std::map<int, std::set<std::int64_t>> cells;
    };
    mutable std::shared_ptr<CodeIndex> m_index;
};
