// The document commands of the main window: the unsaved-changes question,
// new, open, save and save as with their file dialogs, closing, the undo
// history, the whole-map commands, the messages of the reader and the writer,
// and opening a map named on the command line. Real files in a temporary
// directory; every message box and file dialog is answered by the modal
// dialog test hook.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "TempDir.h"
#include "app/AppMain.h"
#include "canvas/DrawPanel.h"
#include "io/MapFile.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/ProgramInfo.h"

// Readable failure messages for the toolkit's strings and file names.
void PrintTo(const wxString& text, std::ostream* out) { *out << '"' << text.utf8_str() << '"'; }
void PrintTo(const wxFileName& name, std::ostream* out) { *out << '"' << name.GetFullPath().utf8_str() << '"'; }

// Runs `code` and fails if it shows any dialog.
#define EXPECT_NO_DIALOG(code)         \
    {                                  \
        DialogHook hook;               \
        code;                          \
        hook.CheckUnmetExpectations(); \
    }

namespace {

const char kSaveQuestion[] = "The map has been modified. Would you like to save the changes?";
const char kCannotOpen[] = "Failed to open the selected file.";
const char kWriteFailed[] = "An error ocurred while writing to the file.";
const char kTilesQuestion[] =
    "Some tiles aren't compatible with the selected map type. Terrains will be transformed into plains or "
    "pipes accordingly and incompatible units will be deleted in the saved file.";
const char kTooSmall[] = "The map dimensions are incompatible with old map formats.";
const char kCropQuestion[] =
    "The map dimensions are larger than 30x20. The saved map will be cropped to fit the required dimensions.";

const char kOpenTypes[] =
    "All Supported Map Files|*.bdm;*.bd2;*.bdd;*.bds|Brigadon Maps (*.bdm)|*.bdm|Brigadon 2 Maps (*.bd2)|*.bd2|"
    "Brigadon DS v1 Maps (*.bdd)|*.bdd|Brigadon Series Maps (*.bds)|*.bds";
const char kSaveTypes[] =
    "Brigadon Series Maps (*.bds)|*.bds|Brigadon Maps (*.bdm)|*.bdm|Brigadon 2 Maps (*.bd2)|*.bd2|"
    "Brigadon DS Maps (*.bdd)|*.bdd";

// The three kinds of message box: the unsaved-changes question (Yes, No,
// Cancel, question icon), a question of the writer (OK and Cancel,
// information icon) and an error (OK, error icon).
enum class Kind { kUnsavedChanges, kQuestion, kError, kReplaceQuestion };

class Box : public wxExpectModalBase<wxMessageDialog, Box> {
public:
    Box(Kind kind, const wxString& text, int answer) : m_kind(kind), m_text(text), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(m_text, dialog->GetMessage());
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        const long style = dialog->GetMessageDialogStyle();
        const long buttons = style & (wxOK | wxCANCEL | wxYES_NO);
        const long icon = style & wxICON_MASK;
        switch (m_kind) {
            case Kind::kUnsavedChanges:
                EXPECT_EQ(wxYES_NO | wxCANCEL, buttons) << m_text;
                EXPECT_EQ(wxICON_QUESTION, icon) << m_text;
                break;
            case Kind::kQuestion:
                EXPECT_EQ(wxOK | wxCANCEL, buttons) << m_text;
                EXPECT_EQ(wxICON_INFORMATION, icon) << m_text;
                break;
            case Kind::kError:
                EXPECT_EQ(wxOK, buttons) << m_text;
                EXPECT_EQ(wxICON_ERROR, icon) << m_text;
                break;
            case Kind::kReplaceQuestion:
                EXPECT_EQ(wxYES_NO, buttons) << m_text;
                EXPECT_EQ(wxICON_WARNING, icon) << m_text;
                EXPECT_TRUE(style & wxNO_DEFAULT) << "replacing is not the default";
                break;
        }
        if (m_second) {
            EXPECT_EQ(*m_second, dialog->GetExtendedMessage()) << m_text;
        }
        return m_answer;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + m_text + "\""; }

public:
    // The box's second line, when the test names it.
    std::optional<wxString> m_second;

private:
    Kind m_kind;
    wxString m_text;
    int m_answer;
};

Box SaveQuestion(int answer) { return Box(Kind::kUnsavedChanges, kSaveQuestion, answer); }
Box Question(const char* text, int answer) { return Box(Kind::kQuestion, text, answer); }
Box Error(const wxString& text) { return Box(Kind::kError, text, wxID_OK); }
Box Error(const wxString& text, const std::string& second) {
    Box box(Kind::kError, text, wxID_OK);
    box.m_second = wxString::FromUTF8(second);
    return box;
}

// The main window of the running test: the file dialogs' parent.
wxWindow* s_mainWindow = nullptr;

