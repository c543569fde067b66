// The main window's status bar: the map's name, the pointer's cell and
// tile, the marks of the symmetry mode and of the view, and the view
// settings kept for the next start.

#include <algorithm>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/statusbr.h>

#include "analysis/Balance.h"
#include "app/FrameMain.h"
#include "app/StatusFields.h"
#include "canvas/DrawPanel.h"
#include "edit/MapInformation.h"
#include "edit/Shapes.h"
#include "edit/Symmetry.h"
#include "io/ViewSettings.h"
#include "layout/Layout.h"
#include "layout/Placement.h"
#include "layout/View.h"
#include "model/Refusal.h"
#include "model/TileCodes.h"
#include "model/TileNames.h"
#include "palette/Page.h"
#include "problems/ProblemsPanel.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/ThemeLook.h"
#include "ui/Translate.h"

namespace {

// The mode as the status bar names it.
const char* SymmetryName(edit::Symmetry mode) {
    switch (mode) {
        case edit::Symmetry::LeftRight: return N_("Left and Right");
        case edit::Symmetry::TopBottom: return N_("Top and Bottom");
        case edit::Symmetry::Point: return N_("Point");
        case edit::Symmetry::FourWays: return N_("Four Ways");
        case edit::Symmetry::None: break;
    }
    return N_("None");
}

// A status bar whose texts about the pointer are painted with the next
// frame: the toolkit's own paints each new text at once, which a drag over
// the canvas would pay for at every move.
class PointerStatusBar : public wxStatusBar {
public:
    PointerStatusBar(wxWindow* parent, wxWindowID id, long style) : wxStatusBar(parent, id, style) {
        m_look.Follow(*this);
        // The theme's background, with no drawing context made to offer
        // erasing it first (the bar takes no such offer).
        SetBackgroundStyle(wxBG_STYLE_SYSTEM);
        Bind(wxEVT_PAINT, &PointerStatusBar::EvPaint, this);
        // Before the toolkit's own handler, which places the fields.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            FitWidths();
            event.Skip();
        });
    }

    // The fields and their widths as SetFieldsCount takes them, with the
    // least width of one field of a share: where its share of the bar would
    // be narrower, it has that width and the other shares divide the rest.
    void SetFields(const std::vector<int>& widths, int field, int least) {
        m_widths = widths;
        m_leastField = field;
        m_least = least;
        SetFieldsCount(static_cast<int>(widths.size()), widths.data());
        FitWidths();
    }

    // The theme's font and colours, held (ui/ThemeLook.h).
    wxVisualAttributes GetDefaultAttributes() const override {
        return m_look.Get([this] { return wxStatusBar::GetDefaultAttributes(); });
    }

    void SetTextForNextFrame(const wxString& text, int field) {
        m_nextFrame = true;
        SetStatusText(text, field);
        m_nextFrame = false;
    }

protected:
    void DoUpdateStatusText(int field) override {
        if (!m_nextFrame) {
            wxStatusBar::DoUpdateStatusText(field);
            return;
        }
        wxRect rect;
        if (GetFieldRect(field, rect)) RefreshRect(rect);
    }

