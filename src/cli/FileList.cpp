#include "cli/FileList.h"

#include <algorithm>
#include <deque>
#include <future>
#include <ostream>
#include <sstream>

#include "cli/Language.h"
#include "cli/Terminal.h"
#include "image/Workers.h"

namespace {

// Prefixes every line of `text` with `prefix`, but for the lines that
// already start with "bdsmap: " and the prefix.
void PrefixLines(const std::string& text, const std::string& prefix, std::ostream& err) {
    const std::string named = "bdsmap: " + prefix;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, stop - start);
        err << (line.compare(0, named.size(), named) == 0 ? "" : prefix) << line << '\n';
        // For "a\n" this reaches the text's size, so the final line break adds no empty line.
        start = stop + 1;
    }
}

// One file's report in the list: an element of the JSON array, or under a
// header naming the file.
void WriteReport(const std::string& text, const std::string& file, bool json, bool first, std::ostream& out) {
    if (json) {
        if (!first) out << ",\n";
        // Drop the report's final line break so that the comma follows it.
        out << (text.back() == '\n' ? text.substr(0, text.size() - 1) : text);
    } else {
        if (!first) out << '\n';
        out << "==> " << EscapeForTerminal(file) << " <==\n" << text;
    }
}

}  // namespace

int RunForEachFile(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err,
                   const PerFileCommand& command, unsigned threads) {
    if (files.size() == 1) return command(files.front(), out, err);
    struct Done {
        int status = 0;
        std::string report;
        std::string messages;
    };
    const auto run = [&command](const std::string& file) {
        std::ostringstream report, messages;
        Done done;
        done.status = command(file, report, messages);
        done.report = report.str();
        done.messages = messages.str();
        return done;
    };
    // The files being worked on, oldest first; a few per thread at most.
    image::Workers workers(image::Workers::CountFor(threads));
    const std::size_t ahead = threads > 1 ? 4 * static_cast<std::size_t>(threads) : 0;
    std::deque<std::future<Done>> pending;
    std::size_t started = 0;
    const auto startMore = [&](std::size_t upTo) {
        for (; started < files.size() && started < upTo; ++started) {
            const std::string& next = files[started];
            pending.push_back(workers.Run([&run, &next] { return run(next); }));
        }
    };
    int worst = 0;
    bool first = true;
    if (json) out << "[\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        Done done;
        if (ahead > 0) {
            startMore(i + 1 + ahead);
            done = pending.front().get();
            pending.pop_front();
        } else {
            done = run(file);
        }
        worst = std::max(worst, done.status);
        PrefixLines(done.messages, EscapeForTerminal(file) + ": ", err);
        if (done.report.empty()) continue;
        WriteReport(done.report, file, json, first, out);
        first = false;
    }
    if (json) out << (first ? "]\n" : "\n]\n");
    out.flush();
    if (!out) {
        err << "bdsmap: " << Tr("could not write the output.") << '\n';
        worst = std::max(worst, 1);
    }
    return worst;
}