// The open or save file dialog: checks its message, type list, flags and
// initial name, then chooses `path` (with the type `filter` when not -1) or
// cancels when `path` is empty.
class FileBox : public wxExpectModalBase<wxFileDialog, FileBox> {
public:
    FileBox(bool save, const wxString& initialName, const wxString& path, int filter = -1)
        : m_save(save), m_initialName(initialName), m_path(path), m_filter(filter) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ(m_save ? "Save Map..." : "Open Map...", dialog->GetMessage());
        EXPECT_EQ(m_save ? kSaveTypes : kOpenTypes, dialog->GetWildcard());
        const long flags =
            dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST);
        EXPECT_EQ(m_save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST), flags);
        EXPECT_EQ(s_mainWindow, dialog->GetParent());
        // The toolkit's own record of what the dialog was created with; the
        // native chooser reports names only once it has shown itself.
        EXPECT_EQ(m_initialName, dialog->wxFileDialogBase::GetFilename());
        EXPECT_EQ("", dialog->wxFileDialogBase::GetDirectory());
        if (m_path.empty()) return wxID_CANCEL;
        if (m_filter >= 0) dialog->SetFilterIndex(m_filter);
        return ChoosePath(dialog, m_path);
    }
    wxString GetDefaultDescription() const override { return m_save ? "save dialog" : "open dialog"; }

private:
    bool m_save;
    wxString m_initialName;
    wxString m_path;
    int m_filter;
};

std::string HeaderOf(const std::string& path) { return ReadText(path).substr(0, 9); }

// A tile that the first legacy format cannot hold.
Element IncompatibleTile() {
    for (int code = 0; code < 1300; ++code)
        if (!Element(code).IsCompatible(kMapTypeBD1)) return Element(code);
    return Element(codes::kPlains);
}

class Documents : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ::chmod(dir.c_str(), 0755);
        s_mainWindow = frame;
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    // Sends a menu command to the main window as the menu bar would.
    // A change made the way the canvas makes one: an undo point, then the edit.
    void Change(const std::string& name) {
        frame->AddUndoPoint();
        EditMap(frame, [&](Map& m) { m.SetName(name); });
        frame->GetDocument().SetModified(true);
    }

    // A saved map in `name`, opened in the window.
    void OpenSaved(const std::string& name, const Map& map) {
        ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(map, Path(name)));
        ASSERT_TRUE(frame->DoOpenRead(wxFileName(Path(name))));
    }

    bool ToolEnabled(int id) { return frame->GetToolBar()->GetToolEnabled(id); }

    TempDir m_temp{"bdsdoc"};
    std::string dir = m_temp.Str();
};

// ---------------------------------------------------------------------------
// The unsaved-changes question in front of New, Open and Exit.

enum class Verb { kNew, kOpen, kExit };

struct QuestionCase {
    Verb command;
    const char* label;
};

const QuestionCase kQuestionCases[] = {{Verb::kNew, "New"}, {Verb::kOpen, "Open"}, {Verb::kExit, "Exit"}};

TEST_F(Documents, UnmodifiedMapGoesAheadWithoutAQuestion) {
    OpenSaved("other.bds", Map(12, 9));
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->CheckSave()));
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->DoNew()));
    EXPECT_EQ("[untitled]", frame->GetDocument().GetMap().GetName());

    // Open shows only its file dialog.
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoOpen()), FileBox(false, "", Path("other.bds")));
    EXPECT_EQ(12, frame->GetDocument().GetMap().GetWidth());

    EXPECT_NO_DIALOG(Command(wxID_EXIT));
    EXPECT_TRUE(wxPendingDelete.Member(frame)) << "Exit closes an unchanged map at once";
    Pump();
    frame = nullptr;
}

TEST_F(Documents, CancelKeepsTheMapTheListsAndTheWindow) {
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Map(12, 9), Path("other.bds")));
    for (const QuestionCase& c : kQuestionCases) {
        SCOPED_TRACE(c.label);
        frame->DoNewReset();
        frame->SetFileName(wxFileName(Path("kept.bds")));
        Change("one");
        Change("kept");
        frame->GetDocument().Undo();
        frame->GetDocument().SetModified(true);
        switch (c.command) {
            case Verb::kNew: wxTEST_DIALOG(EXPECT_FALSE(frame->DoNew()), SaveQuestion(wxID_CANCEL)); break;
            case Verb::kOpen: wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpen()), SaveQuestion(wxID_CANCEL)); break;
            case Verb::kExit: wxTEST_DIALOG(Command(wxID_EXIT), SaveQuestion(wxID_CANCEL)); break;
        }
        EXPECT_EQ("one", frame->GetDocument().GetMap().GetName());
        EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
        EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
        EXPECT_EQ(1u, frame->GetDocument().GetHistory().RedoCount());
        EXPECT_EQ(wxFileName(Path("kept.bds")), frame->GetFileName());
        EXPECT_FALSE(wxPendingDelete.Member(frame));
    }
}

TEST_F(Documents, NoDiscardsTheChanges) {
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Map(12, 9), Path("other.bds")));
    for (const QuestionCase& c : kQuestionCases) {
        SCOPED_TRACE(c.label);
        Change("lost");
        switch (c.command) {
            case Verb::kNew:
                wxTEST_DIALOG(EXPECT_TRUE(frame->DoNew()), SaveQuestion(wxID_NO));
                EXPECT_EQ("[untitled]", frame->GetDocument().GetMap().GetName());
                break;
            case Verb::kOpen:
                wxTEST_DIALOG(EXPECT_TRUE(frame->DoOpen()), SaveQuestion(wxID_NO),
                              FileBox(false, "", Path("other.bds")));
                EXPECT_EQ(12, frame->GetDocument().GetMap().GetWidth());
                EXPECT_EQ(wxFileName(Path("other.bds")), frame->GetFileName());
                frame->SetFileName(wxFileName());
                break;
            case Verb::kExit:
                wxTEST_DIALOG(Command(wxID_EXIT), SaveQuestion(wxID_NO));
                EXPECT_TRUE(wxPendingDelete.Member(frame));
                Pump();
                frame = nullptr;
                return;
        }
        EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
        EXPECT_FALSE(frame->GetDocument().GetHistory().CanUndo());
    }
}