private:
    // The toolkit's paint, drawing only the fields that the repaint
    // touches (a field's text is clipped to it; a raised or sunken field's
    // border reaches a pixel beyond it), with the text's height measured
    // once for a font: a new pointer text repaints one field at every frame
    // of a drag.
    void EvPaint(wxPaintEvent& event) {
        if (ShowsSizeGrip()) {
            event.Skip();
            return;
        }
        wxPaintDC dc(this);
        const wxFont font = GetFont();
        if (font.IsOk()) dc.SetFont(font);
        if (!m_textHeightFont.IsOk() || font != m_textHeightFont) {
            m_textHeight = dc.GetCharHeight();
            m_textHeightFont = font;
        }
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxRegion& update = GetUpdateRegion();
        for (int i = 0; i < GetFieldsCount(); ++i) {
            wxRect rect;
            if (!GetFieldRect(i, rect)) continue;
            const int style = GetEffectiveFieldStyle(i);
            const int reach = style == wxSB_RAISED || style == wxSB_SUNKEN ? 1 : 0;
            if (!Ellipsizes() && update.Contains(rect.Inflate(reach)) == wxOutRegion) continue;
            DrawField(dc, i, m_textHeight);
        }
    }

    // Whether a text too long for its field is shortened with an ellipsis.
    bool Ellipsizes() const { return HasFlag(wxSTB_ELLIPSIZE_START | wxSTB_ELLIPSIZE_MIDDLE | wxSTB_ELLIPSIZE_END); }

    // The toolkit's drawing of a field's text (with the size grip, an
    // ellipsis or tips the toolkit's own), drawn by the graphics context
    // itself: a drawing context's text is measured again for a bounding
    // box that no paint asks for.
    void DrawFieldText(wxDC& dc, const wxRect& rect, int i, int textHeight) override {
        if (ShowsSizeGrip() || Ellipsizes() || HasFlag(wxSTB_SHOW_TIPS)) {
            wxStatusBar::DrawFieldText(dc, rect, i, textHeight);
            return;
        }
        const wxString text = GetStatusText(i);
        if (text.empty()) return;
        constexpr int kMargin = 2;  // on either side of the text
        dc.SetClippingRegion(rect);
        // A pixel right and down of the margin, as the toolkit draws it.
        const int x = rect.x + kMargin + 1;
        const int y = static_cast<int>((rect.height - textHeight) / 2 + rect.y + 0.5) + 1;
        wxGraphicsContext* context = dc.GetGraphicsContext();
        if (context && text.find('\n') == wxString::npos) {
            context->DrawText(text, x, y);
        } else {
            dc.DrawText(text, x, y);
        }
        dc.DestroyClippingRegion();
    }

    // The widths of SetFields for the bar's present width.
    void FitWidths() {
        const int count = static_cast<int>(m_widths.size());
        if (count == 0 || count != GetFieldsCount()) return;
        const std::vector<int> widths = layout::StatusWidths(m_widths, GetClientSize().x, m_leastField, m_least);
        bool same = true;
        for (int i = 0; i < count; ++i) same = same && GetStatusWidth(i) == widths[i];
        if (!same) SetStatusWidths(count, widths.data());
    }

    std::vector<int> m_widths;  // as SetFields was given them
    int m_leastField = -1;      // the field with a least width, or -1
    int m_least = 0;            // its least width
    bool m_nextFrame = false;
    ThemeLook m_look;
    wxFont m_textHeightFont;  // the font m_textHeight was measured for
    int m_textHeight = 0;
};

// Sets a text about the pointer in `frame`'s status bar.
void SetPointerText(wxFrame& frame, const wxString& text, int field) {
    if (auto* bar = dynamic_cast<PointerStatusBar*>(frame.GetStatusBar())) {
        bar->SetTextForNextFrame(text, field);
    } else {
        frame.SetStatusText(text, field);
    }
}

// The width of a field that holds the given text.
int FieldWidth(const wxStatusBar* statusBar, const wxString& longest) {
    return statusBar->GetTextExtent(longest).x + 16;
}

// Every field's width. The pointer's cell holds the largest cell of the
// largest map and the selection's size a selection as large as it, whole
// in a small window too. The others share the rest of the bar in
// proportion to their longest usual texts (a help text, a refused tile, two
// armies' steps, the longest mode, the longest view), so that a window wide
// enough shows each whole and the places depend on the window's width only.
std::vector<int> FieldWidths(const wxStatusBar* statusBar) {
    std::vector<int> widths(kStatusFieldCount);
    const auto share = [statusBar](const wxString& longest) { return -FieldWidth(statusBar, longest); };
    widths[kStatusName] = share(Tr("View the map status, such as number of buildings and units."));
    widths[kStatusCell] = FieldWidth(statusBar, "X: 9999, Y: 9999");
    const Element rifleman(codes::kRifleman), sea(codes::kSea);
    widths[kStatusTile] = share(
        Tr(Phrase(BDS_TEXT("%s - %s"), {tile::NamePhrase(sea), RefusalPhrase(Refusal::UnitGround, rifleman, sea)})));
    widths[kStatusSteps] = share("Vantor 99, Caldrus 99 steps");
    widths[kStatusSelection] = FieldWidth(statusBar, wxString::FromUTF8("9999 \u00D7 9999"));
    widths[kStatusSymmetry] = share(Tr("Symmetry: ") + Tr("Top and Bottom"));
    widths[kStatusView] = share(Tr(layout::ViewMarkPhrase(400, true, false)));
    return widths;
}

}  // namespace

