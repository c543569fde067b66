#pragma once
// The editor's single top-level window and the owner of the document: the
// map, its undo history and file name, the menus, toolbar, status bar, the
// canvas and the tile palette, and the command table.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/frame.h>

#include "analysis/Lint.h"
#include "doc/Document.h"
#include "edit/Shapes.h"
#include "io/FileWatch.h"
#include "io/KeyBindings.h"
#include "io/ViewSettings.h"
#include "layout/Layout.h"
#include "ui/ThemeLook.h"

class wxDialog;
class wxMenu;
struct CommandEntry;
class wxNotebook;
class DrawPanel;
class Page;
class OverviewWindow;
class HistoryPanel;
class ProblemsPanel;
class BalanceWindow;
class BalanceHost;
class OverviewHost;
namespace analysis {
struct Balance;
class BalanceWorker;
}  // namespace analysis

class FrameMain : public wxFrame {
public:
    FrameMain(wxWindow* parent, int id, const wxPoint& pos);
    ~FrameMain() override;

    // The theme's font and colours, held (ui/ThemeLook.h): the window's
    // client area is painted under the canvas at every frame of a drag.
    wxVisualAttributes GetDefaultAttributes() const override {
        return m_look.Get([this] { return wxFrame::GetDefaultAttributes(); });
    }

    // Window fitting and the status bar.
    bool UpdateFrameSize();
    bool UpdateStatusName();
    // The map's name and author as the status bar's first field shows them.
    static wxString StatusNameText(const Map& map);
    // The window's title: the program's, then the map's file or name.
    void ShowTitle();
    // The size of the selection being drawn or floating, in the status bar.
    void ShowSelectionSize();
    bool UpdateMouseCoordinates();
    bool UpdateMouseCoordinates(long x, long y);

    // The palette's fixed contents.
    bool FillPages();

    // The rows of the command table that have a menu item, and those that
    // have a tool.
    static std::vector<int> MenuCommands();
    static std::vector<int> ToolCommands();

    // The keys of the commands and the tools (FrameMainKeys.cpp): the
    // defaults of the command table, those in force (read from the keys
    // file when the window was made), and putting others in force (the menus
    // and the canvas follow at once; the file is not written). The tool a
    // key without modifiers chooses on the canvas.
    static io::KeyBindings DefaultKeys();
    const io::KeyBindings& GetKeys() const { return m_keys; }
    void UseKeys(const io::KeyBindings& keys);
    std::optional<edit::Tool> ToolOfKey(int keyCode) const;
    // The tools' keys in force with their names in the user's language, as the
    // About text lists them: "P pencil, L line, ...".
    std::string ToolKeysText() const;
    Phrase ToolKeysPhrase() const;
    // Says in the status bar that the keys file could not be used, if so.
    void ShowKeysProblem();
    // Every command that may have a key, as the menus and the toolbar offer
    // it now (its key in force, whether it can run).
    std::vector<CommandEntry> CommandEntries() const;
    // The Keyboard Shortcuts dialog, kept in the keys file after OK; the
    // command finder, running the command chosen; running a command as its
    // menu item or tool would (a check item toggles).
    bool DoKeyboardShortcuts();
    bool DoFindCommand();
    void RunCommand(int id);

    // Document commands and the undo history (FrameMainDocument.cpp).
    bool AddUndoPoint();
    bool CheckSave();
    bool DoNew();
    bool DoNewReset();
    bool DoOpen();
    bool DoSave();
    bool DoSaveAs();
    bool DoOpenRead(wxFileName filename);
    bool DoSaveWrite(wxFileName filename);
    // Another program's changes of the map's file (FrameMainFileWatch.cpp),
    // looked at whenever the window regains the focus: a map without
    // unsaved changes is read again (the status bar says so); with unsaved
    // changes the user is told once and may read it again, losing them.
    // True when the file had changed.
    bool CheckFileChanged();
    // The maps of File > Open Recent (FrameMainRecent.cpp), most recent
    // first, as the submenu shows them; opening entry `index`. A map that
    // no longer exists is removed from the list with a message.
    const std::vector<std::string>& GetRecentMaps() const { return m_recentMaps; }
    bool DoOpenRecent(std::size_t index);
    // The Screenshot command (FrameMainScreenshot.cpp): the save dialog,
    // then the picture at full size (divisor 1), divided in size (above 1)
    // or as the miniature icon (-1).
    bool DoScreenshot();
    bool DoScreenshotWrite(wxFileName filename, int divisor);
    // The Export command (FrameMainExport.cpp): the map written in any of
    // the four formats (with the writer's questions, and what the format
    // loses named) or as a picture, while the document keeps its file name
    // and its unsaved state. DoExportWrite writes `filename` in the type of
    // the export dialog's list entry `type`.
    bool DoExport();
    bool DoExportWrite(wxFileName filename, int type);