TEST_F(Documents, YesSavesFirstAndAStoppedSaveStopsTheCommand) {
    // No file name yet: Yes asks for one; cancelling that dialog stops New.
    Change("draft");
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoNew()), SaveQuestion(wxID_YES), FileBox(true, "", ""));
    EXPECT_EQ("draft", frame->GetDocument().GetMap().GetName());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());

    // A failed save stops Exit.
    frame->SetFileName(wxFileName(Path("missing/draft.bds")));
    wxTEST_DIALOG(Command(wxID_EXIT), SaveQuestion(wxID_YES), Error(kCannotOpen));
    EXPECT_FALSE(wxPendingDelete.Member(frame));
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());

    // A save that succeeds lets New go on.
    frame->SetFileName(wxFileName(Path("draft.bds")));
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoNew()), SaveQuestion(wxID_YES));
    EXPECT_EQ("[untitled]", frame->GetDocument().GetMap().GetName());
    const io::DecodeResult saved = io::ReadMapFile(Path("draft.bds"));
    ASSERT_TRUE(saved.map.has_value());
    EXPECT_EQ("draft", saved.map->GetName());
}

TEST_F(Documents, CloseThatCannotBeVetoedEndsEvenWithChanges) {
    Change("unsaved");
    EXPECT_NO_DIALOG(frame->Close(true));
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    Pump();
    frame = nullptr;
}

// ---------------------------------------------------------------------------
// Open and save dialogs, the extension rule and the format by extension.

TEST_F(Documents, OpenDialogOffersTheCurrentNameAndCancelChangesNothing) {
    OpenSaved("harbour.bds", Map(12, 9));
    Change("edited");
    frame->GetDocument().SetModified(false);
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpen()), FileBox(false, "harbour", ""));
    EXPECT_EQ("edited", frame->GetDocument().GetMap().GetName());
    EXPECT_TRUE(frame->GetDocument().GetHistory().CanUndo());
    EXPECT_EQ(wxFileName(Path("harbour.bds")), frame->GetFileName());
}

struct SaveAsCase {
    const char* typed;  // the name typed into the dialog
    int filter;         // the type chosen in the dialog's list
    const char* written;
    const char* header;
};

// The extension typed decides the format; a name typed without one takes
// the extension of the type chosen in the list.
TEST_F(Documents, SaveAsChoosesTheFormatByTheExtensionOrTheChosenType) {
    // clang-format off
    const SaveAsCase cases[] = {
        {"castle", 0, "castle.bds", "BDSMap001"},
        {"castle.BDM", 0, "castle.BDM", "BDMap 001"},
        {"keep", 1, "keep.bdm", "BDMap 001"},
        {"wall", 3, "wall.bdd", "BDDMap001"},
        {"tower.bd2", 0, "tower.bd2", "BD2Map001"},
        {"moat.Bdd", 2, "moat.Bdd", "BDDMap001"},
        {"gate.map", 1, "gate.map", "BDSMap001"},
    };
    // clang-format on
    for (const SaveAsCase& c : cases) {
        SCOPED_TRACE(c.typed);
        frame->SetFileName(wxFileName());
        Change(c.typed);
        wxTEST_DIALOG(EXPECT_TRUE(frame->DoSaveAs()), FileBox(true, "", Path(c.typed), c.filter));
        EXPECT_EQ(c.header, HeaderOf(Path(c.written)));
        EXPECT_EQ(wxFileName(Path(c.written)), frame->GetFileName());
        EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
        EXPECT_TRUE(frame->GetDocument().GetHistory().UndoList().back().IsDirty());
    }
    // The next Save As offers the current name.
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveAs()), FileBox(true, "gate", ""));
    EXPECT_EQ(wxFileName(Path("gate.map")), frame->GetFileName());
}

TEST_F(Documents, NameWithoutExtensionAsksBeforeReplacingTheNativeFile) {
    // The dialog asked about "castle"; the file written is castle.bds.
    WriteText(Path("castle.bds"), "an existing map");
    const Box replace(Kind::kReplaceQuestion, "The file \"castle.bds\" already exists. Do you want to replace it?",
                      wxID_NO);
    Change("new castle");
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveAs()), FileBox(true, "", Path("castle")), replace);
    EXPECT_EQ("an existing map", ReadText(Path("castle.bds")));
    EXPECT_FALSE(frame->GetFileName().IsOk());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());

    wxTEST_DIALOG(
        EXPECT_TRUE(frame->DoSaveAs()), FileBox(true, "", Path("castle")),
        Box(Kind::kReplaceQuestion, "The file \"castle.bds\" already exists. Do you want to replace it?", wxID_YES));
    EXPECT_EQ("BDSMap001", HeaderOf(Path("castle.bds")));
    EXPECT_EQ(wxFileName(Path("castle.bds")), frame->GetFileName());
}

