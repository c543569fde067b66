#pragma once
// The editor's single top-level window and the owner of the document: the
// map, its undo history and file name, the menus, toolbar, status bar, the
// canvas and the tile palette, and the command table.

#include <wx/filename.h>
#include <wx/frame.h>

#include "edit/UndoHistory.h"
#include "model/Map.h"

class wxMenuBar;
class wxMenu;
class wxMenuItem;
class wxToolBar;
class wxToolBarToolBase;
class wxStatusBar;
class wxPanel;
class wxNotebook;
class DrawPanel;
class Page;

class FrameMain : public wxFrame {
public:
    FrameMain(wxWindow* parent, int id, const wxPoint& pos);

    // Window fitting and the status bar.
    bool UpdateFrameSize();
    bool UpdateStatusName();
    bool UpdateMouseCoordinates();
    bool UpdateMouseCoordinates(long x, long y);

    // The palette's fixed contents.
    bool FillPages();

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
    // The Screenshot command (FrameMainScreenshot.cpp): the save dialog,
    // then the picture at full size (divisor 1), divided in size (above 1)
    // or as the miniature icon (-1).
    bool DoScreenshot();
    bool DoScreenshotWrite(wxFileName filename, int divisor);

    // The palette page the notebook shows (terrain, unit or extra); never null.
    Page* GetSelectedPage() const;
    // The palette page of a notebook page index: 1 units, 2 extras, any
    // other the terrain page.
    Page* GetPage(int index) const;

    // The document. The canvas and the palette work on these directly.
    Map m_map;
    UndoHistory m_history;  // the undo list (oldest first) and the redo list
    wxFileName m_filename;

    // Menus and their items.
    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_menuFile = nullptr;
    wxMenuItem* m_menuFileNew = nullptr;
    wxMenuItem* m_menuFileOpen = nullptr;
    wxMenuItem* m_menuFileSave = nullptr;
    wxMenuItem* m_menuFileSaveAs = nullptr;
    wxMenuItem* m_menuFileScreenshot = nullptr;
    wxMenuItem* m_menuFilePreferences = nullptr;
    wxMenuItem* m_menuFileExit = nullptr;
    wxMenu* m_menuMap = nullptr;
    wxMenuItem* m_menuMapInformation = nullptr;
    wxMenuItem* m_menuMapSettings = nullptr;
    wxMenuItem* m_menuMapStatus = nullptr;
    wxMenuItem* m_menuMapFill = nullptr;
    wxMenu* m_menuFill = nullptr;
    wxMenuItem* m_menuFillSea = nullptr;
    wxMenuItem* m_menuFillPlains = nullptr;
    wxMenuItem* m_menuFillWoods = nullptr;
    wxMenuItem* m_menuFillMountains = nullptr;
    wxMenuItem* m_menuFillRoads = nullptr;
    wxMenu* m_menuEdit = nullptr;
    wxMenuItem* m_menuEditUndo = nullptr;
    wxMenuItem* m_menuEditRedo = nullptr;
    wxMenuItem* m_menuEditCut = nullptr;
    wxMenuItem* m_menuEditCopy = nullptr;
    wxMenuItem* m_menuEditPaste = nullptr;
    wxMenuItem* m_menuEditPasteTerrain = nullptr;
    wxMenuItem* m_menuEditPasteUnits = nullptr;
    wxMenuItem* m_menuEditSelectAll = nullptr;
    wxMenuItem* m_menuEditCancelSelection = nullptr;
    wxMenuItem* m_menuEditRemoveSelection = nullptr;
    wxMenuItem* m_menuEditFlipHorizontal = nullptr;
    wxMenuItem* m_menuEditFlipVertical = nullptr;
    wxMenuItem* m_menuEditRotateClockwise = nullptr;
    wxMenuItem* m_menuEditRotateCounterClockwise = nullptr;
    wxMenuItem* m_menuEditDeleteUnits = nullptr;
    wxMenuItem* m_menuEditDeleteAllUnits = nullptr;
    wxMenu* m_menuHelp = nullptr;
    wxMenuItem* m_menuHelpAbout = nullptr;

    // The toolbar and its tools.
    wxToolBar* m_toolbar = nullptr;
    wxToolBarToolBase* m_toolNew = nullptr;
    wxToolBarToolBase* m_toolOpen = nullptr;
    wxToolBarToolBase* m_toolSave = nullptr;
    wxToolBarToolBase* m_toolCut = nullptr;
    wxToolBarToolBase* m_toolCopy = nullptr;
    wxToolBarToolBase* m_toolPaste = nullptr;
    wxToolBarToolBase* m_toolUndo = nullptr;
    wxToolBarToolBase* m_toolRedo = nullptr;
    wxToolBarToolBase* m_toolPencil = nullptr;
    wxToolBarToolBase* m_toolLine = nullptr;
    wxToolBarToolBase* m_toolSquare = nullptr;
    wxToolBarToolBase* m_toolFilledSquare = nullptr;
    wxToolBarToolBase* m_toolBucket = nullptr;
    wxToolBarToolBase* m_toolSelection = nullptr;

    wxStatusBar* m_statusBar = nullptr;
    wxPanel* m_panel = nullptr;
    DrawPanel* m_drawPanel = nullptr;
    wxNotebook* m_notebook = nullptr;
    Page* m_pageTerrain = nullptr;
    Page* m_pageUnit = nullptr;
    Page* m_pageExtra = nullptr;

    // Command handlers.
    void EvMenuClick_FileNew(wxCommandEvent& event);
    void EvMenuClick_FileOpen(wxCommandEvent& event);
    void EvMenuClick_FileSave(wxCommandEvent& event);
    void EvMenuClick_FileSaveAs(wxCommandEvent& event);
    void EvMenuClick_FileScreenshot(wxCommandEvent& event);
    void EvMenuClick_FilePreferences(wxCommandEvent& event);
    void EvMenuClick_FileExit(wxCommandEvent& event);
    void EvMenuClick_MapFill(wxCommandEvent& event);
    void EvMenuClick_MapInformation(wxCommandEvent& event);
    void EvMenuClick_MapSettings(wxCommandEvent& event);
    void EvMenuClick_MapStatus(wxCommandEvent& event);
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
    void EvMenuClick_HelpAbout(wxCommandEvent& event);
    void EvMenuClick_ToolMode(wxCommandEvent& event);
    void EvUpdateUI_Undo(wxUpdateUIEvent& event);
    void EvUpdateUI_Redo(wxUpdateUIEvent& event);
    void EvUpdateUI_SelectionDependent(wxUpdateUIEvent& event);
    void EvUpdateUI_Paste(wxUpdateUIEvent& event);
    void EvClose(wxCloseEvent& event);
    void EvToolbarEnter(wxCommandEvent& event);

private:
    // After a new or opened map: its name in the status bar, the window
    // fitted to it, no selection, the pencil, a full repaint.
    void ShowNewDocument();
    // Undo or redo one step of the history and show the restored map.
    bool ShowHistoryStep(bool (UndoHistory::*step)(Map&));
    // Restores the canvas's view start after the whole map was replaced.
    void RestoreView(const wxPoint& viewStart);

    wxDECLARE_EVENT_TABLE();
};
