#include "canvas/Clipboard.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <poll.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>

#include "canvas/ClipboardTransfer.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

// The toolkit's clipboard is used directly here (and the X display in
// ClipboardTransfer.cpp), and nowhere else, for what the toolkit's wrapper
// can only do by waiting: asking what the clipboard offers, hearing when it
// changes hands, and reading an item.
#include <gtk/gtk.h>

namespace clipboard {

namespace {

using Clock = std::chrono::steady_clock;

// How long the owner of a new clipboard has to say what it offers.
constexpr guint kOfferAnswerMs = 1000;
// A read shows its progress dialog when it takes longer than this.
constexpr auto kQuietReadTime = std::chrono::milliseconds(300);

std::string FormatName() { return std::string(g_clipboardstring.utf8_str()); }

class MapPartData;
// The area this program put on the clipboard, while the toolkit keeps it
// (until another program takes the clipboard).
MapPartData* g_ours = nullptr;

// The map area as the clipboard serves it while this program owns it: the
// area itself, whose payload is made for each program that asks.
class MapPartData : public wxDataObjectSimple {
public:
    explicit MapPartData(const edit::SelectionArea& area)
        : wxDataObjectSimple(wxDataFormat(g_clipboardstring)), m_area(area) {}
    ~MapPartData() override {
        if (g_ours == this) g_ours = nullptr;
    }
    MapPartData(const MapPartData&) = delete;
    MapPartData& operator=(const MapPartData&) = delete;

    const edit::SelectionArea& Area() const { return m_area; }

    size_t GetDataSize() const override {
        return io::ClipboardPayloadSize(m_area.floating.GetWidth(), m_area.floating.GetHeight());
    }
    bool GetDataHere(void* buf) const override {
        m_area.EncodePayload(static_cast<std::uint8_t*>(buf));
        return true;
    }

    // GTK asks for the size and the data of a format in separate calls.
    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buf) const override { return GetDataHere(buf); }

private:
    edit::SelectionArea m_area;
};

// ---------------------------------------------------------------------------
// What the clipboard offers, learnt without waiting.

struct Offer {
    bool watching = false;
    bool polling = false;  // the display cannot tell when the clipboard changes hands
    bool offered = false;  // the last answer
    guint question = 0;    // numbers the questions; only the latest one's answer counts
    bool waiting = false;  // the latest question is unanswered
    int unanswered = 0;    // questions of any age still unanswered by the toolkit
    Clock::time_point asked;
};

Offer g_offer;

GtkClipboard* SystemClipboard() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}

// The toolbar shows the paste commands' state at its next idle time.
void RefreshCommands() {
    if (wxTheApp) wxTheApp->WakeUpIdle();
}

void Answered(GtkClipboard*, GdkAtom* targets, gint count, gpointer data) {
    --g_offer.unanswered;
    if (GPOINTER_TO_UINT(data) != g_offer.question) return;  // an older owner's answer
    const GdkAtom format = gdk_atom_intern(FormatName().c_str(), FALSE);
    const bool offered = targets != nullptr && std::find(targets, targets + count, format) != targets + count;
    g_offer.waiting = false;
    if (offered != g_offer.offered) {
        g_offer.offered = offered;
        RefreshCommands();
    }
}

gboolean AnswerLate(gpointer data) {
    if (GPOINTER_TO_UINT(data) == g_offer.question && g_offer.waiting) {
        g_offer.waiting = false;
        if (g_offer.offered) {
            g_offer.offered = false;
            RefreshCommands();
        }
    }
    return G_SOURCE_REMOVE;
}

// Asks the owner what it offers; the answer comes to Answered, later or at
// once when this program is the owner.
void Ask(GtkClipboard* clipboard) {
    ++g_offer.question;
    g_offer.waiting = true;
    g_offer.asked = Clock::now();
    ++g_offer.unanswered;
    g_timeout_add(kOfferAnswerMs, AnswerLate, GUINT_TO_POINTER(g_offer.question));
    gtk_clipboard_request_targets(clipboard, Answered, GUINT_TO_POINTER(g_offer.question));
}

void OwnerChanged(GtkClipboard* clipboard, GdkEvent*, gpointer) { Ask(clipboard); }

void Watch() {
    if (g_offer.watching) return;
    GtkClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return;
    g_offer.watching = true;
    g_offer.polling = !gdk_display_supports_selection_notification(gdk_display_get_default());
    if (!g_offer.polling) g_signal_connect(clipboard, "owner-change", G_CALLBACK(OwnerChanged), nullptr);
    Ask(clipboard);
}

// Without news of owner changes, the owner is asked again now and then, one
// question at a time, so that a silent owner does not pile them up.
void AskAgainIfDue() {
    if (!g_offer.polling || g_offer.unanswered > 0) return;
    if (Clock::now() - g_offer.asked < std::chrono::milliseconds(kOfferAnswerMs)) return;
    if (GtkClipboard* clipboard = SystemClipboard()) Ask(clipboard);
}

// ---------------------------------------------------------------------------
// The toolkit's own transfer: the whole item at once, for displays that are
// not X displays. The toolkit may answer after the transfer was given up.