TEST_F(Documents, SaveWritesBackInTheFormatOfTheFileNamesExtension) {
    // A map opened from a bdm file is saved as the first legacy format
    // again; a legacy file under the native extension becomes native.
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Map(30, 20), Path("old.bdm")));
    WriteText(Path("old.bds"), ReadText(Path("old.bdm")));
    ASSERT_EQ("BDMap 001", HeaderOf(Path("old.bds")));
    for (const char* name : {"old.bdm", "old.bds"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(frame->DoOpenRead(wxFileName(Path(name))));
        Change("resaved");
        EXPECT_NO_DIALOG(EXPECT_TRUE(frame->DoSave()));
        EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
    }
    EXPECT_EQ("BDMap 001", HeaderOf(Path("old.bdm")));
    EXPECT_EQ("BDSMap001", HeaderOf(Path("old.bds")));
}

// ---------------------------------------------------------------------------
// The undo history.

TEST_F(Documents, ChangeAfterUndoEmptiesRedoAndDisablesIt) {
    EXPECT_FALSE(ToolEnabled(wxID_UNDO));
    EXPECT_FALSE(ToolEnabled(wxID_REDO));
    Command(ID_MapFillPlains);
    Command(ID_MapFillWoods);
    EXPECT_TRUE(ToolEnabled(wxID_UNDO)) << "the toolbar follows at once";
    Command(wxID_UNDO);
    EXPECT_EQ(0, frame->GetDocument().GetMap().GetBackground(3, 3).GetValue());
    EXPECT_TRUE(ToolEnabled(wxID_REDO));
    Command(ID_MapFillMountains);
    EXPECT_FALSE(frame->GetDocument().GetHistory().CanRedo());
    EXPECT_FALSE(ToolEnabled(wxID_REDO));
    EXPECT_EQ(2u, frame->GetDocument().GetHistory().UndoCount());

    // With empty lists both commands do nothing.
    Command(wxID_REDO);
    EXPECT_EQ(150, frame->GetDocument().GetMap().GetBackground(3, 3).GetValue());
    frame->DoNewReset();
    Command(wxID_UNDO);
    EXPECT_EQ("[untitled]", frame->GetDocument().GetMap().GetName());
    Pump();
    EXPECT_FALSE(ToolEnabled(wxID_UNDO));
}

TEST_F(Documents, SaveMarksTheHistoryModified) {
    Map sea(30, 20);
    OpenSaved("bay.bds", sea);
    const Element before = frame->GetDocument().GetMap().GetBackground(4, 4);
    frame->AddUndoPoint();
    EditMap(frame, [&](Map& m) { ASSERT_TRUE(m.SetBackground(4, 4, Element(codes::kPlains), true)); });
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->DoSave()));
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());

    Command(wxID_UNDO);
    EXPECT_EQ(before.GetValue(), frame->GetDocument().GetMap().GetBackground(4, 4).GetValue());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty()) << "undoing past the save shows a change";
    Command(wxID_REDO);
    EXPECT_EQ(0, frame->GetDocument().GetMap().GetBackground(4, 4).GetValue());
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty()) << "the saved state again";

    // Saving the undone state marks the redo side too.
    Command(wxID_UNDO);
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->DoSave()));
    Command(wxID_REDO);
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty()) << "redoing past the save shows a change";
}

