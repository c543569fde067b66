#pragma once
// The document being edited: the map, its undo history, the name of its file
// and whether it is saved. Every change of the map goes through one of the
// commands below; each command tells the listeners which cells changed (or
// that the whole map was replaced), so that a view only has to turn cells
// into its own coordinates and repaint them. Nothing here knows windows,
// pixels or events.
//
// Undo points. A command that is one step for the user records its own undo
// point (Fill, DeleteAllUnits, TakeOver). A tool that builds one step out of
// many placements (a pencil stroke, a shape, the paint bucket, stamping a
// selection) calls AddUndoPoint once and then PlaceTile / PlaceTiles.
//
// Symmetric drawing. In a symmetric mode (edit/Symmetry.h) every placement
// of PlaceTile and PlaceTiles, and every stamp and erase of the floating
// selection, is made again at the mirror images with the armies exchanged,
// within the same undo point. The placements between two undo points form
// one action: what the action drew stays where an image of it falls, and the
// first image to reach a cell keeps it. Fill, DeleteAllUnits, CopyArea,
// Stamp and EraseArea work as they do without a mode (the first two are
// symmetric by themselves).
//
// The floating selection (edit/Selection.h) belongs to the document: a
// lifted or pasted piece of the map floating over it, which its commands
// move, turn, stamp and erase; its stamps and erases record their own undo
// points. New, open, undo and redo end it without placing it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "edit/Point.h"
#include "edit/RegionEdits.h"
#include "edit/Selection.h"
#include "edit/SetElement.h"
#include "edit/Symmetry.h"
#include "edit/UndoHistory.h"
#include "model/Element.h"
#include "model/Map.h"

namespace doc {

// Told about every change of a document. All callbacks come after the change.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // Cells whose picture may have changed, in map cells; rectangles may
    // reach outside the map (those parts show nothing).
    virtual void CellsChanged(const std::vector<Rect>& cells) { (void)cells; }
    // The whole map was put in place of the old one (new, open, undo, redo,
    // an edited copy taken over): its size, tileset and texts may differ.
    virtual void MapReplaced() {}
    // The undo or the redo list changed.
    virtual void HistoryChanged() {}
};

// The terrains of the whole-map fill, in the order of codes::kFillTerrains.
enum class FillTerrain { Sea, Plains, Woods, Mountains, Roads };

// The native tile a fill of that terrain puts on every cell.
Element FillTile(FillTerrain terrain);

class Document {
public:
    // How a run of placements reports the cells it changed.
    enum class Report {
        EachPlacement,  // every rectangle each placement reported, in order
        Bounds,         // only their bounding rectangle (a fill of a whole sea)
    };

    // A document holding `map`, with empty lists and no file name. The undo
    // limit is asked for whenever an undo point is recorded, so a changed
    // preference takes effect at once.
    Document(Map map, std::function<int()> undoLimit);

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Listeners are not owned; a listener removes itself before it dies.
    void AddListener(DocumentListener* listener);
    void RemoveListener(DocumentListener* listener);

