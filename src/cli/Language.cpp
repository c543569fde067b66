#include "cli/Language.h"

#include <libintl.h>
#include <string>
#include <vector>

#include "io/Language.h"

void InstallLanguage() {
    // Only the messages and the characters they are written in follow the
    // environment; LC_NUMERIC stays "C". The catalogs are found beside the
    // program, the installed ones first.
    io::ChooseProgramLanguage(BDS_CATALOG_NAME);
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