TEST_F(Documents, UndoAndRedoRestoreTheSizeAndKeepTheScrollPosition) {
    Change("small");
    EditMap(frame, [&](Map& m) { m.SetSize(200, 200); });
    frame->UpdateFrameSize();
    Pump();
    frame->GetCanvas()->Scroll(30, 25);
    Change("large");  // a change on the large map, scrolled
    Command(wxID_UNDO);
    Pump();
    EXPECT_EQ(200, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(wxPoint(30, 25), frame->GetCanvas()->GetViewStart());

    Command(wxID_UNDO);  // back to 30 x 20: the window shrinks
    Pump();
    EXPECT_EQ(30, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(wxSize(16 * 30, 16 * 20), frame->GetCanvas()->GetClientSize());
    EXPECT_EQ(wxPoint(0, 0), frame->GetCanvas()->GetViewStart()) << "as far as the smaller map allows";

    Command(wxID_REDO);
    Pump();
    EXPECT_EQ(200, frame->GetDocument().GetMap().GetWidth());
    frame->GetCanvas()->Scroll(12, 7);
    Command(wxID_REDO);
    Pump();
    EXPECT_EQ("large", frame->GetDocument().GetMap().GetName());
    EXPECT_EQ(wxPoint(12, 7), frame->GetCanvas()->GetViewStart());
}

TEST_F(Documents, UndoEndsTheSelectionWithoutPlacingIt) {
    EditMap(frame, [&](Map& m) { m.Fill(Element(codes::kPlains)); });
    EditMap(frame, [&](Map& m) {
        for (int x = 2; x < 5; ++x)
            for (int y = 2; y < 4; ++y) m.SetBackground(x, y, Element(codes::kWoods), true);
    });
    frame->GetDocument().SetModified(false);
    Change("before");
    // Woods lifted and moved over the plains: placing them would change
    // the restored map.
    DrawPanel* canvas = frame->GetCanvas();
    canvas->Select(2, 2, 3, 2);
    FloatCopyOfSelection(frame, 12, 9);
    Command(wxID_UNDO);
    EXPECT_FALSE(canvas->HasSelection());
    EXPECT_EQ(0, frame->GetDocument().GetMap().GetBackground(12, 9).GetValue()) << "the selection was not placed";
    EXPECT_EQ(90, frame->GetDocument().GetMap().GetBackground(2, 2).GetValue()) << "nor its origin erased";
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
}

// ---------------------------------------------------------------------------
// Whole-map commands.

TEST_F(Documents, FillsEveryCellWithTheChosenTerrainAndKeepsTheTileset) {
    struct FillCase {
        int id;
        int code;
    };
    const FillCase cases[] = {{ID_MapFillSea, 60},        {ID_MapFillPlains, 0}, {ID_MapFillWoods, 90},
                              {ID_MapFillMountains, 150}, {ID_MapFillRoads, 1},  {ID_MapFill, 60}};
    for (int tileset = 0; tileset < 6; ++tileset) {
        for (const FillCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "fill " << c.id << " tileset " << tileset);
            frame->DoNewReset();
            EditMap(frame, [&](Map& m) { m.SetTileset(tileset); });
            EditMap(frame, [&](Map& m) { m.Fill(Element(c.code == 60 ? 0 : 60)); });
            frame->GetDocument().SetModified(false);
            // Any other identifier fills with sea, too.
            wxCommandEvent event(wxEVT_MENU, c.id);
            frame->EvMenuClick_MapFill(event);
            EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
            EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
            EXPECT_EQ(tileset, frame->GetDocument().GetMap().GetTileset());
            int filled = 0;
            for (int x = 0; x < frame->GetDocument().GetMap().GetWidth(); ++x)
                for (int y = 0; y < frame->GetDocument().GetMap().GetHeight(); ++y)
                    filled += frame->GetDocument().GetMap().GetBackground(x, y).GetValue() == c.code;
            EXPECT_EQ(30 * 20, filled);
        }
    }
}

TEST_F(Documents, DeleteAllUnitsEmptiesTheUnitLayerAndCanBeUndone) {
    EditMap(frame, [&](Map& m) { m.Fill(Element(codes::kPlains)); });
    EditMap(frame, [&](Map& m) { ASSERT_TRUE(m.SetForeground(2, 3, Element(codes::kRifleman))); });
    EditMap(frame, [&](Map& m) { ASSERT_TRUE(m.SetForeground(29, 19, Element(codes::kRifleman))); });
    frame->GetDocument().SetModified(false);
    Command(ID_EditDeleteAllUnits);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(codes::kNoUnit, frame->GetDocument().GetMap().GetForeground(x, y).GetValue());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(0, frame->GetDocument().GetMap().GetBackground(2, 3).GetValue()) << "the terrain stays";
    Command(wxID_UNDO);
    EXPECT_EQ(500, frame->GetDocument().GetMap().GetForeground(2, 3).GetValue());
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());

    // On a map without units it still records a change.
    frame->DoNewReset();
    Command(ID_EditDeleteAllUnits);
    EXPECT_EQ(1u, frame->GetDocument().GetHistory().UndoCount());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
}

// ---------------------------------------------------------------------------
// The reader's and the writer's messages.

TEST_F(Documents, DamagedFileIsReportedAndLeavesAFreshMap) {
    // A known header, then a native size of 0 x 0.
    WriteText(Path("broken.bds"), std::string("BDSMap001\0\0\0\0", 13));
    // A known header, then grids that end early.
    WriteText(Path("short.bdm"), std::string("BDMap 001\0\x3c\0\x3c", 14));
    for (const char* name : {"broken.bds", "short.bdm"}) {
        SCOPED_TRACE(name);
        frame->SetFileName(wxFileName(Path("kept.bds")));
        Change("kept");
        EditMap(frame, [&](Map& m) { m.SetSize(40, 30); });
        wxTEST_DIALOG(EXPECT_FALSE(frame->DoOpenRead(wxFileName(Path(name)))),
                      Error("The selected file is damaged or incomplete and could not be opened."));
        EXPECT_EQ("[untitled]", frame->GetDocument().GetMap().GetName());
        EXPECT_EQ(30, frame->GetDocument().GetMap().GetWidth());
        EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
        EXPECT_FALSE(frame->GetFileName().IsOk());
        EXPECT_FALSE(frame->GetDocument().GetHistory().CanUndo());
        EXPECT_EQ(wxSize(16 * 30, 16 * 20), frame->GetCanvas()->GetClientSize());
    }
}

TEST_F(Documents, FailedSaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
    std::filesystem::create_directory(Path("locked"));
    const std::string target = Path("locked/map.bds");
    WriteText(target, "the map as it was");
    ::chmod(Path("locked").c_str(), 0555);

    // The superuser writes anywhere; file checks run as an ordinary user on
    // this thread while the save runs.
    const bool root = ::geteuid() == 0;
    if (root) ::setfsuid(65534);
    const int probe = ::open(Path("locked/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (probe >= 0) {
        ::close(probe);
        ::unlink(Path("locked/probe").c_str());
        if (root) ::setfsuid(0);
        GTEST_SKIP() << "the directory's permission bits do not stop writes here";
    }

    frame->SetFileName(wxFileName(Path("before.bds")));
    Change("unsaved");
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveWrite(wxFileName(target))), Error(kCannotOpen));
    if (root) ::setfsuid(0);

    EXPECT_EQ("the map as it was", ReadText(target));
    EXPECT_EQ(std::vector<std::string>{"map.bds"}, [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path("locked")))
            names.push_back(e.path().filename().string());
        return names;
    }());
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_EQ(wxFileName(Path("before.bds")), frame->GetFileName());
}