    // The palette page the notebook shows (terrain, unit or extra); never null.
    Page* GetSelectedPage() const;
    // The palette page of a notebook page index: 1 units, 2 extras, any
    // other the terrain page.
    Page* GetPage(int index) const;

    // The document the window shows, and its file as the toolkit's name
    // (cleared: the document has no file yet).
    doc::Document& GetDocument() { return m_document; }
    const doc::Document& GetDocument() const { return m_document; }
    wxFileName GetFileName() const;
    void SetFileName(const wxFileName& filename);

    // The child windows.
    DrawPanel* GetCanvas() const { return m_drawPanel; }
    // The overview window while it is shown, else null.
    OverviewWindow* GetOverview() const { return m_overview; }

    // Told once a close of the window is decided, just before the window
    // goes, with whether the close could not be refused; null for none.
    void SetCloseListener(std::function<void(bool forced)> listener) { m_closeListener = std::move(listener); }

    // Shows or closes the overview window.
    void ShowOverview(bool show);
    // The problem list below the palette, shown or hidden; never null.
    ProblemsPanel* GetProblems() const { return m_problems; }
    void ShowProblems(bool show);
    // Who reaches what first (FrameMainBalance.cpp): the territory over the
    // canvas and the Map Balance window, both following the edits through a
    // race on a worker thread. The window while it is shown, else null; the
    // newest finished race, null before the first.
    void ShowTerritory(bool show);
    bool GetShowTerritory() const { return m_showTerritory; }
    void ShowBalanceWindow(bool show);
    BalanceWindow* GetBalanceWindow() const { return m_balanceWindow; }
    const std::shared_ptr<const analysis::Balance>& GetBalance() const { return m_balance; }
    // Whether a race is pending or running.
    bool BalanceBusy() const;
    // Scrolls the canvas so that cell (x, y) lies as near the middle of its
    // view as the map allows.
    void ShowCell(int x, int y);
    wxNotebook* GetNotebook() const { return m_notebook; }

    // Command handlers.
    void EvMenuClick_FileNew(wxCommandEvent& event);
    void EvMenuClick_FileOpen(wxCommandEvent& event);
    void EvMenuClick_FileOpenRecent(wxCommandEvent& event);
    void EvMenuClick_FileSave(wxCommandEvent& event);
    void EvMenuClick_FileSaveAs(wxCommandEvent& event);
    void EvMenuClick_FileScreenshot(wxCommandEvent& event);
    void EvMenuClick_FileExport(wxCommandEvent& event);
    void EvMenuClick_FilePreferences(wxCommandEvent& event);
    void EvMenuClick_FileKeyboardShortcuts(wxCommandEvent& event);
    void EvMenuClick_HelpFindCommand(wxCommandEvent& event);
    void EvMenuClick_FileExit(wxCommandEvent& event);
    void EvMenuClick_MapFill(wxCommandEvent& event);
    void EvMenuClick_MapInformation(wxCommandEvent& event);
    void EvMenuClick_MapSettings(wxCommandEvent& event);
    void EvMenuClick_MapStatus(wxCommandEvent& event);
    void EvMenuClick_MapBalance(wxCommandEvent& event);
    void EvMenuClick_EditUndo(wxCommandEvent& event);
    void EvMenuClick_EditRedo(wxCommandEvent& event);
    void EvMenuClick_EditCutCopy(wxCommandEvent& event);
    void EvMenuClick_EditPaste(wxCommandEvent& event);
    void EvMenuClick_EditSelectAll(wxCommandEvent& event);
    void EvMenuClick_EditCancelSelection(wxCommandEvent& event);
    void EvMenuClick_EditFlip(wxCommandEvent& event);
    void EvMenuClick_EditRotate(wxCommandEvent& event);
    void EvMenuClick_EditDeleteUnits(wxCommandEvent& event);
    void EvMenuClick_EditDeleteAllUnits(wxCommandEvent& event);
    // Fill Selection, Replace Tiles and Swap Armies: on the cells the
    // selection holds, or (the last two) on the whole map; the outcome in
    // the status bar.
    void EvMenuClick_EditFillSelection(wxCommandEvent& event);
    void EvMenuClick_EditReplaceTiles(wxCommandEvent& event);
    void EvMenuClick_MapSwapArmies(wxCommandEvent& event);
    void EvMenuClick_HelpAbout(wxCommandEvent& event);
    // Help > Keys and Mouse: a window listing the tool keys, the commands'
    // keys in force and what the mouse does, written from the tables the
    // program reads.
    void EvMenuClick_HelpKeysMouse(wxCommandEvent& event);
    wxString KeysAndMouseText() const;
    wxDialog* GetKeysWindow() const { return m_keysWindow; }
    void EvMenuClick_ViewOverview(wxCommandEvent& event);
    void EvMenuClick_ViewProblems(wxCommandEvent& event);
    void EvMenuClick_ViewZoom(wxCommandEvent& event);
    void EvMenuClick_ViewShow(wxCommandEvent& event);
    void EvMenuClick_ViewShowTerritory(wxCommandEvent& event);
    void EvMenuClick_EditSymmetry(wxCommandEvent& event);
    void EvMenuClick_ToolMode(wxCommandEvent& event);
    void EvUpdateUI_Undo(wxUpdateUIEvent& event);
    void EvUpdateUI_Redo(wxUpdateUIEvent& event);
    void EvUpdateUI_SelectionDependent(wxUpdateUIEvent& event);
    void EvUpdateUI_Paste(wxUpdateUIEvent& event);
    void EvUpdateUI_Overview(wxUpdateUIEvent& event);
    void EvMenuClick_ViewUndoHistory(wxCommandEvent& event);
    void EvUpdateUI_UndoHistory(wxUpdateUIEvent& event);
    void EvUpdateUI_Problems(wxUpdateUIEvent& event);
    void EvUpdateUI_Symmetry(wxUpdateUIEvent& event);
    void EvUpdateUI_View(wxUpdateUIEvent& event);
    void EvUpdateUI_Territory(wxUpdateUIEvent& event);
    void EvClose(wxCloseEvent& event);
    void EvToolbarEnter(wxCommandEvent& event);

private:
    // What the canvas, the palette pages and the document ask of the main
    // window (FrameMain.cpp).
    class Links;

