#include "problems/ProblemsPanel.h"

#include <cstdint>
#include <utility>

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "problems/ProblemsHost.h"

const char ProblemsPanel::kNoProblems[] = "No problems found";

namespace {

// The pause after an edit before the map is checked again: a stroke's
// cells follow each other faster than this.
constexpr int kWaitMs = 250;
// How often the panel looks for the worker's answer while it works.
constexpr int kPollMs = 40;

}  // namespace

ProblemsPanel::ProblemsPanel(wxWindow* parent, ProblemsHost* host)
    : wxPanel(parent, wxID_ANY), m_host(host), m_wait(this), m_poll(this) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    m_empty = new wxStaticText(this, wxID_ANY, kNoProblems);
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

void ProblemsPanel::MapChanged() { m_wait.StartOnce(kWaitMs); }

void ProblemsPanel::CheckNow() {
    m_wait.Stop();
    m_runner.Submit(m_host->GetProblemsMap(), m_host->GetProblemsOptions());
    if (!m_poll.IsRunning()) m_poll.Start(kPollMs);
}

bool ProblemsPanel::Checking() const { return m_wait.IsRunning() || m_runner.Busy() || m_poll.IsRunning(); }

void ProblemsPanel::EvTimer_Wait(wxTimerEvent&) { CheckNow(); }

void ProblemsPanel::EvTimer_Poll(wxTimerEvent&) {
    std::uint64_t number = 0;
    std::vector<analysis::Problem> problems;
    if (m_runner.Take(number, problems)) Show(std::move(problems));
    if (!m_runner.Busy()) m_poll.Stop();
}

void ProblemsPanel::Show(std::vector<analysis::Problem> problems) {
    m_problems = std::move(problems);
    wxArrayString lines;
    for (const analysis::Problem& problem : m_problems) lines.Add(wxString::FromUTF8(problem.message));
    Freeze();
    m_list->Set(lines);
    const bool none = m_problems.empty();
    m_list->Show(!none);
    m_empty->Show(none);
    Layout();
    Thaw();
}

void ProblemsPanel::EvListBox_DoubleClick(wxCommandEvent& event) {
    const int row = event.GetSelection();
    if (row < 0 || static_cast<std::size_t>(row) >= m_problems.size()) return;
    m_host->ShowProblem(m_problems[static_cast<std::size_t>(row)]);
}