    const Map& GetMap() const { return m_map; }
    const UndoHistory& GetHistory() const { return m_history; }
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }

    // The file the document was opened from or last saved to, as a path in
    // the file system's encoding; empty for a new document.
    const std::string& GetFileName() const { return m_fileName; }
    bool HasFileName() const { return !m_fileName.empty(); }
    // Names the document's file without touching anything else (empty: none).
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }

    // Whether the map has changes that are not saved.
    bool IsModified() const { return m_map.IsDirty(); }
    // Sets that state directly, for callers that know better than the
    // history (a recovered session, the tests' clean-up).
    void SetModified(bool modified) { m_map.SetDirty(modified); }

    // --- Symmetric drawing ----------------------------------------------------

    // The mode placements follow; None at first. Kept by new, open, undo and
    // redo: it belongs to the editing, not to the map.
    edit::Symmetry GetSymmetry() const { return m_symmetry; }
    void SetSymmetry(edit::Symmetry mode);

    // --- The undo history ---------------------------------------------------

    // Records the current map before a change; empties the redo list. The
    // step carries what it does ("Line", "Paint Bucket"), or "Edit".
    void AddUndoPoint(Phrase name = BDS_TEXT("Edit"));
    // Renames the newest step (a stroke counts its cells as it goes, a
    // command names what it did once it is done).
    void NameLastStep(Phrase name) { m_history.NameLastStep(std::move(name)); }
    // How many steps were ever recorded: whether a command took one.
    unsigned long long StepsAdded() const { return m_history.StepsAdded(); }
    // Whether the limit forgot the oldest step since the last call.
    bool TakeForgotten() { return std::exchange(m_forgotten, false); }
    // Undoes or redoes until `undoSteps` steps stand on the undo list (the
    // rest stay redoable); false when that is where it stands.
    bool GoToStep(std::size_t undoSteps);
    // One step back or forward; false, with nothing changed, when the list is
    // empty. The restored map brings its own modified flag.
    bool Undo();
    bool Redo();
    // Takes back an action stopped half-way (a long fill the user
    // cancelled): the map as its undo point recorded it, and the undo point
    // gone, as if the action had never begun. False without an undo point.
    bool AbandonStep();

    // --- Edits of the current map (no undo point of their own) --------------

    // One placement with every neighbour rule (edit/SetElement.h), and in a
    // symmetric mode its images. True when the cell's background or unit
    // was stored.
    bool PlaceTile(int x, int y, Element tile, edit::Placement how = {});

    // A placement for every cell of `cells` in their order (an
    // edit::Region or a set of cells), and in a symmetric mode the images
    // of those that fall on no cell of `cells`; reported as `report` says.
    template <class Cells>
    void PlaceTiles(const Cells& cells, Element tile, edit::Placement how, Report report) {
        edit::TileSetter setter(m_map, report == Report::Bounds ? edit::TileSetter::Collect::BoundsOnly
                                                                : edit::TileSetter::Collect::Rectangles);
        edit::PlaceEachWithImages(setter, m_symmetry, cells, tile, how);
        Notify(setter);
    }

    // The cells of `area` as a map of the area's size: background, drawn
    // background and units as they are; not modified. Cells outside the map
    // read as open sea.
    Map CopyArea(const Rect& area) const;
    // Places every cell of `piece` with its top-left at (x, y): its
    // background, then its unit, each placed with every rule.
    void Stamp(const Map& piece, int x, int y);
    // Clears `area`: on every cell `terrain` is placed, then the unit removed.
    void EraseArea(const Rect& area, Element terrain);

    // --- The floating selection ---------------------------------------------

    const edit::FloatingSelection& GetSelection() const { return m_selection; }
    // Runs one command on the floating selection (a callable taking
    // edit::FloatingSelection&), then tells the listeners which cells it
    // changed and where the selection was and is. Returns the command's result.
    template <class Command>
    bool ChangeSelection(Command&& command) {
        const bool result = command(m_selection);
        NotifyCells(m_selection.TakeChanged());
        return result;
    }
    // The terrain an erase of the selection leaves: the preferred terrain
    // of new maps, which the editor gives at start and after each change of
    // its preferences (built-in sea until then).
    void SetEraseTerrain(Element terrain) { m_selection.SetEraseTerrain(terrain); }

    // --- Whole-map commands (each records one undo point) -------------------

    // Every cell whose placement rules allow it takes `tile` as background;
    // units stay. The map is modified even where nothing could change.
    void Fill(Element tile);
    // Every unit removed; the map is modified even if it had none.
    void DeleteAllUnits();
    // Puts an edited copy of the map (from a dialog) in place of the current
    // one, after an undo point.
    void TakeOver(Map edited, Phrase name = BDS_TEXT("Edit"));

    // --- Commands on the selection, or on the whole map without one ---------
    // Each records one undo point named after it. A selection that floats
    // away from where it was lifted is stamped first; afterwards the
    // selection holds the same cells, lifted again with what they hold now.

    // Fills every cell the selection holds with `tile` through the tile
    // setter, and in a symmetric mode their images. Counts the cells that
    // hold the tile afterwards and those the rules refused. Nothing (no undo
    // point) without a selection.
    edit::EditCounts FillSelection(Element tile, edit::Placement how = {});
    // The cells a replace would change now.
    std::size_t CountReplace(const edit::ReplaceRule& rule) const;
    // Replaces tiles (edit/RegionEdits.h); not mirrored: it is a command on a
    // whole area.
    edit::EditCounts ReplaceTiles(const edit::ReplaceRule& rule);
    // Exchanges two armies' buildings and units; not mirrored.
    edit::EditCounts SwapArmies(int a, int b);

    // --- Whole documents ----------------------------------------------------

    // A new document: empty lists, no file name, `map` as given.
    void Reset(Map map);
    // A document read from `fileName`: empty lists, that file name, the map
    // not modified.
    void Open(Map map, std::string fileName);
    // The map was written completely to `fileName`: it becomes the file name,
    // the map is not modified, and every snapshot in both lists counts as
    // modified (undoing past a save makes the document unsaved again).
    void MarkSaved(std::string fileName);
    // Puts `map` in place as it is, modified flag included, leaving the lists
    // and the file name alone.
    void Replace(Map map);

private:
    void Notify(edit::TileSetter& setter);
    void NotifyCells(const std::vector<Rect>& cells);
    void NotifyReplaced();
    void NotifyHistory();
    // The cells the selection holds after stamping one that floats away
    // from its source; false without a selection.
    bool SelectionScope(edit::Region& cells);
    // Lifts `cells` again as the selection.
    void Reselect(const edit::Region& cells);
    // Ends the selection without placing or erasing it (the map it floated
    // over is being replaced).
    void DropSelection();

    Map m_map;
    UndoHistory m_history;
    std::string m_fileName;
    std::function<int()> m_undoLimit;
    std::vector<DocumentListener*> m_listeners;
    edit::FloatingSelection m_selection;  // works on m_map
    edit::Symmetry m_symmetry = edit::Symmetry::None;
    edit::MirroredAction m_action;  // the placements since the last undo point
    bool m_forgotten = false;       // the limit forgot a step (TakeForgotten)
};

}  // namespace doc
