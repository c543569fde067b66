// A small clipboard owner for the clipboard tests: another program on the
// display that takes the clipboard and serves one item, written with plain
// Xlib so that it starts at once and does exactly what a test asks, down to
// its pace. The test can stop it (SIGSTOP) to play an owner that no longer
// answers.
//
//   bds_clipboard_owner FORMAT [options]
//
//   FORMAT             the name of the data format offered; "text" offers
//                      UTF8_STRING text instead
//   --area W H         the item is the payload of a W x H map area: woods on
//                      the cells whose column and row add up to an even
//                      number, plains elsewhere, an infantry unit at (0, 0)
//                      (the default is a 2 x 1 area)
//   --size N           serve N bytes (of the area's payload, or of zeros after
//                      it), instead of the payload's length
//   --claim N          announce N bytes when the item goes in pieces
//   --piece N          bytes per piece (default 262144); items longer than
//                      a piece go in pieces, as the X protocol wants
//   --pause MS         wait MS milliseconds before each piece
//   --stall-after K    send K pieces, then never answer again
//
// Prints "ready" on its standard output once it owns the clipboard, and ends
// when another program takes the clipboard.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string format;
    long width = 2;
    long height = 1;
    long long size = -1;
    long long claim = -1;
    long piece = 262144;
    long pauseMs = 0;
    long stallAfter = -1;
};

std::uint8_t Byte(std::int32_t value, long long byte) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * byte));
}

// Bytes offset .. offset + count - 1 of the item, made up on the fly (a
// payload of the largest area is over a gigabyte), a cell record at a time.
void Fill(const Options& o, long long offset, long long count, unsigned char* out) {
    const long long cells = o.format == "text" ? 0 : static_cast<long long>(o.width) * o.height;
    for (long long k = 0; k < count;) {
        const long long at = offset + k;
        if (o.format == "text") {
            out[k++] = static_cast<unsigned char>('a' + at % 26);
        } else if (at < 8) {
            out[k++] = Byte(static_cast<std::int32_t>(at < 4 ? o.width : o.height), at % 4);
        } else if ((at - 8) / 12 >= cells) {
            out[k++] = 0;  // the padding
        } else {
            const long long cell = (at - 8) / 12;
            const long long i = cell / o.height;
            const long long j = cell % o.height;
            const std::int32_t terrain = (i + j) % 2 == 0 ? 90 : 0;
            const std::int32_t fields[3] = {terrain, terrain, i == 0 && j == 0 ? 500 : 65535};
            for (long long b = (at - 8) % 12; b < 12 && k < count; ++b) out[k++] = Byte(fields[b / 4], b % 4);
        }
    }
}

long long ItemSize(const Options& o) {
    if (o.size >= 0) return o.size;
    if (o.format == "text") return 5;
    return 8 + 12LL * o.width * o.height + 10000;
}

struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    long long sent = 0;
    bool finished = false;  // the closing empty piece went
};

class Owner {
public:
    Owner(Display* display, const Options& options) : m_display(display), m_o(options) {
        m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(display, "CLIPBOARD", False);
        m_targets = XInternAtom(display, "TARGETS", False);
        m_incr = XInternAtom(display, "INCR", False);
        m_target = XInternAtom(display, m_o.format == "text" ? "UTF8_STRING" : m_o.format.c_str(), False);
    }

    bool Take() {
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        return XGetSelectionOwner(m_display, m_clipboard) == m_window;
    }

    // Serves requests until the clipboard goes to someone else.
    void Run() {
        for (;;) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == SelectionClear) return;
            if (event.type == SelectionRequest) Answer(event.xselectionrequest);
            if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) Next(event.xproperty);
        }
    }

private:
    void Answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property == None ? request.target : request.property;
        if (request.target == m_targets) {
            const Atom offered[] = {m_targets, m_target};
            XChangeProperty(m_display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
        } else if (request.target == m_target) {
            const long long size = ItemSize(m_o);
            if (size <= m_o.piece && m_o.claim < 0) {
                std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
                Fill(m_o, 0, size, bytes.data());
                XChangeProperty(m_display, request.requestor, reply.property, m_target, 8, PropModeReplace,
                                bytes.data(), static_cast<int>(size));
            } else {
                // In pieces: announce the size, then one piece each time the
                // requestor deletes the property.
                const long claim = static_cast<long>(m_o.claim >= 0 ? m_o.claim : size);
                XSelectInput(m_display, request.requestor, PropertyChangeMask);
                XChangeProperty(m_display, request.requestor, reply.property, m_incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&claim), 1);
                Transfer& transfer = m_transfers[request.requestor];
                transfer = Transfer{request.requestor, reply.property, m_target, 0, false};
            }
        } else {
            reply.property = None;
        }
        XSendEvent(m_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(m_display);
    }

    void Next(const XPropertyEvent& deleted) {
        auto found = m_transfers.find(deleted.window);
        if (found == m_transfers.end() || deleted.atom != found->second.property) return;
        Transfer& transfer = found->second;
        if (transfer.finished) {
            XSelectInput(m_display, transfer.requestor, NoEventMask);
            m_transfers.erase(found);
            return;
        }
        if (m_o.stallAfter >= 0 && m_pieces >= m_o.stallAfter) {
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        }
        if (m_o.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_o.pauseMs));
        const long long size = ItemSize(m_o);
        const long long count = std::min<long long>(m_o.piece, size - transfer.sent);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
        Fill(m_o, transfer.sent, count, bytes.data());
        XChangeProperty(m_display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                        bytes.data(), static_cast<int>(count));
        transfer.sent += count;
        transfer.finished = count == 0;
        ++m_pieces;
        XFlush(m_display);
    }

    Display* m_display;
    Options m_o;
    Window m_window = 0;
    Atom m_clipboard = 0, m_targets = 0, m_incr = 0, m_target = 0;
    std::map<Window, Transfer> m_transfers;
    long m_pieces = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bds_clipboard_owner FORMAT [options]\n");
        return 2;
    }
    Options o;
    o.format = argv[1];
    for (int k = 2; k < argc; ++k) {
        const std::string option = argv[k];
        auto value = [&]() -> long long { return k + 1 < argc ? std::atoll(argv[++k]) : 0; };
        if (option == "--area") {
            o.width = static_cast<long>(value());
            o.height = static_cast<long>(value());
        } else if (option == "--size") {
            o.size = value();
        } else if (option == "--claim") {
            o.claim = value();
        } else if (option == "--piece") {
            o.piece = static_cast<long>(value());
        } else if (option == "--pause") {
            o.pauseMs = static_cast<long>(value());
        } else if (option == "--stall-after") {
            o.stallAfter = static_cast<long>(value());
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    // A requestor may go away in the middle of a transfer; like any careful
    // owner, this one carries on.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    Owner owner(display, o);
    if (!owner.Take()) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    owner.Run();
    XCloseDisplay(display);
    return 0;
}
