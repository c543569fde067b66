// The X side of the clipboard transfer: a connection and a window of its own
// per paste, so that neither a silent owner nor a large item ever holds up
// the toolkit's connection, and the transfer can be dropped at any moment by
// closing the connection.

#include "canvas/ClipboardTransfer.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace clipboard {

namespace {

Display* ToolkitXDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return gdk_x11_display_get_xdisplay(display);
}

class X11Transfer : public ItemTransfer {
public:
    X11Transfer(const char* displayName, const std::string& format, std::size_t largest) : m_largest(largest) {
        m_display = XOpenDisplay(displayName);
        if (m_display == nullptr) {
            m_step = Step::kNothing;
            return;
        }
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_display, m_window, PropertyChangeMask);
        m_selection = XInternAtom(m_display, "CLIPBOARD", False);
        m_property = XInternAtom(m_display, "BDS_CLIPBOARD_ITEM", False);
        m_incr = XInternAtom(m_display, "INCR", False);
        const Atom target = XInternAtom(m_display, format.c_str(), False);
        if (XGetSelectionOwner(m_display, m_selection) == 0) {
            m_step = Step::kNothing;
            return;
        }
        XConvertSelection(m_display, m_selection, target, m_property, m_window, CurrentTime);
        XFlush(m_display);
    }

    ~X11Transfer() override {
        // Closing the connection destroys the window: an owner still sending
        // pieces finds nobody listening and gives up on its own.
        if (m_display != nullptr) XCloseDisplay(m_display);
    }

    X11Transfer(const X11Transfer&) = delete;
    X11Transfer& operator=(const X11Transfer&) = delete;

    Step Poll(const Take& take) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (m_step == Step::kReading && std::chrono::steady_clock::now() < end && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == SelectionNotify && !m_answered && event.xselection.requestor == m_window) {
                m_answered = true;
                m_lastHeard = std::chrono::steady_clock::now();
                if (event.xselection.property == 0) {
                    m_step = Step::kNothing;  // not offered in the format
                } else {
                    First(take);
                }
            } else if (event.type == PropertyNotify && m_pieces && event.xproperty.window == m_window &&
                       event.xproperty.atom == m_property && event.xproperty.state == PropertyNewValue) {
                m_lastHeard = std::chrono::steady_clock::now();
                Piece(take);
            }
        }
        return m_step;
    }

    bool Pending() const override { return m_display != nullptr && XEventsQueued(m_display, QueuedAfterReading) > 0; }
    int Descriptor() const override { return m_display != nullptr ? ConnectionNumber(m_display) : -1; }
    std::size_t Announced() const override { return m_announced; }
    std::chrono::steady_clock::time_point LastHeard() const override { return m_lastHeard; }

private:
    struct Property {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned char* data = nullptr;
        ~Property() {
            if (data != nullptr) XFree(data);
        }
    };

    // Reads the whole property, and deletes it when `remove` is set (which
    // asks the owner for the next piece).
    bool Read(Property& property, bool remove) {
        unsigned long after = 0;
        unsigned char* probe = nullptr;
        if (XGetWindowProperty(m_display, m_window, m_property, 0, 0, False, AnyPropertyType, &property.type,
                               &property.format, &property.items, &after, &probe) != Success) {
            return false;
        }
        if (probe != nullptr) XFree(probe);
        if (property.type == 0) return false;  // not there (yet)
        const long words = static_cast<long>((after + 3) / 4);
        return XGetWindowProperty(m_display, m_window, m_property, 0, words, remove ? True : False, AnyPropertyType,
                                  &property.type, &property.format, &property.items, &after, &property.data) == Success;
    }

    // The owner's answer: the whole item, or the announcement of pieces.
    void First(const Take& take) {
        Property property;
        if (!Read(property, true)) {
            m_step = Step::kNothing;
            return;
        }
        if (property.type == m_incr) {
            // Deleting the announcement (done by the read) asks for the first
            // piece. The announced length is a lower bound.
            if (property.format == 32 && property.items >= 1) {
                m_announced = static_cast<std::size_t>(reinterpret_cast<const unsigned long*>(property.data)[0]);
            }
            m_pieces = true;
            if (m_announced > m_largest) m_step = Step::kTooLarge;
            return;
        }
        if (property.format != 8) {
            m_step = Step::kNothing;
            return;
        }
        take(property.data, property.items);
        m_step = Step::kDone;
    }

    void Piece(const Take& take) {
        Property property;
        if (!Read(property, true)) return;  // an event for a piece already read
        if (property.format != 8) {
            m_step = Step::kNothing;
            return;
        }
        if (property.items == 0 || !take(property.data, property.items)) m_step = Step::kDone;
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_selection = 0;
    Atom m_property = 0;
    Atom m_incr = 0;
    std::size_t m_largest;
    Step m_step = Step::kReading;
    bool m_answered = false;
    bool m_pieces = false;
    std::size_t m_announced = 0;
    std::chrono::steady_clock::time_point m_lastHeard = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<ItemTransfer> StartX11Transfer(const std::string& format, std::size_t largest) {
    Display* toolkit = ToolkitXDisplay();
    if (toolkit == nullptr) return nullptr;
    return std::make_unique<X11Transfer>(DisplayString(toolkit), format, largest);
}

int ToolkitX11Descriptor() {
    Display* toolkit = ToolkitXDisplay();
    return toolkit != nullptr ? ConnectionNumber(toolkit) : -1;
}

}  // namespace clipboard