TEST_F(Documents, FullDiskReportsTheWriteErrorAndKeepsTheOldFile) {
    const std::string target = Path("full.bds");
    const std::string old = "the map as it was before the failed save";
    WriteText(target, old);
    frame->SetFileName(wxFileName(Path("before.bds")));
    Change("first");
    ASSERT_FALSE(frame->GetDocument().GetHistory().UndoList().back().IsDirty());
    Change("unsaved");

    // A file size limit below the 2435 bytes of the map stands in for a full
    // disk; writing past it fails instead of raising the signal.
    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1000, saved.rlim_max};
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoSaveWrite(wxFileName(target))), Error(kWriteFailed));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(old, ReadText(target));
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()))
        << "no temporary file is left";
    EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
    EXPECT_FALSE(frame->GetDocument().GetHistory().UndoList().front().IsDirty()) << "the flags stay as they were";
    EXPECT_EQ(wxFileName(Path("before.bds")), frame->GetFileName());
}

struct LegacySaveCase {
    const char* label;
    int width;
    int height;
    bool incompatible;  // holds a tile the legacy format cannot hold
    const char* name;
    std::vector<const char*> questions;  // asked in this order
    std::vector<int> answers;
    const char* error;  // the refusal that follows, or nullptr
    bool written;
};

TEST_F(Documents, LegacySaveAsksAndRefusesBeforeTouchingTheFile) {
    // clang-format off
    const LegacySaveCase cases[] = {
        {"too small, tiles confirmed", 29, 20, true, "small.bdm", {kTilesQuestion}, {wxID_OK}, kTooSmall, false},
        {"too small, tiles cancelled", 29, 20, true, "small.bdm", {kTilesQuestion}, {wxID_CANCEL}, nullptr, false},
        {"too small, tiles fine", 29, 20, false, "small.bdm", {}, {}, kTooSmall, false},
        {"too large, crop cancelled", 31, 20, false, "wide.bd2", {kCropQuestion}, {wxID_CANCEL}, nullptr, false},
        {"too large, crop confirmed", 31, 20, false, "wide.bd2", {kCropQuestion}, {wxID_OK}, nullptr, true},
        {"both questions confirmed", 31, 20, true, "wide.bdm", {kTilesQuestion, kCropQuestion},
         {wxID_OK, wxID_OK}, nullptr, true},
        {"beyond the native size", 300, 20, false, "huge.bds", {}, {},
         "The map is wider or higher than 255 cells, which the map file format cannot store. Make the map at "
         "most 255x255 in the map settings before saving it.",
         false},
    };
    // clang-format on
    for (const LegacySaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string target = Path(c.name);
        WriteText(target, "an existing file");
        frame->DoNewReset();
        frame->SetFileName(wxFileName(Path("before.bds")));
        Change("legacy");
        EditMap(frame, [&](Map& m) { m.SetSize(c.width, c.height); });
        EditMap(frame, [&](Map& m) {
            if (c.incompatible) m.SetBackground(0, 0, IncompatibleTile(), false);
        });
        const wxFileName name(target);
        bool result = false;
        switch (c.questions.size() + (c.error ? 1 : 0)) {
            case 1:
                if (c.error) {
                    wxTEST_DIALOG(result = frame->DoSaveWrite(name), Error(c.error));
                } else {
                    wxTEST_DIALOG(result = frame->DoSaveWrite(name), Question(c.questions[0], c.answers[0]));
                }
                break;
            case 2:
                if (c.error) {
                    wxTEST_DIALOG(result = frame->DoSaveWrite(name), Question(c.questions[0], c.answers[0]),
                                  Error(c.error));
                } else {
                    wxTEST_DIALOG(result = frame->DoSaveWrite(name), Question(c.questions[0], c.answers[0]),
                                  Question(c.questions[1], c.answers[1]));
                }
                break;
            default: FAIL() << "unexpected case shape";
        }
        EXPECT_EQ(c.written, result);
        if (c.written) {
            const io::DecodeResult back = io::ReadMapFile(target);
            ASSERT_TRUE(back.map.has_value());
            EXPECT_EQ(30, back.map->GetWidth()) << "the top-left 30 x 20 block";
            EXPECT_EQ(20, back.map->GetHeight());
            EXPECT_EQ(name, frame->GetFileName());
            EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());
        } else {
            EXPECT_EQ("an existing file", ReadText(target));
            EXPECT_EQ(wxFileName(Path("before.bds")), frame->GetFileName());
            EXPECT_TRUE(frame->GetDocument().GetMap().IsDirty());
        }
    }
}

// ---------------------------------------------------------------------------
// Start-up: a map named on the command line.