    // The menus and the toolbar from the command table (FrameMainCommands.cpp).
    void BuildMenus();
    void BuildToolbar();
    // The accelerators beside the menus': the second keys and the tools'
    // keys with a modifier.
    void UseKeyTable();
    // Another program's changes before a save over the map's own file at
    // `path`: false when the user keeps the file (Cancel, the default).
    bool ConfirmSaveOverChanges(const std::string& path);
    // Reads the map's file again, replacing the document; false (and
    // nothing changed) when it cannot be read.
    bool ReloadChangedFile();
    // The message that another editor has the map open too.
    void ShowAlsoOpenElsewhere();
    // The status bar with its two fields; the canvas and the palette
    // notebook with its pages; their links to the window and the document.
    void BuildStatusBar();
    void BuildContent();
    void ConnectContent();
    // What the fitting of the window takes from the screen and the children.
    layout::FrameFitInput FitInput() const;
    // After a new or opened map: its name in the status bar, the window
    // fitted to it, no selection, the pencil, a full repaint.
    void ShowNewDocument();
    // Hands the document what it takes from the preferences in force.
    void UsePreferences();
    // Names the step a command took, if it took one since `before`
    // (doc::Document::StepsAdded).
    void NameStep(unsigned long long before, const Phrase& name);
    // Undo or redo one step of the history and show the restored map.
    bool ShowHistoryStep(bool (doc::Document::*step)());
    bool ShowHistoryStep(const std::function<bool()>& step);
    // Puts a map opened or saved first in the list of recent maps, and
    // shows the list (as the list file holds it) in the submenu.
    void RememberRecentMap(const wxFileName& filename);
    void ShowRecentMaps(const std::vector<std::string>& paths);
    // Shows the mode of symmetric drawing: its mark in the status bar and
    // the axes on the canvas.
    void ShowSymmetry();
    // Restores the canvas's view start after the whole map was replaced.
    void RestoreView(const wxPoint& viewStart);
    // Moves the overview where it hides neither the canvas nor the palette;
    // unless `always`, only when it hides one of them or leaves the screen.
    // The panels below the palette: shown or hidden, and laid out in the
    // column below it (layout::StackPanels).
    void ShowHistory(bool show);
    void PanelsChanged();
    int PanelCount() const;
    void LayoutPanels();
    // The view settings kept for the next start: written when one changed,
    // and with the window's place when it closes; that place given back at
    // start.
    void SaveViewSettings();
    void RememberWindowPlace();

public:
    void RestoreWindowPlace();
    // The undo history's panel while it is shown, else null.
    HistoryPanel* GetHistoryPanel() const { return m_historyPanel; }

private:
    // The name of the tile at cell (x, y) and, where the chosen tile is
    // refused there, why; in a status field of its own while the pointer
    // is over the map.
    void ShowPointerTile(long x, long y);
    // The same for the cell last shown, after the map, the tool or the
    // chosen tile changed under a pointer that did not move.
    void RefreshPointerTile();
    // The canvas's zoom, grid or unit layer changed: the status bar shows
    // it and the settings file keeps it (written only when a value differs
    // from what it was last given).
    void ViewOptionsChanged();
    // Rebuilds the status fields after the first two: the symmetry mode,
    // the view and the pointer's tile, each only while it has something to
    // say. A rebuild drops the pointer's tile until the pointer moves again.
    void ShowStatusFields();
    // The problem list follows the edits while it shows.
    void ProblemsMayHaveChanged();
    // The optional checks of the problem list: the legacy format of the
    // map's file, the symmetry mode in force.
    analysis::LintOptions ProblemsOptions() const;
    // The map changed: a race on its newest state once the present event is
    // handled, while the territory or the balance window shows.
    void BalanceMapChanged();
    // The whole map was replaced: a race of a map of another size no longer
    // fits it and is dropped until the new one is done.
    void BalanceMapReplaced();
    // A race finished: the territory, the window and the pointer's steps
    // show it.
    void BalanceReady();
    // The balance window beside this one, on the screen (FrameMainBalance.cpp).
    void PlaceBalanceWindow();
    void KeepBalanceWindowOnScreen();
    // What the balance window asks of this window (the links).
    BalanceHost* GetBalanceHost();
    // What the overview asks of this window (the links).
    OverviewHost* GetOverviewHost();
    // Lays the canvas and the palette out in the client area as it is now
    // (layout::StretchContent).
    void LayoutContent();

