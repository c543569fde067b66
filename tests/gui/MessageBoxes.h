#pragma once
// Expectations of the message boxes the window tests answer with
// wxTEST_DIALOG.

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "ui/Globals.h"

// A message box saying `text`, answered with OK.
class Told : public wxExpectModal<wxMessageDialog> {
public:
    explicit Told(const wxString& text) : wxExpectModal<wxMessageDialog>(wxID_OK), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(m_text, dialog->GetMessage());
        return wxID_OK;
    }

private:
    wxString m_text;
};

// An error box of the program saying `text`: its title, just OK and the
// error icon; answered with OK.
class ErrorBox : public wxExpectModalBase<wxMessageDialog, ErrorBox> {
public:
    explicit ErrorBox(const wxString& text) : m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(m_text, dialog->GetMessage());
        EXPECT_EQ(g_messageboxTitle, dialog->GetTitle());
        const long style = dialog->GetMessageDialogStyle();
        EXPECT_EQ(wxOK, style & (wxOK | wxCANCEL | wxYES_NO));
        EXPECT_EQ(wxICON_ERROR, style & wxICON_MASK);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "error box \"" + m_text + "\""; }

private:
    wxString m_text;
};
