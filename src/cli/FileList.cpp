/*
 * Runs one command over a list of files and merges what the runs produce. With several files, each
 * run fills its own two buffers; its messages go out first, through PrefixLines, then its report
 * with the separator it needs. A lone file skips the buffers and writes straight to the caller's
 * streams.
 */
#include "cli/FileList.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/Terminal.h"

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

}  // namespace

int RunForEachFile(const std::vector<std::string>& files, bool json, std::ostream& out, std::ostream& err,
                   const PerFileCommand& command) {
    if (files.size() == 1) return command(files.front(), out, err);
    int worst = 0;
    bool first = true;
    if (json) out << "[\n";
    for (const std::string& file : files) {
        std::ostringstream report, messages;
        const int status = command(file, report, messages);
        worst = std::max(worst, status);
        PrefixLines(messages.str(), EscapeForTerminal(file) + ": ", err);
        const std::string text = report.str();
        // `first` stays as it was, so a file without a report leaves no stray comma or empty line.
        if (text.empty()) continue;
        if (json) {
            if (!first) out << ",\n";
            // Drop the report's final line break so that the comma follows it.
            out << (text.back() == '\n' ? text.substr(0, text.size() - 1) : text);
        } else {
            if (!first) out << '\n';
            out << "==> " << EscapeForTerminal(file) << " <==\n" << text;
        }
        first = false;
    }
    if (json) out << (first ? "]\n" : "\n]\n");
    out.flush();
    // Buffered output may fail only at the flush; a higher status already found is kept.
    if (!out) {
        err << "bdsmap: could not write the output.\n";
        worst = std::max(worst, 1);
    }
    return worst;
}
