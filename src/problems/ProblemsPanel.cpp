#include "problems/ProblemsPanel.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/vlbox.h>

#include "model/Translatable.h"
#include "problems/ProblemsHost.h"

const char ProblemsPanel::kNoProblems[] = BDS_TEXT("No problems found");

namespace {

// The pause after an edit before the map is checked again: a stroke's
// cells follow each other faster than this.
constexpr int kWaitMs = 250;
// How often the panel looks for the worker's answer while it works.
constexpr int kPollMs = 40;

constexpr int kMargin = 4;  // around a problem's sentence

}  // namespace

// The problems' sentences, each wrapped to the list's width.
class ProblemList : public wxVListBox {
public:
    explicit ProblemList(wxWindow* parent) : wxVListBox(parent, wxID_ANY) {
        // A new width wraps the sentences anew.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            if (GetClientSize().x != m_width) {
                m_width = GetClientSize().x;
                SetItemCount(m_lines.size());
                Refresh();
            }
        });
    }

    void SetLines(std::vector<wxString> lines) {
        m_lines = std::move(lines);
        SetItemCount(m_lines.size());
        SetSelection(wxNOT_FOUND);
        Refresh();
    }
    const std::vector<wxString>& GetLines() const { return m_lines; }

private:
    // The sentence broken at spaces into lines that fit the width; a word
    // wider than the width (a run of a language written without spaces)
    // goes on from where the line is and is broken between its characters.
    std::vector<wxString> Wrapped(wxDC& dc, size_t n) const {
        const int width = std::max(1, GetClientSize().x - 2 * kMargin);
        std::vector<wxString> lines;
        wxString line;
        for (const wxString& word : wxSplit(m_lines[n], ' ', '\0')) {
            const wxString longer = line.empty() ? word : line + ' ' + word;
            if (dc.GetTextExtent(longer).x <= width) {
                line = longer;
                continue;
            }
            if (!line.empty() && dc.GetTextExtent(word).x <= width) {
                lines.push_back(line);
                line = word;
                continue;
            }
            line = longer;
            wxArrayInt extents;
            while (line.length() > 1 && dc.GetPartialTextExtents(line, extents) && extents.Last() > width) {
                size_t fit = 1;
                while (fit < extents.size() && extents[fit] <= width) ++fit;
                lines.push_back(line.Left(fit));
                line = line.Mid(fit);
            }
        }
        lines.push_back(line);
        return lines;
    }

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        dc.SetFont(GetFont());
        dc.SetTextForeground(
            wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
        const int lineHeight = dc.GetCharHeight();
        int y = rect.y + kMargin;
        for (const wxString& line : Wrapped(dc, n)) {
            dc.DrawText(line, rect.x + kMargin, y);
            y += lineHeight;
        }
    }

    wxCoord OnMeasureItem(size_t n) const override {
        wxClientDC dc(const_cast<ProblemList*>(this));
        dc.SetFont(GetFont());
        return static_cast<wxCoord>(Wrapped(dc, n).size()) * dc.GetCharHeight() + 2 * kMargin;
    }

    std::vector<wxString> m_lines;
    int m_width = -1;
};

ProblemsPanel::ProblemsPanel(wxWindow* parent, ProblemsHost* host)
    : wxPanel(parent, wxID_ANY), m_host(host), m_wait(this), m_poll(this) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Titled as the other panels of the column are.
    sizer->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(wxTRANSLATE("Problems"))), 0, wxBOTTOM, 2);
    m_list = new ProblemList(this);
    m_empty = new wxStaticText(this, wxID_ANY, wxGetTranslation(wxString::FromUTF8(kNoProblems)));
    sizer->Add(m_list, 1, wxEXPAND);
    sizer->Add(m_empty, 0, wxALL, 4);
    SetSizer(sizer);
    // Nothing is said before the first answer.
    m_list->Hide();
    m_empty->Hide();
    Bind(wxEVT_TIMER, &ProblemsPanel::EvTimer_Wait, this, m_wait.GetId());
    Bind(wxEVT_TIMER, &ProblemsPanel::EvTimer_Poll, this, m_poll.GetId());
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &ProblemsPanel::EvListBox_DoubleClick, this);
}

ProblemsPanel::~ProblemsPanel() {
    m_wait.Stop();
    m_poll.Stop();
}

void ProblemsPanel::MapChanged() {
    if (m_host) m_wait.StartOnce(kWaitMs);
}

void ProblemsPanel::Detach() {
    m_wait.Stop();
    m_poll.Stop();
    m_host = nullptr;
}

void ProblemsPanel::CheckNow() {
    m_wait.Stop();
    if (!m_host) return;
    m_runner.Submit(m_host->GetProblemsMap(), m_host->GetProblemsOptions());
    if (!m_poll.IsRunning()) m_poll.Start(kPollMs);
}

wxWindow* ProblemsPanel::GetList() const { return m_list; }

std::vector<wxString> ProblemsPanel::GetSentences() const { return m_list->GetLines(); }

wxStaticText* ProblemsPanel::GetEmptyText() const { return m_empty->IsShown() ? m_empty : nullptr; }

bool ProblemsPanel::Checking() const { return m_wait.IsRunning() || m_runner.Busy() || m_poll.IsRunning(); }

void ProblemsPanel::EvTimer_Wait(wxTimerEvent&) { CheckNow(); }

void ProblemsPanel::EvTimer_Poll(wxTimerEvent&) {
    std::uint64_t number = 0;
    std::vector<analysis::Problem> problems;
    if (m_runner.Take(number, problems)) ShowAnswer(std::move(problems));
    if (!m_runner.Busy()) m_poll.Stop();
}

void ProblemsPanel::ShowAnswer(std::vector<analysis::Problem> problems) {
    m_problems = std::move(problems);
    std::vector<wxString> lines;
    const auto translate = [](const std::string& english) {
        return wxGetTranslation(wxString::FromUTF8(english)).utf8_string();
    };
    for (const analysis::Problem& problem : m_problems)
        lines.push_back(wxString::FromUTF8(problem.phrase.Text(translate)));
    Freeze();
    m_list->SetLines(std::move(lines));
    const bool none = m_problems.empty();
    m_list->Show(!none);
    m_empty->Show(none);
    Layout();
    Thaw();
}

void ProblemsPanel::EvListBox_DoubleClick(wxCommandEvent& event) {
    const int row = event.GetSelection();
    if (!m_host || row < 0 || static_cast<std::size_t>(row) >= m_problems.size()) return;
    m_host->ShowProblem(m_problems[static_cast<std::size_t>(row)]);
}