void FrameMain::BuildStatusBar() {
    // Status bar: field 0 for help texts and the map's name, field 1 for
    // the pointer's cell, then the fields of StatusField.
    PointerStatusBar* statusBar = new PointerStatusBar(this, ID_StatusBar, 0);
    // The window's and the bar's font held rather than asked of the theme
    // at every paint, which a drag over the canvas repeats at every move.
    // (Their colours stay the theme's: the bar's text is the theme's.)
    SetFont(GetFont());
    statusBar->SetFont(statusBar->GetFont());
    // The name of a new map is whole in every window wide enough for it,
    // whatever the share of the help texts gives its field.
    statusBar->SetFields(FieldWidths(statusBar), kStatusName, FieldWidth(statusBar, StatusNameText(Map())));
    SetStatusBar(statusBar);
    SetStatusBarPane(0);
    UpdateStatusName();
    UpdateMouseCoordinates();
    // A menu or another window over the canvas: the pointer has left it.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        UpdateMouseCoordinates();
        event.Skip();
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (!event.GetActive()) UpdateMouseCoordinates();
        // Back from another program: it may have changed the map's file.
        // Looked at once the activation is over, never inside a question.
        if (event.GetActive() && !m_checkingFile) CallAfter([this] { CheckFileChanged(); });
        event.Skip();
    });
}

wxString FrameMain::StatusNameText(const Map& map) {
    // A name or author of any length the file may hold shows shortened.
    return wxString::Format(Tr("%s (by %s)"), wxString::FromUTF8(ShortMapText(map.GetName())),
                            wxString::FromUTF8(ShortMapText(map.GetAuthor())));
}

bool FrameMain::UpdateStatusName() {
    SetStatusText(StatusNameText(m_document.GetMap()), 0);
    return true;
}

bool FrameMain::UpdateMouseCoordinates() {
    SetStatusText(wxEmptyString, 1);
    ShowPointerTile(-1, -1);
    return true;
}

bool FrameMain::UpdateMouseCoordinates(long x, long y) {
    if (m_cellText.empty() || x != m_cellTextX || y != m_cellTextY) {
        m_cellText = "X: " + wxString::Format("%ld", x + 1) + ", Y: " + wxString::Format("%ld", y + 1);
        m_cellTextX = x;
        m_cellTextY = y;
    }
    SetPointerText(*this, m_cellText, 1);
    return true;
}

void FrameMain::ShowSymmetry() {
    // The status bar marks a mode in a field of its own; the canvas draws
    // the axes. The pointer's tile may be refused otherwise now.
    RefreshPointerTile();
    ShowStatusFields();
    m_drawPanel->Refresh();
    SaveViewSettings();
}

void FrameMain::ShowStatusFields() {
    wxStatusBar* statusBar = GetStatusBar();
    if (!statusBar) return;
    const edit::Symmetry mode = m_document.GetSymmetry();
    const wxString symmetry = mode == edit::Symmetry::None ? wxString() : Tr("Symmetry: ") + Tr(SymmetryName(mode));
    // Written only when changed, so that an unchanged field is not drawn
    // again; the texts about the pointer with the next frame.
    const struct {
        StatusField field;
        const wxString& text;
    } fields[] = {{kStatusTile, m_tileText},
                  {kStatusSteps, m_stepsText},
                  {kStatusSelection, m_selectionMark},
                  {kStatusSymmetry, symmetry},
                  {kStatusView, m_viewMark}};
    for (const auto& f : fields) {
        if (statusBar->GetStatusText(f.field) == f.text) continue;
        if (f.field == kStatusTile || f.field == kStatusSteps) {
            SetPointerText(*this, f.text, f.field);
        } else {
            statusBar->SetStatusText(f.text, f.field);
        }
    }
}

void FrameMain::ShowSelectionSize() {
    // The size of the selection drawn or floating, in a field of its own.
    Rect cells;
    const wxString mark =
        m_drawPanel->SelectionExtent(cells)
            ? wxString::FromUTF8(std::to_string(cells.width) + " \u00D7 " + std::to_string(cells.height))
            : wxString();
    if (mark == m_selectionMark) return;
    m_selectionMark = mark;
    ShowStatusFields();
}

