#include "edit/RegionEdits.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "edit/Palette.h"
#include "model/TileCodes.h"

namespace edit {

namespace {

// The value two tiles of the same kind share (SameTile).
int SameKey(Element tile) {
    const int code = tile.GetValue();
    return tile.IsTerrain() && code != codes::kNoTerrain ? tile::Base(code) : code;
}

// The tile of `layer` at (x, y), the cell inside the map.
Element TileAt(const Grid& grid, int x, int y) { return grid.At(x, y); }

// Calls fn(x, y) for every cell of scope, or of the whole map without one.
template <class Fn>
void EachCell(const Map& map, const Region* scope, Fn&& fn) {
    if (scope) {
        scope->ForEach([&](int x, int y) {
            if (map.Contains(x, y)) fn(x, y);
        });
        return;
    }
    for (int x = 0; x < map.GetWidth(); ++x)
        for (int y = 0; y < map.GetHeight(); ++y) fn(x, y);
}

// Whether the cell holds `tile` after it was placed there: the same kind for
// terrain (its drawn shape may give it another variant), the code otherwise.
bool Holds(const Map& map, int x, int y, Element tile) {
    if (tile.IsForeground()) return map.GetForeground(x, y) == tile;
    return SameTile(map.GetBackground(x, y), tile);
}

// Places `tile` and counts the outcome; the reason is asked before placing.
void PlaceCounted(TileSetter& setter, int x, int y, Element tile, Placement how, EditCounts& counts) {
    const Map& map = setter.GetMap();
    ++counts.matched;
    const Refusal why = map.WhyRefused(x, y, tile, false);
    const Element ground = map.GetBackground(x, y);
    setter.Place(x, y, tile, how);
    if (Holds(map, x, y, tile)) {
        ++counts.changed;
        return;
    }
    if (counts.refused++ == 0) {
        counts.firstRefusal = why == Refusal::None ? Refusal::NotPlaceable : why;
        counts.refusedTile = tile;
        counts.refusedGround = ground;
    }
}

}  // namespace

bool SameTile(Element a, Element b) { return SameKey(a) == SameKey(b); }

Region SameTileCells(const Map& map, int x, int y, TileLayer layer, bool wholeMap) {
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    Region cells(width, height);
    if (!map.Contains(x, y)) return cells;
    const Grid& grid = layer == TileLayer::Units ? map.GetForeground() : map.GetBackground();
    const int key = SameKey(TileAt(grid, x, y));
    auto matches = [&](int cx, int cy) { return SameKey(TileAt(grid, cx, cy)) == key; };
    if (wholeMap) {
        // Runs of each column, so that a uniform column is one insertion.
        for (int cx = 0; cx < width; ++cx) {
            int cy = 0;
            while (cy < height) {
                if (!matches(cx, cy)) {
                    ++cy;
                    continue;
                }
                const int first = cy;
                while (cy < height && matches(cx, cy)) ++cy;
                cells.InsertRun(cx, first, cy - 1);
            }
        }
        return cells;
    }
    // A flood of column runs on an explicit work list: the run through a
    // seed cell joins, and every matching cell beside it left and right
    // seeds the next runs.
    std::vector<Point<int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const Point<int> seed = seeds.back();
        seeds.pop_back();
        if (cells.Contains(seed) || !matches(seed.x, seed.y)) continue;
        int top = seed.y;
        while (top > 0 && matches(seed.x, top - 1) && !cells.Contains({seed.x, top - 1})) --top;
        int bottom = seed.y;
        while (bottom + 1 < height && matches(seed.x, bottom + 1) && !cells.Contains({seed.x, bottom + 1})) ++bottom;
        cells.InsertRun(seed.x, top, bottom);
        for (const int side : {seed.x - 1, seed.x + 1}) {
            if (side < 0 || side >= width) continue;
            bool inRun = false;  // the previous cell of the side column seeded already
            for (int cy = top; cy <= bottom; ++cy) {
                const bool open = matches(side, cy) && !cells.Contains({side, cy});
                if (open && !inRun) seeds.push_back({side, cy});
                inRun = open;
            }
        }
    }
    return cells;
}

Element ReplaceRule::For(Element tile) const {
    const bool armed = find.IsBuilding() || find.IsUnitNonEmpty();
    if (anyArmy && armed) {
        // Every army's tile of the kind; the replacement keeps the cell's army.
        if (tile.IsBuilding() != find.IsBuilding() || tile.IsUnitNonEmpty() != find.IsUnitNonEmpty() ||
            tile::Base(tile.GetValue()) != tile::Base(find.GetValue()))
            return tile;
        Element target = with;
        if ((with.IsBuilding() || with.IsUnitNonEmpty()) && !target.ChangeArmy(tile.GetArmy())) return tile;
        return target;
    }
    if (!SameTile(tile, find)) return tile;
    // Terrain of the kind the cell holds already keeps its drawn variant.
    if (tile.IsTerrain() && SameTile(tile, with)) return tile;
    return with;
}