TEST_F(Documents, MapNamedOnTheCommandLineOpensWithoutAQuestion) {
    Map named(14, 11);
    named.SetName("Named");
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(named, Path("named.bds")));
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(Map(20, 20), Path("second.bds")));

    Change("unsaved");
    wxArrayString args;
    args.Add("bdsmapeditor");
    EXPECT_NO_DIALOG(EXPECT_FALSE(AppMain::OpenCommandLineMap(*frame, args)));
    EXPECT_EQ("unsaved", frame->GetDocument().GetMap().GetName()) << "nothing named, nothing opened";

    args.Add(Path("named.bds"));
    args.Add(Path("second.bds"));  // further arguments are ignored
    EXPECT_NO_DIALOG(EXPECT_TRUE(AppMain::OpenCommandLineMap(*frame, args)));
    EXPECT_EQ("Named", frame->GetDocument().GetMap().GetName());
    EXPECT_EQ(14, frame->GetDocument().GetMap().GetWidth());
    EXPECT_EQ(wxFileName(Path("named.bds")), frame->GetFileName());
    EXPECT_FALSE(frame->GetDocument().GetMap().IsDirty());

    // A file that cannot be opened is reported in the reader's words, with
    // its name and the system's reason below.
    wxArrayString missing;
    missing.Add("bdsmapeditor");
    missing.Add(Path("missing.bds"));
    wxTEST_DIALOG(EXPECT_FALSE(AppMain::OpenCommandLineMap(*frame, missing)),
                  Error(kCannotOpen, Path("missing.bds") + ": No such file or directory"));
    EXPECT_EQ("Named", frame->GetDocument().GetMap().GetName());
}

TEST_F(Documents, CommandLineFileThatIsNoRegularFileIsReportedWithoutWaiting) {
    // A FIFO without a writer: opening it for reading would wait forever.
    const std::string fifo = Path("pipe.bds");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Change("unsaved");
    wxArrayString args;
    args.Add("bdsmapeditor");
    args.Add(fifo);
    wxTEST_DIALOG(EXPECT_FALSE(AppMain::OpenCommandLineMap(*frame, args)),
                  Error(kCannotOpen, fifo + ": not a regular file"));
    EXPECT_EQ("unsaved", frame->GetDocument().GetMap().GetName());
}

// A map whose name starts with a dash opens after "--".
TEST_F(Documents, AMapAfterTwoDashesOpensWhateverItsNameStartsWith) {
    Map named(9, 8);
    named.SetName("Dash");
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(named, Path("-dash.bds")));
    ScopedWorkingDirectory work(m_temp.Path());
    EXPECT_NO_DIALOG(EXPECT_TRUE(AppMain::OpenCommandLineMap(*frame, {"bdsmapeditor", "--", "-dash.bds"})));
    EXPECT_EQ("Dash", frame->GetDocument().GetMap().GetName());
    Change("other");
    EXPECT_NO_DIALOG(EXPECT_FALSE(AppMain::OpenCommandLineMap(*frame, {"bdsmapeditor", "--"})));
    EXPECT_EQ("other", frame->GetDocument().GetMap().GetName()) << "nothing named, nothing opened";
}

// --help and --version answer on the terminal, without a display, and the
// help in the user's language; without a display the toolkit's complaint
// is in that language too, and so is the refusal of an unknown option.
TEST(EditorProgram, HelpAndVersionNeedNoDisplayAndSpeakTheUsersLanguage) {
    TempDir folder{"bds-editor-help"};
    struct Run {
        int status = -1;  // the exit status, or -1
        std::string out, err;
    };
    // The editor with `option` (or none), with the display or without one,
    // in `language` (nullptr: none, the texts as written).
    const auto run = [&folder](const char* option, const char* language, bool display = false) {
        const std::string out = folder / "out";
        const std::string err = folder / "err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!display) ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_MESSAGES");
            if (language) {
                ::setenv("LANGUAGE", language, 1);
                ::setenv("LANG", "C.UTF-8", 1);
            } else {
                ::unsetenv("LANGUAGE");
                ::setenv("LANG", "C", 1);
            }
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            ::execl(BDS_EDITOR_PROGRAM, "bdsmapeditor", option, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = -1;
        ::waitpid(pid, &status, 0);
        Run result;
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.out = ReadText(out);
        result.err = ReadText(err);
        return result;
    };
    const std::string englishHelp = std::string("Usage: bdsmapeditor [--] [MAP]\n") + program::kTitle +
                                    ": draws the battle maps of the Brigadon series.\n"
                                    "Opens MAP (a .bds, .bdm, .bd2 or .bdd file) when one is named.\n\n"
                                    "  --help     show this help and end\n"
                                    "  --version  show the version and end\n"
                                    "  --         the next argument is the map, even when it starts with a dash\n";
    // clang-format off
    const struct {
        const char* option;    // nullptr: none
        const char* language;  // nullptr: English
        std::string out;       // what stdout starts with
        const char* err;       // a part of stderr, or nullptr
        bool succeeds;
        bool display = false;  // run on the display of the tests
    } cases[] = {
        {"--help", nullptr, englishHelp, nullptr, true},
        {"-h", nullptr, englishHelp, nullptr, true},
        {"--version", nullptr, "bdsmapeditor 1.0\n", nullptr, true},
        {"--help", "de", "Aufruf: bdsmapeditor [--] [KARTE]\n", nullptr, true},
        {"--help", "ja", "\u4F7F\u3044\u65B9: bdsmapeditor [--] [\u30DE\u30C3\u30D7]\n", nullptr, true},
        {"--version", "de", "bdsmapeditor 1.0\n", nullptr, true},
        {nullptr, "de", "", "Fehler: ", false},
        {nullptr, nullptr, "", "Error: ", false},
        {"--bogus", nullptr, "", "bdsmapeditor: unknown option \"--bogus\"; name a map whose name starts with a dash "
                                 "after \"--\" (see bdsmapeditor --help)\n", false, true},
        {"-x", "de", "", "bdsmapeditor: unbekannte Option \u201E-x\u201C", false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option ? c.option : "(no option)") + " in " + (c.language ? c.language : "English"));
        const Run r = run(c.option, c.language, c.display);
        EXPECT_NE(127, r.status) << "the editor did not start";
        EXPECT_EQ(c.succeeds, r.status == 0) << r.status;
        EXPECT_EQ(c.out, r.out.substr(0, c.out.size()));
        if (!c.language && c.succeeds) {
            EXPECT_EQ(c.out, r.out) << "English as written, byte for byte";
        }
        if (c.err) {
            EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
        }
    }
    // The options stay as written before their German sentences.
    const std::string german = run("--help", "de").out;
    for (const char* line :
         {"  --help     diese Hilfe zeigen und beenden\n", "  --version  die Version zeigen und beenden\n",
          "\n\u00D6ffnet KARTE (eine .bds-, .bdm-, .bd2- oder .bdd-Datei), wenn eine genannt ist.\n"})
        EXPECT_NE(std::string::npos, german.find(line)) << german;
}

