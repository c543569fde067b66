#pragma once
// The dialogs of the commands on the selection or the whole map: Replace
// Tiles (a tile to find, a tile to put in its place, whether any army's
// building or unit of the kind matches, and how many cells will change) and
// Swap Armies (the two armies to exchange).

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/dialog.h>

#include "edit/RegionEdits.h"
#include "model/Element.h"

class wxCheckBox;
class wxChoice;
class wxStaticText;

class DialogReplaceTiles : public wxDialog {
public:
    // `find` and `with` are chosen at first (tiles not in the list choose
    // the first one); `inSelection` names the scope; `count` tells how many
    // cells a rule would change.
    DialogReplaceTiles(wxWindow* parent, Element find, Element with, bool inSelection,
                       std::function<std::size_t(const edit::ReplaceRule&)> count);

    // The rule the dialog shows.
    edit::ReplaceRule Rule() const;

    wxChoice* m_find = nullptr;
    wxChoice* m_with = nullptr;
    wxCheckBox* m_anyArmy = nullptr;
    wxStaticText* m_scope = nullptr;
    wxStaticText* m_count = nullptr;

private:
    void ShowCount();

    std::vector<Element> m_tiles;
    std::function<std::size_t(const edit::ReplaceRule&)> m_countOf;
};

class DialogSwapArmies : public wxDialog {
public:
    DialogSwapArmies(wxWindow* parent, bool inSelection);

    int GetFirst() const;
    int GetSecond() const;

    wxChoice* m_first = nullptr;
    wxChoice* m_second = nullptr;
    wxStaticText* m_scope = nullptr;

private:
    void ShowChoice();
};
