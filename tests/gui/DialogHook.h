#pragma once
// The modal-dialog hook of the window tests: wxTEST_DIALOG answers the
// dialogs a test expects; a dialog nobody expected fails the test and is
// answered with Cancel, so a wrong question never blocks the test run.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/utils.h>

class DialogHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    int Enter(wxDialog* dialog) override {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS DialogHook

// Expects a dialog of type T: `act` plays the user and returns how the
// dialog ended.
template <class T>
class Expect : public wxExpectModalBase<T, Expect<T>> {
public:
    explicit Expect(std::function<int(T*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_act(dialog); }

private:
    std::function<int(T*)> m_act;
};

// Chooses `path` in a file dialog and answers OK; the native chooser takes
// the new folder in asynchronously.
inline int ChoosePath(wxFileDialog* dialog, const wxString& path) {
    dialog->SetPath(path);
    for (int i = 0; i < 200 && dialog->GetPath() != path; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(path, dialog->GetPath());
    return wxID_OK;
}
