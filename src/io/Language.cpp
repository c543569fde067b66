#include "io/Language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace io {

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

}  // namespace io
