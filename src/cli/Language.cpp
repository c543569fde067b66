#include "cli/Language.h"

#include <libintl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <clocale>
#include <string>
#include <vector>

#include "io/Language.h"

namespace {

// The folder of the running program, or empty.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<std::size_t>(n));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void InstallLanguage() {
    // Only the messages and the characters they are written in follow the
    // environment; LC_NUMERIC stays "C".
    io::ChooseMessagesLocale();
    if (io::IsPlainCLocale(std::setlocale(LC_CTYPE, ""))) std::setlocale(LC_CTYPE, "C.UTF-8");

    // The catalogs are found beside the program, the installed ones first.
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        const std::vector<std::string> folders = io::CatalogFolders(folder);
        const std::string& catalogs = IsFolder(folders.front()) ? folders.front() : folders.back();
        ::bindtextdomain(BDS_CATALOG_NAME, catalogs.c_str());
    }
    // The catalogs are UTF-8, as the map texts bdsmap prints.
    ::bind_textdomain_codeset(BDS_CATALOG_NAME, "UTF-8");
}

const char* Tr(const char* english) {
    if (english == nullptr || *english == '\0') return english;
    return ::dgettext(BDS_CATALOG_NAME, english);
}

std::string Fill(const std::string& format, std::initializer_list<std::string> values) {
    const std::vector<std::string> list(values);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%s", or "%N$s" naming the value by its place.
        std::size_t at = i + 1;
        std::size_t number = 0;
        while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
            number = number * 10 + static_cast<std::size_t>(format[at] - '0');
            ++at;
        }
        std::size_t index = next;
        if (number > 0 && at < format.size() && format[at] == '$') {
            index = number - 1;
            ++at;
        } else if (at != i + 1) {
            out += format[i];
            continue;
        }
        if (at >= format.size() || format[at] != 's') {
            out += format[i];
            continue;
        }
        if (index < list.size()) out += list[index];
        next = index + 1;
        i = at;
    }
    return out;
}
