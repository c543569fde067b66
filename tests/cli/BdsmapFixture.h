#pragma once
// The bdsmap program run for real on files in a temporary folder of the test.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "model/Preferences.h"

// What a run of bdsmap left: its exit status (128 + the signal when a signal
// ended it) and what it wrote to standard output and standard error.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class BdsmapFixture : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_temp / name; }
    const std::filesystem::path& Folder() const { return m_temp.Path(); }

    // Runs bdsmap with the arguments; `fileSizeLimit` > 0 sets the limit on
    // the size of files it may write (as `ulimit -f` does).
    // `stdoutTo` sends standard output to another file instead.
    // `addressSpaceLimit` > 0 limits its memory (as `ulimit -v` does).
    // `asUser` > 0 runs it as that user (and group of the same number), for
    // the superuser; exit status 126 when that cannot be done.
    ToolRun Bdsmap(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0, const std::string& stdoutTo = "",
                   rlim_t addressSpaceLimit = 0, uid_t asUser = 0) const {
        const std::string outPath = stdoutTo.empty() ? Path(".stdout") : stdoutTo;
        const std::string errPath = Path(".stderr");
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (fileSizeLimit > 0) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (addressSpaceLimit > 0) {
                const rlimit limit{addressSpaceLimit, addressSpaceLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            if (asUser > 0 && (::setgroups(0, nullptr) != 0 || ::setgid(asUser) != 0 || ::setuid(asUser) != 0))
                ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(BDSMAP_PROGRAM)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(BDSMAP_PROGRAM, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ToolRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (stdoutTo.empty()) {
            run.out = ReadText(outPath);
            std::filesystem::remove(outPath);
        }
        run.err = ReadText(errPath);
        std::filesystem::remove(errPath);
        return run;
    }

private:
    TempDir m_temp{"bdsmap-cli"};
};
