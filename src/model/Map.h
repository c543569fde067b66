#pragma once
// The map document: background, drawn background and foreground grids, the
// texts and tileset, and the modified flag. A Map is a value.

#include <string>

#include "model/Element.h"
#include "model/Grid.h"
#include "model/MapDefaults.h"

class Map {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 10000;

    // A new map: name "[untitled]", the defaults' author, tileset and
    // terrain, no units, not modified. A width or height outside 1..10000 is
    // replaced by the defaults' one (and by 30 x 20 if that is invalid too).
    Map(int width, int height, const MapDefaults& defaults);
    // The same with the editor's preferred defaults as they are now.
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
    Element GetBackground(int x, int y) const {
        return Contains(x, y) ? m_background.At(x, y) : Element(codes::kSea);
    }
    Element GetBackgroundDraw(int x, int y) const {
        return Contains(x, y) ? m_backgroundDraw.At(x, y) : Element(codes::kSea);
    }
    Element GetForeground(int x, int y) const {
        return Contains(x, y) ? m_foreground.At(x, y) : Element(codes::kNoUnit);
    }

    bool SetBackground(int x, int y, Element code, bool enforce);
    bool SetForeground(int x, int y, Element code);
    bool SetBackgroundDraw(int x, int y, Element code);

    const Grid& GetBackground() const { return m_background; }
    const Grid& GetBackgroundDraw() const { return m_backgroundDraw; }
    const Grid& GetForeground() const { return m_foreground; }
    bool SetBackground(const Grid& grid);
    bool SetBackgroundDraw(const Grid& grid);
    bool SetForeground(const Grid& grid);

    bool Fill(Element code);
    // Resizing; the cells added get `terrain` and no unit. The forms without
    // a terrain use the preferred default terrain as it is now.
    bool SetWidth(int width, Element terrain);
    bool SetHeight(int height, Element terrain);
    bool SetSize(int width, int height, Element terrain);
    bool SetWidth(int width);
    bool SetHeight(int height);
    bool SetSize(int width, int height);

    // Placement rules: whether `code` may stand at (x, y).
    bool AllowPlacement(int x, int y, Element code, bool recheck) const;

    // Drawn variants.
    bool UpdateDrawElement(int x, int y);
    bool UpdateDraw(int x, int y, int w, int h);
    bool UpdateDraw();
    bool IsPipeForDrawing(int x, int y) const;

    // Legacy map type checks: 1 compatible, 0 too small, 2 larger than 30 x 20.
    int IsCompatibleSize(int maptype) const;
    // 1 if every cell is compatible with the map type, 2 otherwise.
    int IsCompatibleElements(int maptype) const;

private:
    template <bool kInterior>
    int DeriveCode(int x, int y);
    int DeriveMouth(int x, int y);
    bool AllowUnit(int x, int y, Element unit) const;
    bool AllowExtra(int x, int y, Element extra) const;
    bool AllowShoal(int x, int y) const;
    bool AllowSeam(int x, int y) const;
    bool AllowBridge(int x, int y) const;
    bool AllowRiver(int x, int y) const;
    unsigned char FlagsAt(int x, int y) const;

    bool m_modified = false;
    Grid m_background;
    Grid m_backgroundDraw;
    Grid m_foreground;
    std::string m_name;
    std::string m_author;
    std::string m_description;
    int m_tileset = 0;
    int m_width = 0;
    int m_height = 0;
};