class ToolkitTransfer : public ItemTransfer {
public:
    ToolkitTransfer(const std::string& format, std::size_t largest) : m_state(std::make_shared<State>()) {
        m_state->largest = largest;
        GtkClipboard* clipboard = SystemClipboard();
        if (clipboard == nullptr) {
            m_state->step = Step::kNothing;
            return;
        }
        gtk_clipboard_request_contents(clipboard, gdk_atom_intern(format.c_str(), FALSE), Received,
                                       new std::shared_ptr<State>(m_state));
    }
    ~ToolkitTransfer() override {
        if (m_state->data != nullptr) gtk_selection_data_free(m_state->data);
        m_state->data = nullptr;
        m_state->abandoned = true;
    }
    ToolkitTransfer(const ToolkitTransfer&) = delete;
    ToolkitTransfer& operator=(const ToolkitTransfer&) = delete;

    Step Poll(const Take& take) override {
        if (m_state->data != nullptr) {
            take(gtk_selection_data_get_data(m_state->data),
                 static_cast<std::size_t>(gtk_selection_data_get_length(m_state->data)));
            gtk_selection_data_free(m_state->data);
            m_state->data = nullptr;
            m_state->step = Step::kDone;
        }
        return m_state->step;
    }
    bool Pending() const override { return m_state->data != nullptr; }
    int Descriptor() const override { return -1; }
    std::size_t Announced() const override { return 0; }
    Clock::time_point LastHeard() const override { return m_started; }

private:
    struct State {
        std::size_t largest = 0;
        Step step = Step::kReading;
        GtkSelectionData* data = nullptr;
        bool abandoned = false;
    };

    static void Received(GtkClipboard*, GtkSelectionData* data, gpointer user) {
        const std::unique_ptr<std::shared_ptr<State>> owner(static_cast<std::shared_ptr<State>*>(user));
        State& state = **owner;
        if (state.abandoned) return;
        const gint length = gtk_selection_data_get_length(data);
        if (length < 0 || gtk_selection_data_get_format(data) != 8) {
            state.step = Step::kNothing;
        } else if (static_cast<std::size_t>(length) > state.largest) {
            state.step = Step::kTooLarge;
        } else {
            state.data = gtk_selection_data_copy(data);
        }
    }

    std::shared_ptr<State> m_state;
    Clock::time_point m_started = Clock::now();
};

bool g_useToolkitTransfer = false;

std::unique_ptr<ItemTransfer> StartTransfer(std::size_t largest) {
    if (!g_useToolkitTransfer) {
        if (auto transfer = StartX11Transfer(FormatName(), largest)) return transfer;
    }
    return std::make_unique<ToolkitTransfer>(FormatName(), largest);
}

// ---------------------------------------------------------------------------
// Reading an item.

// Where the pieces go, and how far they got.
class Sink {
public:
    virtual ~Sink() = default;
    // False when no more is wanted.
    virtual bool Take(const std::uint8_t* data, std::size_t size) = 0;
    // Bytes wanted in all once known, else 0.
    virtual std::size_t Expected() const { return 0; }
    std::size_t Received() const { return m_received; }

protected:
    std::size_t m_received = 0;
};

// Decodes the pieces as they come. After the cell records it goes on while
// the rest can still be the padding, so that the owner finishes its transfer
// as it should; an owner that sends more is not listened to any further.
class PayloadSink : public Sink {
public:
    bool Take(const std::uint8_t* data, std::size_t size) override {
        m_received += size;
        using State = io::ClipboardPayloadReader::State;
        const State state = m_reader.Add(data, size);
        if (state == State::kRefused) return false;
        return state == State::kReading || m_received < m_reader.Needed() + io::kClipboardPadding;
    }
    std::size_t Expected() const override { return m_reader.Needed(); }
    io::ClipboardPayloadReader& Reader() { return m_reader; }

private:
    io::ClipboardPayloadReader m_reader;
};

class BytesSink : public Sink {
public:
    bool Take(const std::uint8_t* data, std::size_t size) override {
        m_received += size;
        if (m_received > io::kLargestClipboardPayload) {
            m_tooLong = true;
            return false;
        }
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    bool TooLong() const { return m_tooLong; }
    std::vector<std::uint8_t> bytes;

private:
    bool m_tooLong = false;
};

// The progress dialog of a long read, created when the read has taken a
// moment; Cancel ends the read.
class Progress {
public:
    explicit Progress(wxWindow* parent) : m_parent(parent) {}