// The toolkit takes its own options (--display and its value) out of the
// arguments; the map is the first of those it leaves, as the system gave
// its bytes.
TEST(EditorProgram, TheMapIsTheFirstArgumentTheToolkitLeaves) {
    const auto texts = [](std::initializer_list<const char*> args) {
        wxArrayString list;
        for (const char* arg : args) list.Add(arg);
        return list;
    };
    // clang-format off
    const struct {
        std::vector<std::string> raw;
        wxArrayString left;
        std::vector<std::string> kept;
    } cases[] = {
        {{"bdsmapeditor"}, texts({"bdsmapeditor"}), {"bdsmapeditor"}},
        {{"bdsmapeditor", "cove.bds"}, texts({"bdsmapeditor", "cove.bds"}), {"bdsmapeditor", "cove.bds"}},
        {{"bdsmapeditor", "--display", ":1", "cove.bds"}, texts({"bdsmapeditor", "cove.bds"}), {"bdsmapeditor", "cove.bds"}},
        {{"bdsmapeditor", "--display=:1"}, texts({"bdsmapeditor"}), {"bdsmapeditor"}},
        {{"bdsmapeditor", "--", "-dash.bds"}, texts({"bdsmapeditor", "--", "-dash.bds"}), {"bdsmapeditor", "--", "-dash.bds"}},
        {{"bdsmapeditor", "cove.bds", "--name", "x"}, texts({"bdsmapeditor", "cove.bds"}), {"bdsmapeditor", "cove.bds"}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.kept, AppMain::ArgumentsLeft(c.raw, c.left)) << c.raw.back();
    // A name that is no text in the locale's encoding the toolkit drops
    // before it reads its options: it is still the map.
    const std::string latin = "caf\xE9.bds";
    if (wxConvLocal.cMB2WC(latin.c_str()).data() == nullptr) {
        EXPECT_EQ((std::vector<std::string>{"bdsmapeditor", latin}),
                  AppMain::ArgumentsLeft({"bdsmapeditor", "--display", ":1", latin}, texts({"bdsmapeditor"})));
    }
    // Options the editor does not know, of those the toolkit left.
    EXPECT_EQ("--bogus", AppMain::UnknownOption(texts({"bdsmapeditor", "--bogus", "cove.bds"})));
    EXPECT_EQ("-x", AppMain::UnknownOption(texts({"bdsmapeditor", "-x"})));
    EXPECT_EQ("", AppMain::UnknownOption(texts({"bdsmapeditor", "--", "-dash.bds"})));
    EXPECT_EQ("", AppMain::UnknownOption(texts({"bdsmapeditor", "cove.bds", "-x"})));
    EXPECT_EQ("", AppMain::UnknownOption(texts({"bdsmapeditor"})));
}

TEST_F(Documents, CommandLineFileNameThatIsNoTextIsOpenedOrReported) {
    // A name in a single-byte encoding: the byte 0xE9 is no UTF-8.
    const std::string raw = Path("caf\xE9.bds");
    Map named(12, 9);
    named.SetName("Latin");
    ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(named, raw));
    Change("unsaved");
    const std::vector<std::string> args{"bdsmapeditor", raw};
    // Whether the toolkit can hold the name unchanged depends on the
    // locale's encoding. Either the map opens under exactly that name, so
    // that Save writes it back there, or the user is told; never a silent
    // empty map.
    const wxCharBuffer back = wxString(raw.c_str(), *wxConvFileName).fn_str();
    if (back.data() != nullptr && raw == back.data()) {
        EXPECT_NO_DIALOG(EXPECT_TRUE(AppMain::OpenCommandLineMap(*frame, args)));
        EXPECT_EQ("Latin", frame->GetDocument().GetMap().GetName());
        EditMap(frame, [](Map& map) { map.SetName("Changed"); });
        EXPECT_NO_DIALOG(EXPECT_TRUE(frame->DoSave()));
        EXPECT_EQ("Changed", io::ReadMapFile(raw).map->GetName());
    } else {
        wxTEST_DIALOG(EXPECT_FALSE(AppMain::OpenCommandLineMap(*frame, args)), Error(kCannotOpen));
        EXPECT_EQ("unsaved", frame->GetDocument().GetMap().GetName());
    }
}

}  // namespace
