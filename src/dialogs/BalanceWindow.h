#pragma once
// Map Balance: a window beside the map that follows the edits and tells who
// reaches what first on foot. A row per army with the neutral properties it
// reaches first by kind and in all, its steps to the nearest neutral city
// and from its HQ to the other HQs; the contested and unreachable
// properties, each of which centres the canvas on itself when clicked; and
// one sentence of verdict. It exists only while it is shown.

#include <memory>
#include <vector>

#include <wx/frame.h>

#include "analysis/Balance.h"
#include "model/Translatable.h"

class wxListBox;
class wxPanel;
class wxStaticText;
class wxFlexGridSizer;

// What the window needs from its owner.
class BalanceHost {
public:
    // Scrolls the canvas so that cell (x, y) lies as near the middle of its
    // view as the map allows.
    virtual void ShowCell(int x, int y) = 0;
    // The user closed the window; the owner destroys it.
    virtual void BalanceClosed() = 0;

protected:
    ~BalanceHost() = default;
};

class BalanceWindow : public wxFrame {
public:
    static constexpr const char* kTitle = BDS_TEXT("Map Balance");
    // "Measuring..." until the first race arrives.
    static constexpr const char* kMeasuring = BDS_TEXT("Measuring...");

    BalanceWindow(wxWindow* parent, BalanceHost* host);

    // Shows the figures of a finished race, and below its verdict those of
    // the other movers' races of the same map (ground vehicles, vessels,
    // aircraft), when there are any.
    void ShowBalance(std::shared_ptr<const analysis::Balance> balance,
                     std::vector<std::shared_ptr<const analysis::Balance>> others = {});

    // What the window shows, as a user reads it: the table's cells row by
    // row (the header first), the properties' list and the verdict.
    std::vector<std::vector<wxString>> GetTable() const;
    wxListBox* GetProperties() const { return m_properties; }
    wxString GetVerdict() const;
    // The other movers' verdicts, a line each ("Ground vehicles: ...").
    wxString GetOtherVerdicts() const;
    // The cells of the list's entries, in its order.
    const std::vector<analysis::Cell>& GetPropertyCells() const { return m_cells; }

private:
    void EvClose(wxCloseEvent& event);
    void EvListBox_Property(wxCommandEvent& event);

    BalanceHost* m_host;
    std::shared_ptr<const analysis::Balance> m_balance;
    wxPanel* m_panel = nullptr;
    wxFlexGridSizer* m_table = nullptr;
    std::vector<std::vector<wxStaticText*>> m_rows;
    wxListBox* m_properties = nullptr;
    wxStaticText* m_verdict = nullptr;
    wxStaticText* m_others = nullptr;
    std::vector<std::shared_ptr<const analysis::Balance>> m_otherRaces;
    std::vector<analysis::Cell> m_cells;
};
