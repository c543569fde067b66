#pragma once
// Whether a dialog shows every text of its controls whole.

#include <wx/dialog.h>
#include <wx/gdicmn.h>

// The part of a control that shows something: a label's text where its
// alignment puts it, the whole window of any other control.
wxRect InkRect(wxWindow* window);

// Every control of a dialog shows its whole text: a label, check box, radio
// button or button is at least as large as its text needs, no control
// reaches beyond the client area, and no two controls overlap (group boxes
// and lines are frames around or between the others).
void ExpectReadable(wxDialog* dialog);
