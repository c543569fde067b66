#pragma once
// The bdsmap program run for real on files in a temporary folder of the test.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
        // Another user may not reach the build folder (a clone in a private home
        // folder): that user runs a copy in the test's own folder.
        const std::string program = asUser > 0 ? ProgramCopy() : std::string(BDSMAP_PROGRAM);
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
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            const std::string why = "the test could not start " + program + ": " + std::strerror(errno) + "\n";
            if (::write(2, why.data(), why.size()) < 0) ::_exit(127);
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
    // A copy of the program that every user may run, made once per test.
    std::string ProgramCopy() const {
        namespace fs = std::filesystem;
        const fs::path copy = m_temp.Path() / ".program" / "bdsmap";
        std::error_code ec;
        if (!fs::exists(copy, ec)) {
            fs::create_directories(copy.parent_path(), ec);
            fs::copy_file(BDSMAP_PROGRAM, copy, ec);
            fs::permissions(copy.parent_path(), fs::perms(0755), ec);
            fs::permissions(copy, fs::perms(0755), ec);
        }
        return copy.string();
    }

    TempDir m_temp{"bdsmap-cli"};
};
