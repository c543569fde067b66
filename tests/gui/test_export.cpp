// File > Export in the real window: the map written in another format or as
// a picture, with the writer's questions and what the format loses named,
// while the document keeps its file, its name and its unsaved changes; and
// the save dialogs' type lists, which give the typed name their extension.

#include <gtk/gtk.h>

#include <string>

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "TempDir.h"
#include "io/MapFile.h"
#include "ui/Ids.h"

namespace {

// The name in a shown save dialog's name field.
std::string CurrentName(wxFileDialog* dialog) {
    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog->GetHandle()));
    const std::string result = name ? name : "";
    g_free(name);
    return result;
}

// A save dialog (Export or Save As): checks its title; with `typed` in the
// name field, choosing the list's entry `type` must give `shown`; then
// `path` is chosen, or the dialog cancelled when it is empty.
class SaveBox : public wxExpectModalBase<wxFileDialog, SaveBox> {
public:
    SaveBox(const char* title, const std::string& typed, int type, const std::string& shown, const std::string& path)
        : m_title(title), m_typed(typed), m_type(type), m_shown(shown), m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ(m_title, dialog->GetMessage());
        if (!m_typed.empty()) {
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog->GetHandle()), m_typed.c_str());
            dialog->SetFilterIndex(m_type);
            for (int i = 0; i < 100 && CurrentName(dialog) != m_shown; ++i) wxTheApp->Yield(true);
            EXPECT_EQ(m_shown, CurrentName(dialog)) << "choosing the type renames " << m_typed;
        }
        if (m_path.empty()) return wxID_CANCEL;
        dialog->SetFilterIndex(m_type);
        return ChoosePath(dialog, m_path);
    }
    wxString GetDefaultDescription() const override { return m_title; }

private:
    wxString m_title;
    std::string m_typed;
    int m_type;
    std::string m_shown;
    wxString m_path;
};

// A question with OK and Cancel saying `text`, answered `answer`.
class Question : public wxExpectModal<wxMessageDialog> {
public:
    Question(const std::string& text, int answer) : wxExpectModal<wxMessageDialog>(answer), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(m_text, dialog->GetMessage().utf8_string());
        EXPECT_EQ(wxOK | wxCANCEL, dialog->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO));
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    std::string m_text;
};

const char kCrop[] =
    "The map dimensions are larger than 30x20. The saved map will be cropped to fit the required dimensions.\n\n"
    "Only the top-left 30 x 20 cells of the 40 x 25 map are written; left out: columns 31 to 40 and rows 21 to 25.";
const char kTileset[] = "The BD1 format holds no tileset: the file opens with the BD1 tileset instead of Snow.";

class Export : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A 40 x 25 snow map from its own file, with unsaved changes.
        Map map(40, 25);
        map.SetName("Glacier");
        map.SetTileset(1);
        ASSERT_EQ(io::Outcome::kSuccess, io::SaveMapFile(map, own));
        ASSERT_TRUE(frame->DoOpenRead(wxFileName(own)));
        EditMap(frame, [](Map& m) { m.SetName("Glacier, edited"); });
        frame->GetDocument().SetModified(true);
        ownBytes = ReadFile(own);
    }
    // What Export must never change.
    void ExpectDocumentKept() {
        EXPECT_EQ(own, frame->GetDocument().GetFileName());
        EXPECT_TRUE(frame->GetDocument().IsModified());
        EXPECT_EQ(ownBytes, ReadFile(own));
    }
    TempDir m_temp{"bdsexport"};
    std::string own = m_temp / "glacier.bds";
    io::Bytes ownBytes;
};

}  // namespace

TEST_F(Export, InALegacyFormatWithWhatItLosesNamed) {
    const std::string out = m_temp / "old.bdm";
    // The BD1 entry of the list; the typed name follows it.
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoExport()), SaveBox("Export Map...", "old.bds", 1, "old.bdm", out),
                  Question(kCrop, wxID_OK), Question(kTileset, wxID_OK));
    const io::DecodeResult written = io::ReadMapFile(out);
    ASSERT_TRUE(written.map);
    EXPECT_EQ(30, written.map->GetWidth());
    EXPECT_EQ("Glacier, edited", written.map->GetName());
    EXPECT_EQ("The map was exported to old.bdm.", frame->GetStatusBar()->GetStatusText(0));
    ExpectDocumentKept();
    // Ctrl+S still saves the map whole to its own file.
    EXPECT_TRUE(frame->DoSave());
    EXPECT_EQ(40, io::ReadMapFile(own).map->GetWidth());
}

TEST_F(Export, CancelledQuestionsWriteNothing) {
    const std::string out = m_temp / "old.bdm";
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoExport()), SaveBox("Export Map...", "", 1, "", out),
                  Question(kCrop, wxID_CANCEL));
    wxTEST_DIALOG(EXPECT_FALSE(frame->DoExport()), SaveBox("Export Map...", "", 1, "", out), Question(kCrop, wxID_OK),
                  Question(kTileset, wxID_CANCEL));
    EXPECT_FALSE(wxFileExists(out));
    ExpectDocumentKept();
}

TEST_F(Export, AsAPictureOrANativeCopy) {
    // The first picture entry (PNG), the name typed without an extension.
    const std::string picture = m_temp / "view";
    {
        DialogHook none;
        EXPECT_TRUE(frame->DoExportWrite(wxFileName(picture), 4));
        none.CheckUnmetExpectations();
    }
    const io::Bytes png = ReadFile(picture + ".png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(0x89, png[0]);
    EXPECT_EQ('P', png[1]);
    // A native copy elsewhere asks nothing.
    {
        DialogHook none;
        EXPECT_TRUE(frame->DoExportWrite(wxFileName(m_temp / "copy"), 0));
        none.CheckUnmetExpectations();
    }
    EXPECT_EQ("Glacier, edited", io::ReadMapFile(m_temp / "copy.bds").map->GetName());
    ExpectDocumentKept();
}

TEST_F(Export, TheMenuItemAndItsKey) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_FileExport);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("&Export...\tCtrl+Shift+E", item->GetItemLabel());
    wxTEST_DIALOG(
        {
            wxCommandEvent event(wxEVT_MENU, ID_FileExport);
            frame->GetEventHandler()->ProcessEvent(event);
        },
        SaveBox("Export Map...", "", 0, "", ""));
}

TEST_F(Export, SaveAsTypesRenameTheTypedNameToo) {
    const std::string out = m_temp / "renamed.bd2";
    wxTEST_DIALOG(EXPECT_TRUE(frame->DoSaveAs()), SaveBox("Save Map...", "renamed", 2, "renamed.bd2", out),
                  Question("The map dimensions are larger than 30x20. The saved map will be cropped to fit the "
                           "required dimensions.",
                           wxID_OK));
    // Save As makes the written file the map's file, in its format.
    EXPECT_EQ(out, frame->GetDocument().GetFileName());
    EXPECT_EQ("BD2Map001", std::string(reinterpret_cast<const char*>(ReadFile(out).data()), 9));
}
