#include "io/Language.h"

#include <libintl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace io {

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

bool IsPlainCLocale(const char* locale) {
    return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

void ChooseMessagesLocale() {
    const char* messages = std::setlocale(LC_MESSAGES, "");
    const char* language = std::getenv("LANGUAGE");
    if (IsPlainCLocale(messages) && language != nullptr && *language != '\0') std::setlocale(LC_MESSAGES, "C.UTF-8");
}

std::vector<std::string> CatalogFolders(const std::string& programFolder) {
    return {programFolder + "/../share/locale", programFolder + "/../../locale"};
}

void ChooseProgramLanguage(const char* domain) {
    // Only the messages and the characters they are written in follow the
    // environment; LC_NUMERIC stays "C".
    ChooseMessagesLocale();
    if (IsPlainCLocale(std::setlocale(LC_CTYPE, ""))) std::setlocale(LC_CTYPE, "C.UTF-8");
    // The installed catalogs first, then those of the build folder.
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        const std::vector<std::string> folders = CatalogFolders(folder);
        const std::string& catalogs = IsFolder(folders.front()) ? folders.front() : folders.back();
        ::bindtextdomain(domain, catalogs.c_str());
    }
    // The catalogs are UTF-8, as the map texts the programs print.
    ::bind_textdomain_codeset(domain, "UTF-8");
}

}  // namespace io
