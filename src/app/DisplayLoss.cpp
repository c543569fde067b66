#include "app/DisplayLoss.h"

#include <unistd.h>

#include <X11/Xlib.h>

namespace {

XIOErrorHandler g_toolkitHandler = nullptr;
void (*g_last)() = nullptr;

int OnDisplayLost(Display* display) {
    static bool once = false;
    if (!once && g_last != nullptr) {
        once = true;
        g_last();
    }
    // The toolkit's own handler tells the user and ends the program.
    if (g_toolkitHandler != nullptr) return g_toolkitHandler(display);
    ::_exit(1);
}

}  // namespace

void CallOnDisplayLoss(void (*last)()) {
    g_last = last;
    // Installed once, after the toolkit installed its own (when it opened
    // the display), which it still calls.
    static const bool installed = [] {
        g_toolkitHandler = XSetIOErrorHandler(&OnDisplayLost);
        return true;
    }();
    (void)installed;
}
