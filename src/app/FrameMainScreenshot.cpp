// The Screenshot command: the save dialog, and the picture of the whole map
// written through the core's screenshot writer (the same one bdsmap uses),
// with the progress dialog for long work. The window only asks, shows
// progress and picks the message box.

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "app/FileFailureBox.h"
#include "app/FrameMain.h"
#include "app/ScreenshotProgress.h"
#include "app/ScreenshotTypes.h"
#include "image/ScreenshotWriter.h"
#include "io/SafeFile.h"
#include "render/Screenshot.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

double g_screenshotProgressDelay = 0.5;

const ScreenshotType kScreenshotTypes[kScreenshotTypeCount] = {
    {N_("Portable Network Graphics"), render::ImageFormat::kPng, 1},
    {N_("Half-Sized PNG"), render::ImageFormat::kPng, 2},
    {N_("Windows Bitmap"), render::ImageFormat::kBmp, 1},
    {N_("Joint Photographic Experts Group"), render::ImageFormat::kJpeg, 1},
    {N_("X PixMap"), render::ImageFormat::kXpm, 1},
    {N_("Miniature-Sized Windows Icon"), render::ImageFormat::kIco, -1},
};

wxString ScreenshotWildcard() {
    wxString list;
    for (const ScreenshotType& type : kScreenshotTypes) {
        const wxString pattern = wxString("*.") + render::ExtensionOf(type.format);
        list << (list.empty() ? "" : "|") << Tr(type.label) << " (" << pattern << ")|" << pattern;
    }
    return list;
}

int DivisorOfFilter(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kScreenshotTypes)) ? kScreenshotTypes[index].divisor : 1;
}

namespace {

// The toolkit's progress dialog, shown only once the work has lasted
// g_screenshotProgressDelay; its Cancel button stops the writer.
class ScreenshotProgress {
public:
    explicit ScreenshotProgress(wxWindow* parent) : m_parent(parent), m_start(Clock::now()) {}

    bool operator()(long long done, long long total) {
        const Clock::time_point now = Clock::now();
        if (!m_dialog) {
            if (now - m_start < std::chrono::duration<double>(g_screenshotProgressDelay)) return true;
            m_dialog = std::make_unique<wxProgressDialog>(
                Tr("Screenshot"), Tr("Writing the screenshot..."), kSteps, m_parent,
                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
        } else if (now - m_shown < std::chrono::milliseconds(50) && done < total) {
            return true;  // the dialog is refreshed a few times a second
        }
        m_shown = now;
        // The last step closes the dialog, which happens when the file is done.
        const int value = static_cast<int>(static_cast<long long>(kSteps - 1) * done / total);
        return m_dialog->Update(value);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kSteps = 1000;

    wxWindow* m_parent;
    Clock::time_point m_start;
    Clock::time_point m_shown;
    std::unique_ptr<wxProgressDialog> m_dialog;
};

}  // namespace

bool FrameMain::DoScreenshot() {
    wxFileDialog dialog(this, Tr("Save Screenshot..."), wxEmptyString, GetFileName().GetName(), ScreenshotWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    return DoScreenshotWrite(wxFileName(dialog.GetPath()), DivisorOfFilter(dialog.GetFilterIndex()));
}

bool FrameMain::DoScreenshotWrite(wxFileName filename, int divisor) {
    const std::string path(filename.GetFullPath().fn_str());
    // A picture the format cannot hold is refused before any work, with
    // the limit named; nothing is touched.
    const image::ScreenshotPlan plan = image::PlanScreenshot(m_document.GetMap(), path, divisor);
    image::ScreenshotOutcome outcome = image::ScreenshotOutcome::kRefused;
    std::string reason;
    if (plan.refusal.empty()) {
        ScreenshotProgress progress(this);
        try {
            outcome = image::WriteScreenshot(m_document.GetMap(), path, divisor, std::ref(progress));
            if (outcome == image::ScreenshotOutcome::kCannotOpen || outcome == image::ScreenshotOutcome::kWriteFailed)
                reason = io::LastWriteFailure();
        } catch (const std::bad_alloc&) {
            // The writer reports its own failures as outcomes; memory
            // running out on the way is a failed write.
            outcome = image::ScreenshotOutcome::kWriteFailed;
        } catch (const std::length_error&) {
            outcome = image::ScreenshotOutcome::kWriteFailed;
        }
    }
    if (outcome == image::ScreenshotOutcome::kWritten) return true;
    // Cancelling leaves the old file as it was and needs no message.
    if (outcome != image::ScreenshotOutcome::kCancelled)
        ShowFileFailure(Tr(image::MessagePhrase(outcome, plan)), path, reason);
    return false;
}

void FrameMain::EvMenuClick_FileScreenshot(wxCommandEvent&) { DoScreenshot(); }
