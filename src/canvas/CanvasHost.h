#pragma once
// What the canvas needs from the window around it. The main window provides
// it; the canvas knows nothing else of the main window, the palette or the
// toolbar.

#include <optional>

#include "doc/Document.h"
#include "edit/Shapes.h"
#include "model/Element.h"

class CanvasHost {
public:
    // The document the canvas shows and edits.
    virtual doc::Document& GetDocument() = 0;
    // The tile the palette offers for drawing.
    virtual Element GetCurrentTile() const = 0;
    // Makes `tile` current on palette page `page` (edit/Picking.h), and shows
    // that page when `showPage` is set.
    virtual void ChooseTile(int page, Element tile, bool showPage) = 0;
    // Says which tile became current where the palette may not show it.
    virtual void AnnounceCurrentTile(Element tile) { (void)tile; }
    // Shows the next palette page, wrapping to the first.
    virtual void ShowNextPalettePage() = 0;
    // The map cell under the pointer (zero-based), or none.
    virtual void ShowPointerCell(long x, long y) = 0;
    virtual void ClearPointerCell() = 0;
    // A mouse event is being handled: the texts about the pointer wait for
    // the ShowPointerCell or ClearPointerCell that ends it.
    virtual void HoldPointerTexts() {}
    // The canvas's tool changed; the window shows it (the pressed tool).
    virtual void ToolChanged(edit::Tool tool) = 0;
    // The tool a key pressed without modifiers chooses (the toolkit's key
    // code), or none.
    virtual std::optional<edit::Tool> ToolOfKey(int keyCode) const = 0;
    // The part of the map the canvas shows moved or changed size.
    virtual void ViewChanged() {}
    // The canvas's zoom, grid or unit layer changed.
    virtual void ViewOptionsChanged() {}

protected:
    ~CanvasHost() = default;
};
