#pragma once
// The editor program itself, started as a user starts it, under the test's
// display, with a state folder and a working folder of the test's own. It
// ends after its first paint (BDS_QUIT_AFTER_FIRST_PAINT), so that a run
// that ends with status 0 is one that showed its window and painted it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "TempDir.h"

struct EditorRun {
    bool ended = false;  // by itself, within the time given
    int status = -1;     // its exit status when it ended normally
    std::string errors;  // what it wrote to its standard error
};

// Runs the editor with `stateHome` as XDG_STATE_HOME and `workDir` as its
// working folder; a run still going after `seconds` is killed.
inline EditorRun RunEditorUntilFirstPaint(const std::string& stateHome, const std::string& workDir, int seconds) {
    EditorRun run;
    const std::string errors = workDir + "/.editor-errors";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        ::setenv("BDS_QUIT_AFTER_FIRST_PAINT", "1", 1);
        if (::chdir(workDir.c_str()) != 0) ::_exit(126);
        const int out = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(out, 2);
        ::execl(BDS_EDITOR_PROGRAM, "bdsmapeditor", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return run;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!run.ended && std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            run.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!run.ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    if (run.ended && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.errors = ReadText(errors);
    ::unlink(errors.c_str());
    return run;
}
