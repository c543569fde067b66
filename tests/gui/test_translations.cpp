// The editor in the user's language: started with LANGUAGE=de it shows its
// menus and its messages in German, from the catalogs of the build, and the
// toolkit's own buttons in German too.

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

#include "DialogHook.h"
#include "GuiTest.h"
#include "MapFixture.h"
#include "ReadableDialog.h"
#include "TempDir.h"
#include "analysis/Balance.h"
#include "app/HistoryPanel.h"
#include "app/PaletteTabs.h"
#include "app/Recovery.h"
#include "app/RecoveryChoices.h"
#include "app/Translations.h"
#include "canvas/DrawPanel.h"
#include "dialogs/BalanceWindow.h"
#include "dialogs/CommandFinder.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPreferences.h"
#include "dialogs/DialogRegionEdits.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/DialogShortcuts.h"
#include "dialogs/DialogStatus.h"
#include "edit/RegionEdits.h"
#include "edit/Shapes.h"
#include "io/ExportNotes.h"
#include "model/Map.h"
#include "model/MapFormats.h"
#include "model/TileCodes.h"
#include "palette/Page.h"
#include "problems/ProblemsHost.h"
#include "problems/ProblemsPanel.h"
#include "render/Screenshot.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

namespace {

class ExpectGermanError : public wxExpectModal<wxMessageDialog> {
public:
    ExpectGermanError() : wxExpectModal<wxMessageDialog>(wxID_OK) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(wxString::FromUTF8("Die gewählte Datei konnte nicht geöffnet werden."), dialog->GetMessage());
        return wxID_OK;
    }
};

class QuietBalanceHost : public BalanceHost {
public:
    void ShowCell(int, int) override {}
    void BalanceClosed() override {}
};

class FixedProblemsHost : public ProblemsHost {
public:
    explicit FixedProblemsHost(Map map) : m_map(std::move(map)) {}
    const Map& GetProblemsMap() override { return m_map; }
    analysis::LintOptions GetProblemsOptions() override { return {}; }
    void ShowProblem(const analysis::Problem&) override {}

private:
    Map m_map;
};

const std::map<char, int> kNeutralCity = {{'N', codes::Building(codes::kCity, codes::kNeutral)}};

}  // namespace