    // The keys in force, and how the keys file was read.
    io::KeyBindings m_keys;
    io::KeyBindings::Loaded m_keysLoaded = io::KeyBindings::Loaded::kDefaults;
    // The view settings as the settings file last got them.
    io::ViewSettings m_viewSettings;
    // The content as the fitting last placed it.
    layout::FittedContent m_fitted;
    // The status fields after the first two (ShowStatusFields).
    wxString m_viewMark;
    wxString m_tileText;
    wxString m_selectionMark;  // "10 x 8" while there is a selection
    long m_pointerTileX = -1;  // the cell m_tileText describes, or -1
    long m_pointerTileY = -1;
    // While the canvas handles a mouse event, which shows the pointer's
    // cell as it leaves it, the pointer's tile is not refreshed in between.
    bool m_pointerTextsHeld = false;
    // The pointer's tile and steps as last composed, and their texts in the
    // user's language: looked up again only when the words change.
    Phrase m_tilePhrase;
    Phrase m_stepsPhrase;
    wxString m_tilePhraseText;
    wxString m_stepsPhraseText;
    // The pointer's cell as the status bar last named it, and the text,
    // written once for each cell however often the pointer moves in it.
    long m_cellTextX = -1;
    long m_cellTextY = -1;
    wxString m_cellText;
    // The steps of each army to the pointer's cell while the territory
    // shows (in a field of its own after the tile's), or empty.
    wxString m_stepsText;

    // Who reaches what first (FrameMainBalance.cpp).
    bool m_showTerritory = false;
    bool m_balanceQueued = false;
    std::shared_ptr<const analysis::Balance> m_balance;
    std::unique_ptr<analysis::BalanceWorker> m_balanceWorker;
    BalanceWindow* m_balanceWindow = nullptr;
    wxPoint m_balancePlacedAt;  // where PlaceBalanceWindow last put it

    doc::Document m_document;
    // The map's file as last read or written, and its lock.
    io::MapFileWatch m_fileWatch;
    bool m_checkingFile = false;
    std::unique_ptr<Links> m_links;
    DrawPanel* m_drawPanel = nullptr;
    wxNotebook* m_notebook = nullptr;
    Page* m_pageTerrain = nullptr;
    Page* m_pageUnit = nullptr;
    Page* m_pageExtra = nullptr;
    OverviewWindow* m_overview = nullptr;
    HistoryPanel* m_historyPanel = nullptr;
    wxDialog* m_keysWindow = nullptr;  // Help > Keys and Mouse while it is open
    bool m_toldForgotten = false;      // the status bar said once that the limit forgot a step
    ProblemsPanel* m_problems = nullptr;
    // The checks the problem list last ran with: a change of the file's
    // format or of the symmetry mode checks the map again.
    analysis::LintOptions m_problemsOptions;
    wxMenu* m_recentMenu = nullptr;
    std::vector<std::string> m_recentMaps;
    std::function<void(bool)> m_closeListener;
    ThemeLook m_look;

    wxDECLARE_EVENT_TABLE();
};
