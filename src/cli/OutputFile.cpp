#include "cli/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>

#include "cli/Language.h"
#include "cli/Terminal.h"
#include "io/SafeFile.h"

namespace {

// The signals that stop the tool and take the temporary file with them.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
    return set;
}

// The temporary file being written, kept where a signal handler may read it
// without allocating or locking.
char g_temporary[4096];
volatile std::sig_atomic_t g_haveTemporary = 0;
sigset_t g_maskBeforeCreating;

// The stop signals wait while a temporary file is created, so that none
// comes between its creation and the moment its name is kept; one that came
// meanwhile arrives when they are let through again, and removes the file.
void FollowTemporary(io::TemporaryEvent event, const char* path) {
    switch (event) {
        case io::TemporaryEvent::kCreating: {
            const sigset_t stop = StopSignals();
            ::sigprocmask(SIG_BLOCK, &stop, &g_maskBeforeCreating);
            return;
        }
        case io::TemporaryEvent::kCreated:
            if (path != nullptr && std::strlen(path) < sizeof g_temporary) {
                std::memcpy(g_temporary, path, std::strlen(path) + 1);
                std::atomic_signal_fence(std::memory_order_seq_cst);
                g_haveTemporary = 1;
            }
            ::sigprocmask(SIG_SETMASK, &g_maskBeforeCreating, nullptr);
            return;
        case io::TemporaryEvent::kGone:
            g_haveTemporary = 0;
            std::atomic_signal_fence(std::memory_order_seq_cst);
            return;
    }
}

// Only async-signal-safe calls: the handler was reset to the default action
// on entry and the signal is not blocked, so raising it again ends the tool
// with that signal, as a caller expects.
void OnStopSignal(int signal) {
    if (g_haveTemporary) ::unlink(g_temporary);
    ::raise(signal);
}

}  // namespace

bool RefuseOutputOverInput(const char* command, const std::string& input, const std::string& output,
                           std::ostream& err) {
    struct stat in {};
    struct stat out {};
    // The output as a save would resolve it: links followed.
    if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return false;
    if (in.st_dev != out.st_dev || in.st_ino != out.st_ino) return false;
    err << "bdsmap " << command << ": " << EscapeForTerminal(output) << ": "
        << Fill(Tr("this is the map file being read (%s); nothing written"), {EscapeForTerminal(input)}) << '\n';
    return true;
}

std::string WithWriteFailure(const std::string& message) {
    const std::string& reason = io::LastWriteFailure();
    return reason.empty() ? message : message + " (" + EscapeForTerminal(reason) + ")";
}

void RemoveTemporaryOutputOnSignals() {
    io::SetTemporaryListener(&FollowTemporary);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = &OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}
