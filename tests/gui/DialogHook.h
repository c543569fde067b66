#pragma once
// The modal-dialog hook of the window tests: wxTEST_DIALOG answers the
// dialogs a test expects; a dialog nobody expected fails the test and is
// answered with Cancel, so a wrong question never blocks the test run.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <wx/dialog.h>
#include <wx/testing.h>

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