    // False when the user cancelled.
    bool Show(const ItemTransfer& transfer, const Sink& sink) {
        const Clock::time_point now = Clock::now();
        if (!m_dialog) {
            if (m_parent == nullptr || now - m_start < kQuietReadTime) return true;
            m_dialog = std::make_unique<wxProgressDialog>(
                g_messageboxTitle, Tr("Reading the map area from the clipboard..."), kRange,
                wxGetTopLevelParent(m_parent), wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        } else if (now - m_shown < std::chrono::milliseconds(100)) {
            return !m_dialog->WasCancelled();
        }
        m_shown = now;
        const std::size_t total = sink.Expected() > 0 ? sink.Expected() : transfer.Announced();
        if (total == 0) return m_dialog->Pulse();
        const double part = std::min(1.0, static_cast<double>(sink.Received()) / static_cast<double>(total));
        // The full range would close the dialog before the read ends.
        return m_dialog->Update(std::min(kRange - 1, static_cast<int>(part * kRange)));
    }
    bool Shown() const { return m_dialog != nullptr; }

private:
    static constexpr int kRange = 1000;
    wxWindow* m_parent;
    std::unique_ptr<wxProgressDialog> m_dialog;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_shown;
};

// Lets the toolkit run while a read waits: the toolkit's own transfer comes
// through it, and this program may be the owner of what it reads. Until the
// progress dialog is up only the clipboard's events are handled, so nothing
// else happens in the middle of a paste; with the dialog up (the main window
// is then disabled) everything is, so that the window repaints and Cancel
// works. Inside another yield (the toolkit allows no second one) the read
// goes on without.
void Serve(bool everything) {
    wxEventLoopGuarantor guarantor;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop->IsYielding()) loop->YieldFor(everything ? wxEVT_CATEGORY_ALL : wxEVT_CATEGORY_CLIPBOARD);
}

// Waits a little for news from the owner or for the toolkit's own events.
void Wait(const ItemTransfer& transfer) {
    if (transfer.Pending()) return;
    pollfd fds[2];
    nfds_t count = 0;
    for (const int fd : {transfer.Descriptor(), ToolkitX11Descriptor()}) {
        if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    poll(fds, count, 10);
}

// Whether the clipboard's owner is this program, with its own area.
bool OwnedHere() {
    GdkDisplay* display = gdk_display_get_default();
    return g_ours != nullptr && display != nullptr &&
           gdk_selection_owner_get_for_display(display, GDK_SELECTION_CLIPBOARD) != nullptr;
}

ReadOutcome Read(Sink& sink, wxWindow* parent) {
    if (wxTheClipboard->IsOpened()) return ReadOutcome::kNothing;  // held open elsewhere
    if (OwnedHere()) {
        // The area is at hand; asking the display would only send it round.
        const std::vector<std::uint8_t> bytes = g_ours->Area().EncodePayload();
        sink.Take(bytes.data(), bytes.size());
        return ReadOutcome::kRead;
    }
    const std::unique_ptr<ItemTransfer> transfer = StartTransfer(io::kLargestClipboardPayload);
    Progress progress(parent);
    const ItemTransfer::Take take = [&sink](const std::uint8_t* data, std::size_t size) {
        return sink.Take(data, size);
    };
    for (;;) {
        switch (transfer->Poll(take)) {
            case ItemTransfer::Step::kDone: return ReadOutcome::kRead;
            case ItemTransfer::Step::kNothing: return ReadOutcome::kNothing;
            case ItemTransfer::Step::kTooLarge: return ReadOutcome::kRefused;
            case ItemTransfer::Step::kReading: break;
        }
        if (Clock::now() - transfer->LastHeard() > std::chrono::seconds(kAnswerSeconds)) return ReadOutcome::kNoAnswer;
        if (!progress.Show(*transfer, sink)) return ReadOutcome::kCancelled;
        Wait(*transfer);
        Serve(progress.Shown());
    }
}

}  // namespace

bool PutMapPart(const edit::SelectionArea& area) {
    Watch();
    if (!wxTheClipboard->Open()) return false;
    // The clipboard takes ownership of the data object.
    auto* data = new MapPartData(area);
    const bool stored = wxTheClipboard->SetData(data);
    if (stored) g_ours = data;
    if (stored) wxTheClipboard->Flush();
    wxTheClipboard->Close();
    if (stored) {
        // This program is the owner now and knows what it offers; the news
        // of the change brings the same answer.
        g_offer.offered = true;
        g_offer.waiting = false;
        ++g_offer.question;
    }
    return stored;
}

bool OffersMapPart() {
    Watch();
    AskAgainIfDue();
    return g_offer.offered && !wxTheClipboard->IsOpened();
}

ReadOutcome ReadMapPart(io::ClipboardPayload& payload, wxWindow* parent) {
    PayloadSink sink;
    const ReadOutcome outcome = Read(sink, parent);
    if (outcome != ReadOutcome::kRead) return outcome;
    if (sink.Reader().Finish() != io::ClipboardPayloadReader::State::kComplete) return ReadOutcome::kRefused;
    payload = sink.Reader().Take();
    return ReadOutcome::kRead;
}

bool ReadOwnMapPart(edit::SelectionArea& area) {
    if (wxTheClipboard->IsOpened() || !OwnedHere()) return false;
    area = g_ours->Area();
    return true;
}

bool GetMapPart(std::vector<std::uint8_t>& bytes) {
    BytesSink sink;
    bytes.clear();
    if (Read(sink, nullptr) != ReadOutcome::kRead || sink.TooLong()) return false;
    bytes.swap(sink.bytes);
    return true;
}

void UseToolkitTransfer(bool use) { g_useToolkitTransfer = use; }

}  // namespace clipboard
