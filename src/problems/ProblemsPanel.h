#pragma once
// The problem list: a panel of the main window listing what is wrong with
// the current map for play, one sentence per problem, or "No problems
// found". It follows the edits: a change restarts a short wait, after which
// a snapshot of the map is checked on a worker thread (analysis::LintRunner),
// so that no stroke ever waits for the checks; the list changes when the
// answer for the latest snapshot comes. A double click on a problem asks the
// host to show it.

#include <vector>

#include <wx/panel.h>
#include <wx/timer.h>

#include "analysis/Lint.h"
#include "analysis/LintRunner.h"

class wxStaticText;
class ProblemsHost;
class ProblemList;

class ProblemsPanel : public wxPanel {
public:
    ProblemsPanel(wxWindow* parent, ProblemsHost* host);
    ~ProblemsPanel() override;

    // The map or what the checks compare it with changed: check it again
    // after a short wait.
    void MapChanged();
    // Checks the map now, without the wait.
    void CheckNow();
    // The host goes away: the panel checks nothing more.
    void Detach();

    // What the list shows, in its order.
    const std::vector<analysis::Problem>& GetProblems() const { return m_problems; }
    // The sentences the list shows, in the user's language, in its order.
    std::vector<wxString> GetSentences() const;
    // The list's window; double-clicking its row n shows problem n.
    wxWindow* GetList() const;
    // The text "No problems found" while the list is empty, else null.
    wxStaticText* GetEmptyText() const;
    // Whether a check is waiting or under way.
    bool Checking() const;

    // The text "No problems found" of an empty list.
    static const char kNoProblems[];

private:
    void ShowAnswer(std::vector<analysis::Problem> problems);
    void EvTimer_Wait(wxTimerEvent& event);
    void EvTimer_Poll(wxTimerEvent& event);
    void EvListBox_DoubleClick(wxCommandEvent& event);

    ProblemsHost* m_host;
    ProblemList* m_list = nullptr;
    wxStaticText* m_empty = nullptr;
    wxTimer m_wait;  // the pause after an edit
    wxTimer m_poll;  // looks for the worker's answer
    analysis::LintRunner m_runner;
    std::vector<analysis::Problem> m_problems;
};