std::size_t CountReplace(const Map& map, const Region* scope, const ReplaceRule& rule) {
    const Grid& grid = rule.find.IsForeground() ? map.GetForeground() : map.GetBackground();
    std::size_t count = 0;
    EachCell(map, scope, [&](int x, int y) {
        const Element tile = grid.At(x, y);
        if (rule.For(tile) != tile) ++count;
    });
    return count;
}

EditCounts ReplaceTiles(TileSetter& setter, const Region* scope, const ReplaceRule& rule) {
    Map& map = setter.GetMap();
    EditCounts counts;
    // The cells to change first: the placements change their neighbours.
    const bool units = rule.find.IsForeground();
    std::vector<std::pair<Point<int>, Element>> changes;
    EachCell(map, scope, [&](int x, int y) {
        const Element tile = units ? map.GetForeground(x, y) : map.GetBackground(x, y);
        const Element target = rule.For(tile);
        if (target != tile) changes.push_back({{x, y}, target});
    });
    const Map::BulkEdit bulk(map);
    for (const auto& [cell, target] : changes) PlaceCounted(setter, cell.x, cell.y, target, {}, counts);
    return counts;
}

Element SwapArmy(Element tile, int a, int b) {
    if (!tile.IsBuilding() && !tile.IsUnitNonEmpty()) return tile;
    const int army = tile.GetArmy();
    if (army != a && army != b) return tile;
    Element swapped = tile;
    if (!swapped.ChangeArmy(army == a ? b : a)) return tile;
    return swapped;
}

EditCounts SwapArmies(TileSetter& setter, const Region* scope, int a, int b) {
    Map& map = setter.GetMap();
    EditCounts counts;
    if (a == b) return counts;
    struct Change {
        Point<int> cell;
        Element background;
        Element unit;
    };
    std::vector<Change> changes;
    EachCell(map, scope, [&](int x, int y) {
        const Element background = map.GetBackground(x, y);
        const Element unit = map.GetForeground(x, y);
        const Element b2 = SwapArmy(background, a, b);
        const Element u2 = SwapArmy(unit, a, b);
        if (b2 != background || u2 != unit) changes.push_back({{x, y}, b2, u2});
    });
    Placement keep;
    keep.keepOtherHeadquarters = true;
    const Map::BulkEdit bulk(map);
    for (const Change& change : changes) {
        const int x = change.cell.x, y = change.cell.y;
        if (change.background != map.GetBackground(x, y)) PlaceCounted(setter, x, y, change.background, keep, counts);
        if (change.unit != map.GetForeground(x, y)) PlaceCounted(setter, x, y, change.unit, keep, counts);
    }
    return counts;
}

namespace {

// What an edit did to the cells, one cell and more.
struct Done {
    const char* verb;
    const char* one;
    const char* many;
};
// clang-format off
constexpr Done kDone[] = {
    {"filled", BDS_TEXT("%d cell filled"), BDS_TEXT("%d cells filled")},
    {"replaced", BDS_TEXT("%d cell replaced"), BDS_TEXT("%d cells replaced")},
    {"changed", BDS_TEXT("%d cell changed"), BDS_TEXT("%d cells changed")},
};
// clang-format on

}  // namespace

Phrase CountsPhrase(const EditCounts& counts, const char* done) {
    const Phrase changed = Number(static_cast<long long>(counts.changed));
    Phrase text = Verbatim(changed.format + (counts.changed == 1 ? " cell " : " cells ") + done);
    for (const Done& d : kDone)
        if (std::string(d.verb) == done) text = {counts.changed == 1 ? d.one : d.many, {changed}};
    if (counts.refused == 0) return text;
    const Phrase refused = Number(static_cast<long long>(counts.refused));
    const Phrase why = RefusalPhrase(counts.firstRefusal, counts.refusedTile, counts.refusedGround, true);
    if (why.empty()) return {BDS_TEXT("%s, %d refused"), {text, refused}};
    return {BDS_TEXT("%s, %d refused: %s"), {text, refused, why}};
}

std::string CountsText(const EditCounts& counts, const char* done) { return CountsPhrase(counts, done).English(); }

std::vector<Element> ReplaceableTiles() {
    std::vector<Element> tiles;
    auto add = [&tiles](Element tile) {
        if (tile == codes::kEraser) tile = Element(codes::kNoUnit);
        if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
    };
    auto addPage = [&add](const PalettePage& page) {
        for (int row = 0; row < PalettePage::kRows; ++row)
            for (int column = 0; column < PalettePage::kColumns; ++column)
                if (page.IsInUse(column, row) && !page.IsArmySwitch(column, row)) add(page.GetElement(column, row));
    };
    addPage(PaletteContents(PaletteKind::kTerrain));
    PalettePage units = PaletteContents(PaletteKind::kUnits);
    for (int army = 0; army < codes::kNeutral; ++army) {
        units.ChangeArmy(army);
        addPage(units);
    }
    addPage(PaletteContents(PaletteKind::kExtras));
    return tiles;
}

int ReplaceableIndex(const std::vector<Element>& tiles, Element tile) {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i] == tile) return static_cast<int>(i);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (SameTile(tiles[i], tile) || tiles[i].GetTopLeft() == tile.GetTopLeft()) return static_cast<int>(i);
    return 0;
}

}  // namespace edit