void FrameMain::ShowPointerTile(long x, long y) {
    m_pointerTileX = x;
    m_pointerTileY = y;
    // Empty off the map, and while the window is being built.
    const bool over = m_drawPanel && m_links && x >= 0 && y >= 0;
    const Phrase tile =
        over ? edit::PointerCellPhrase(m_document.GetMap(), m_drawPanel->GetMode(), GetSelectedPage()->GetCurrent(),
                                       static_cast<int>(x), static_cast<int>(y))
             : Phrase();
    // How far each army is, while the territory shows.
    const analysis::StepField* field = m_showTerritory && m_balance ? m_balance->field.get() : nullptr;
    const Phrase stepsPhrase =
        over && field ? analysis::StepsPhrase(*field, static_cast<int>(x), static_cast<int>(y)) : Phrase();
    // The same words as the last time (the pointer moving over one kind of
    // cell, a stroke) keep their text.
    if (tile != m_tilePhrase) {
        m_tilePhrase = tile;
        m_tilePhraseText = Tr(tile);
    }
    if (stepsPhrase != m_stepsPhrase) {
        m_stepsPhrase = stepsPhrase;
        m_stepsPhraseText = Tr(stepsPhrase);
    }
    const wxString& text = m_tilePhraseText;
    const wxString& steps = m_stepsPhraseText;
    if (text == m_tileText && steps == m_stepsText) return;
    m_tileText = text;
    m_stepsText = steps;
    ShowStatusFields();
}

void FrameMain::RefreshPointerTile() {
    if (m_pointerTextsHeld) return;
    ShowPointerTile(m_pointerTileX, m_pointerTileY);
}

void FrameMain::ViewOptionsChanged() {
    // Another zoom may need scroll bars that a small canvas cannot hold.
    LayoutContent();
    const int zoom = m_drawPanel->GetZoom();
    const bool grid = m_drawPanel->GetShowGrid();
    const bool units = m_drawPanel->GetShowUnits();
    const wxString mark = Tr(layout::ViewMarkPhrase(zoom, grid, units));
    if (mark != m_viewMark) {
        m_viewMark = mark;
        ShowStatusFields();
    }
    SaveViewSettings();
}

void FrameMain::SaveViewSettings() {
    // Kept for the next start, written only when a value changed; a state
    // folder that cannot be written only loses that. The window's place is
    // noted when it closes.
    io::ViewSettings settings = m_viewSettings;
    settings.zoom = m_drawPanel->GetZoom();
    settings.grid = m_drawPanel->GetShowGrid();
    settings.units = m_drawPanel->GetShowUnits();
    settings.overview = m_overview != nullptr;
    settings.history = m_historyPanel != nullptr;
    settings.symmetry = static_cast<int>(m_document.GetSymmetry());
    settings.problems = m_problems && m_problems->IsShown();
    settings.territory = m_showTerritory;
    if (settings == m_viewSettings) return;
    m_viewSettings = settings;
    const std::string file = io::ViewSettingsFile();
    if (!file.empty()) settings.Save(file);
}

void FrameMain::RememberWindowPlace() {
    // The place of the window as the user left it, unmaximised.
    m_viewSettings.maximized = IsMaximized();
    if (!IsMaximized() && !IsIconized()) {
        const wxRect r = GetRect();
        m_viewSettings.windowX = r.x;
        m_viewSettings.windowY = r.y;
        m_viewSettings.windowWidth = r.width;
        m_viewSettings.windowHeight = r.height;
    }
    const std::string file = io::ViewSettingsFile();
    if (!file.empty()) m_viewSettings.Save(file);
}

void FrameMain::RestoreWindowPlace() {
    const io::ViewSettings& kept = m_viewSettings;
    if (kept.windowWidth > 0 && kept.windowHeight > 0) {
        // Kept on the screen, however the screens changed since.
        const wxRect display = wxGetClientDisplayRect();
        const Rect inside = layout::KeepInside({kept.windowX, kept.windowY, std::min(kept.windowWidth, display.width),
                                                std::min(kept.windowHeight, display.height)},
                                               {display.x, display.y, display.width, display.height});
        SetSize(inside.x, inside.y, inside.width, inside.height);
    }
    if (kept.maximized) Maximize(true);
}