// Runs only as the child of the test below, with the language it sets.
TEST(GermanChild, MenusAndMessagesAreGerman) {
    if (std::getenv("BDS_GERMAN_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ("&Datei", bar->GetMenuLabel(0));
    EXPECT_EQ(wxString::FromUTF8("Ö&ffnen...\tCtrl+O"), bar->FindItem(wxID_OPEN)->GetItemLabel());
    EXPECT_EQ("Die aktuelle Karte speichern.", bar->FindItem(wxID_SAVE)->GetHelp());
    {
        TempDir dir("bdsgerman");
        wxTEST_DIALOG(frame->DoOpenRead(wxFileName(dir / "missing.bds")), ExpectGermanError());
    }
    // The tools' names in the About text are German too.
    EXPECT_EQ(0u, frame->ToolKeysText().rfind("P Stift, L Linie, ", 0)) << frame->ToolKeysText();
    // The toolkit's own words come from its catalog.
    EXPECT_EQ("Abbrechen", wxGetTranslation("Cancel"));
    // A map's name stands in the sentence in German quotation marks.
    EXPECT_EQ(wxString::FromUTF8("Es ist nicht genug Speicher frei, um die Karte „cove.bds“ wiederherzustellen. Ihre "
                                 "Kopie bleibt erhalten und wird beim nächsten Start wieder angeboten."),
              RecoverySession::NoMemoryMessage("cove.bds"));
    EXPECT_EQ(wxString::FromUTF8("Es ist nicht genug Speicher frei, um die Karte wiederherzustellen. Ihre Kopie bleibt "
                                 "erhalten und wird beim nächsten Start wieder angeboten."),
              RecoverySession::NoMemoryMessage(""));
    frame->GetDocument().SetModified(false);
    frame->Destroy();
    Pump();
}

// The preferences offer the terrains and tilesets under their German names,
// and a choice made among them is stored as the same terrain and tileset.
TEST(GermanChild, PreferencesStoreTheChoicesShownInGerman) {
    if (std::getenv("BDS_GERMAN_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    ResetPreferences();
    TempDir dir("bdsgermanprefs");
    ScopedWorkingDirectory work(dir.Path());
    g_infoDefaultTerrain = codes::kMountain;
    g_infoDefaultTileset = 3;
    DialogPreferences* d = new DialogPreferences(nullptr, wxID_ANY, wxDefaultPosition);
    EXPECT_EQ("Editor-Einstellungen", d->GetTitle());
    EXPECT_EQ("Berge", d->m_defaultTerrain->GetValue());
    EXPECT_EQ(wxString::FromUTF8("Ödland"), d->m_defaultTileset->GetValue());
    d->m_defaultTerrain->SetValue(wxString::FromUTF8("Straßen"));
    d->m_defaultTileset->SetValue("Schnee");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    d->EvButton_OK(ok);
    Pump();
    EXPECT_EQ(codes::kRoad, g_infoDefaultTerrain);
    EXPECT_EQ(1, g_infoDefaultTileset);
    ResetPreferences();
}

// The texts composed from pieces put their values into the German format:
// a tile's kind in German with its army's name, counts and cells, a step of
// the undo history named after what it did.
TEST(GermanChild, ComposedTextsAreGermanAroundTheirValues) {
    if (std::getenv("BDS_GERMAN_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();

    // A Vantor city in the top-left corner with nothing mirroring it.
    Map map = fixture::MakeMap({"C#####", "######", "......"});
    DialogStatus* status = new DialogStatus(frame, &map, wxID_ANY, wxDefaultPosition, edit::Symmetry::LeftRight);
    EXPECT_EQ(wxString::FromUTF8("Gesamt: 1 Gebäude."), status->m_total->GetLabel());
    ASSERT_NE(nullptr, status->m_symmetry);
    EXPECT_EQ("Nicht gespiegelt: (1, 1) und (6, 1)", status->m_symmetry->GetLabel());
    status->Destroy();

    DialogReplaceTiles* replace =
        new DialogReplaceTiles(frame, Element(codes::kCity), Element(codes::Unit(codes::kLightTank, 1)), false,
                               [](const edit::ReplaceRule&) { return std::size_t{0}; });
    EXPECT_EQ("Stadt (Vantor)", replace->m_find->GetStringSelection());
    EXPECT_EQ("Panzer (Caldrus)", replace->m_with->GetStringSelection());
    replace->Destroy();

    // A replace's outcome with the cells it refused.
    edit::EditCounts counts;
    counts.changed = 12;
    counts.refused = 4;
    counts.firstRefusal = Refusal::UnitGround;
    counts.refusedTile = Element(codes::kGunboat);
    counts.refusedGround = Element(codes::kMountain);
    EXPECT_EQ(wxString::FromUTF8("12 Felder ersetzt, 4 abgelehnt (Nicht möglich: Kanonenboot auf Berg)"),
              Tr(edit::CountsPhrase(counts, "replaced")));

    // What an export in a legacy format leaves out, and a picture too large.
    EXPECT_EQ(wxString::FromUTF8("Nur die oberen linken 30 x 20 Felder der 40 x 25 großen Karte werden geschrieben; "
                                 "weggelassen: Spalten 31 bis 40 und Zeilen 21 bis 25."),
              Tr(io::CropNotePhrase(Map(40, 25), kMapTypeBD1)));
    EXPECT_EQ(wxString::FromUTF8("Eine JPEG-Datei fasst höchstens 65535 Pixel je Seite, dieses Bild hat 70000 x 16 "
                                 "Pixel. Speichern Sie es stattdessen in halber Größe oder als PNG."),
              Tr(render::FormatRefusalPhrase(render::ImageFormat::kJpeg, 70000, 16)));

    // The status bar's words for a cell, with the pencil's refusal.
    const Element tank(codes::Unit(codes::kLightTank, 0));
    EXPECT_EQ(wxString::FromUTF8("Meer – Nicht möglich: Panzer auf Meer"),
              Tr(edit::PointerCellPhrase(map, edit::Tool::Pencil, tank, 0, 2)));
    EXPECT_EQ("Stadt (Vantor)", Tr(edit::PointerCellPhrase(map, edit::Tool::Pencil, Element(codes::kPlains), 0, 0)));

    // A pencil stroke over two cells, in the undo history.
    frame->GetDocument().Reset(Map(30, 20));
    wxCommandEvent showHistory(wxEVT_MENU, ID_ViewUndoHistory);
    showHistory.SetEventObject(frame);
    showHistory.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(showHistory);
    Pump();
    HistoryPanel* panel = frame->GetHistoryPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(frame->GetPage(0)->SetCurrent(Element(codes::kWoods)));
    frame->GetNotebook()->SetSelection(0);
    DrawPanel* canvas = frame->GetCanvas();
    canvas->SetMode(edit::Tool::Pencil);
    const auto at = [](int x, int y) { return wxPoint(16 * x + 8, 16 * y + 8); };
    SendMouse(canvas, wxEVT_LEFT_DOWN, at(1, 1), true);
    SendMouse(canvas, wxEVT_MOTION, at(2, 1), true);
    SendMouse(canvas, wxEVT_LEFT_UP, at(2, 1));
    Pump();
    wxListBox* list = panel->GetList();
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ("Stift, 2 Felder", list->GetString(1));

    // The keys in force, named as the menus name them, and the tools by name.
    const wxString keys = frame->KeysAndMouseText();
    for (const char* line : {"  Strg+S\tSpeichern\n", "  Strg+Umschalt+P\tBefehl suchen\n",
                             "  Entf\tAuswahl entfernen\n", "  Strg+=\tVergr\u00F6\u00DFern\n", "  P\tStift\n"})
        EXPECT_NE(wxNOT_FOUND, keys.Find(wxString::FromUTF8(line))) << line;
    EXPECT_EQ(
        wxString::FromUTF8("P Stift, L Linie, R Rechteck, F gefülltes Rechteck, B Farbeimer, S Auswahl, W Zauberstab"),
        Tr(frame->ToolKeysPhrase()));

    frame->GetDocument().SetModified(false);
    frame->Destroy();
    Pump();
}

// The sentences of the balance window and of the problem list are composed
// in German, the values in their places; the army names stay.
TEST(GermanChild, BalanceAndProblemsAreToldInGerman) {
    if (std::getenv("BDS_GERMAN_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    // A city both HQs reach in 8 steps, one that Vantor reaches first.
    const Map corridor =
        fixture::MakeMap({"0#######N#######1", "#################", "N##############.."}, kNeutralCity);
    QuietBalanceHost balanceHost;
    BalanceWindow* window = new BalanceWindow(nullptr, &balanceHost);
    analysis::BalanceOptions ground;
    ground.mover = analysis::Mover::Ground;
    window->ShowBalance(std::make_shared<const analysis::Balance>(*analysis::ComputeBalance(corridor)),
                        {std::make_shared<const analysis::Balance>(*analysis::ComputeBalance(corridor, ground))});
    window->Show();
    Pump();
    EXPECT_EQ("Vantor erreicht 1 Stadt mehr zuerst als Caldrus", window->GetVerdict());
    ASSERT_EQ(1u, window->GetProperties()->GetCount());
    EXPECT_EQ("Neutrale Stadt bei (8, 0): Vantor und Caldrus gleichauf bei 8 Schritten",
              window->GetProperties()->GetString(0));
    const std::vector<std::vector<wxString>> table = window->GetTable();
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ("49 %", table[1][9]);
    EXPECT_EQ("Bodenfahrzeuge: Keine Armee hat eine Basis oder ein Bodenfahrzeug: es gibt kein Rennen zu bewerten",
              window->GetOtherVerdicts());
    window->Destroy();

    // Two HQs of Caldrus and a city on an island.
    FixedProblemsHost problemsHost(fixture::MakeMap({"0#1#1", ".....", "N...."}, kNeutralCity));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Problems");
    ProblemsPanel* panel = new ProblemsPanel(frame, &problemsHost);
    frame->Show();
    panel->CheckNow();
    for (int i = 0; i < 500 && panel->Checking(); ++i) {
        wxMilliSleep(5);
        Pump();
    }
    ASSERT_FALSE(panel->Checking());
    EXPECT_EQ((std::vector<wxString>{"Caldrus hat 2 Hauptquartiere",
                                     wxString::FromUTF8("1 neutrales Gebäude, das keine Armee zu Fuß erreicht")}),
              panel->GetSentences());
    EXPECT_EQ("Caldrus has 2 HQs", panel->GetProblems()[0].message) << "the report's sentence stays English";
    panel->Detach();
    frame->Destroy();
    Pump();
}

// A Japanese sentence has long runs without a space: the problem list
// breaks them between characters, so that no line is wider than the list.
TEST(JapaneseChild, ProblemSentencesWrapBetweenCharacters) {
    if (std::getenv("BDS_JAPANESE_PROBLEMS_CHILD") == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    FixedProblemsHost host(fixture::MakeMap({"0#1#1", ".....", "N...."}, kNeutralCity));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Problems", wxDefaultPosition, wxSize(100, 400));
    ProblemsPanel* panel = new ProblemsPanel(frame, &host);
    frame->Show();
    Pump();
    panel->CheckNow();
    for (int i = 0; i < 500 && panel->Checking(); ++i) {
        wxMilliSleep(5);
        Pump();
    }
    ASSERT_FALSE(panel->Checking());
    Pump();
    const std::vector<wxString> sentences = panel->GetSentences();
    const wxString run = wxString::FromUTF8("どの軍も徒歩で到達できない中立の拠点が");
    ASSERT_EQ((std::vector<wxString>{wxString::FromUTF8("Caldrus には司令部が 2 か所あります"),
                                     run + wxString::FromUTF8(" 1 か所あります")}),
              sentences);
    auto* list = static_cast<wxVListBox*>(panel->GetList());
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    const int width = list->GetClientSize().x;
    ASSERT_LT(width, dc.GetTextExtent(run).x) << "the list is narrower than the run without a space";
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        const int lines = list->GetItemRect(i).height / dc.GetCharHeight();
        EXPECT_GE(lines * width, dc.GetTextExtent(sentences[i]).x) << "lines of sentence " << i;
    }
    panel->Detach();
    frame->Destroy();
    Pump();
}

TEST(Translations, TheEditorStartedInGermanShowsGermanMenusAndMessages) {
    const ChildRun child =
        RunTestsInChild("GermanChild.*", {{"BDS_GERMAN_CHILD", "1"}, {"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, true);
    EXPECT_TRUE(child.Succeeded()) << "the child ended with status " << child.status << " after printing:\n"
                                   << child.printed;
}

// Runs only as the child of the test below, in the language it sets.
TEST(PaletteTabsChild, EveryTabShowsWithoutScrollArrows) {
    const char* language = std::getenv("BDS_TABS_CHILD");
    if (language == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    wxNotebook& notebook = *frame->GetNotebook();
    EXPECT_EQ(3u, notebook.GetPageCount());
    EXPECT_LE(NotebookTabsWidth(notebook), notebook.GetSize().x)
        << "the tabs " << notebook.GetPageText(0) << ", " << notebook.GetPageText(1) << ", " << notebook.GetPageText(2);
    // English keeps the theme's tabs.
    if (std::string(language) == "en") {
        EXPECT_FALSE(HasNarrowTabs(notebook));
    }
    frame->Destroy();
    Pump();
}

TEST(Translations, ThePalettesTabsFitInEveryLanguage) {
    for (const char* language : {"en", "de", "fr", "es", "pt_BR", "ja"}) {
        const ChildRun child = RunTestsInChild(
            "PaletteTabsChild.*", {{"BDS_TABS_CHILD", language}, {"LANGUAGE", language}, {"LANG", "C.UTF-8"}}, true);
        EXPECT_TRUE(child.Succeeded()) << language << ": the child ended with status " << child.status
                                       << " after printing:\n"
                                       << child.printed;
    }
}

// Runs only as the child of the test below, in the language it sets.
TEST(ReadableChild, DialogsShowTheirWholeTextsAndTitles) {
    const char* language = std::getenv("BDS_READABLE_CHILD");
    if (language == nullptr) GTEST_SKIP() << "runs as a child of Translations";
    InstallTranslations();
    ResetPreferences();
    FrameMain* frame = new FrameMain(nullptr, wxID_ANY, wxDefaultPosition);
    frame->Show();
    Pump();
    Map map(30, 20);
    const std::vector<wxDialog*> dialogs = {
        new DialogSettings(frame, &map, wxID_ANY, wxDefaultPosition),
        new DialogInformation(frame, &map, wxID_ANY, wxDefaultPosition),
        new DialogPreferences(frame, wxID_ANY, wxDefaultPosition),
        new DialogReplaceTiles(frame, Element(codes::kPlains), Element(codes::kSea), false,
                               [](const edit::ReplaceRule&) { return std::size_t{0}; }),
        new DialogSwapArmies(frame, false),
        new DialogShortcuts(frame, frame->CommandEntries(), frame->GetKeys()),
        new CommandFinder(frame, frame->CommandEntries()),
        new RecoveryChoices(
            frame, {{"cove.bds", "30 x 20", "2027-01-04 12:00"}, {"[untitled]", "20 x 15", "2027-01-04 12:05"}}),
    };
    for (wxDialog* dialog : dialogs) {
        SCOPED_TRACE(std::string(language) + ": " + dialog->GetTitle().utf8_string());
        dialog->Show();
        Pump();
        ExpectReadable(dialog);
        // The window manager's title bar holds the title, in its bold face,
        // beside the window's icon and buttons.
        const wxFont bold = dialog->GetFont().Bold();
        int title = 0;
        dialog->GetTextExtent(dialog->GetTitle(), &title, nullptr, nullptr, nullptr, &bold);
        EXPECT_GE(dialog->GetClientSize().x, title + 60);
        dialog->Destroy();
        Pump();
    }
    // The undo history's list is laid out before it first shows, at any
    // width of its title (a toolkit warning would end this child).
    wxCommandEvent history(wxEVT_MENU, ID_ViewUndoHistory);
    history.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(history);
    Pump();
    frame->Destroy();
    Pump();
}

TEST(Translations, DialogsShowTheirWholeTextsAndTitlesInEveryLanguage) {
    for (const char* language : {"de", "fr", "es", "pt_BR", "ja"}) {
        const ChildRun child = RunTestsInChild(
            "ReadableChild.*", {{"BDS_READABLE_CHILD", language}, {"LANGUAGE", language}, {"LANG", "C.UTF-8"}}, true);
        EXPECT_TRUE(child.Succeeded()) << language << ": the child ended with status " << child.status
                                       << " after printing:\n"
                                       << child.printed;
    }
}

TEST(Translations, ProblemSentencesInJapaneseFitTheList) {
    const ChildRun child = RunTestsInChild(
        "JapaneseChild.*", {{"BDS_JAPANESE_PROBLEMS_CHILD", "1"}, {"LANGUAGE", "ja"}, {"LANG", "C.UTF-8"}}, true);
    EXPECT_TRUE(child.Succeeded()) << "the child ended with status " << child.status << " after printing:\n"
                                   << child.printed;
}

// Without a catalog for the language every text stays as it is written.
TEST(Translations, EnglishIsTheTextAsWritten) {
    EXPECT_EQ("&File", wxGetTranslation("&File"));
    EXPECT_EQ("Failed to open the selected file.", wxGetTranslation("Failed to open the selected file."));
    EXPECT_EQ(
        "There is not enough memory to recover the map \"cove.bds\". Its copy is kept and offered again at the "
        "next start.",
        RecoverySession::NoMemoryMessage("cove.bds"));
    EXPECT_EQ("There is not enough memory to recover the map. Its copy is kept and offered again at the next start.",
              RecoverySession::NoMemoryMessage(""));
}
