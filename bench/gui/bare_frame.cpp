// The floor of the editor's start-up: a bare toolkit program with one frame
// holding a menu bar, a status bar and a panel that paints once, built with
// the editor's flags and started the way the editor starts (no OpenGL
// stack at display open). With BDS_QUIT_AFTER_FIRST_PAINT set it ends right
// after the panel's first paint, as the editor does after its canvas's;
// bench/startup_times.py measures both side by side.

#include <cstdio>
#include <cstdlib>

#include <glib.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

namespace {

class BarePanel : public wxPanel {
public:
    explicit BarePanel(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(480, 320)) {
        Bind(wxEVT_PAINT, &BarePanel::EvPaint, this);
    }

private:
    void EvPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(GetClientRect());
        if (m_painted || !std::getenv("BDS_QUIT_AFTER_FIRST_PAINT")) return;
        m_painted = true;
        wxTheApp->CallAfter([] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    }

    bool m_painted = false;
};

}  // namespace

class BareApp : public wxApp {
public:
    bool OnInit() override {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Bare frame");
        wxMenu* file = new wxMenu;
        file->Append(wxID_NEW, "&New\tCtrl+N");
        file->Append(wxID_OPEN, "&Open...\tCtrl+O");
        file->AppendSeparator();
        file->Append(wxID_EXIT, "E&xit\tAlt+F4");
        wxMenuBar* menuBar = new wxMenuBar;
        menuBar->Append(file, "&File");
        frame->SetMenuBar(menuBar);
        frame->CreateStatusBar(2);
        new BarePanel(frame);
        frame->Fit();
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(BareApp);

int main(int argc, char** argv) {
    g_set_prgname("bare_frame");
    setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
