#include "model/Translatable.h"

#include <cctype>
#include <cstddef>

Phrase Verbatim(std::string text) {
    Phrase phrase(std::move(text));
    phrase.verbatim = true;
    return phrase;
}

Phrase Number(long long value) { return Verbatim(std::to_string(value)); }

std::string Phrase::English() const {
    return Text([](const std::string& text) { return text; });
}

std::string Phrase::Text(const std::function<std::string(const std::string&)>& translate) const {
    if (verbatim) return format;
    const std::string shown = format.empty() ? format : translate(format);
    if (values.empty()) return shown;
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const Phrase& value : values) texts.push_back(value.Text(translate));
    return Compose(shown, texts);
}

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string Compose(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size() + 16 * values.size());
    std::size_t next = 0;  // the value the next unnumbered placeholder takes
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[n$][flags][width][.precision][length]conversion
        std::size_t j = i + 1;
        std::size_t number = 0;
        std::size_t k = j;
        while (k < format.size() && IsDigit(format[k]))
            number = number * 10 + static_cast<std::size_t>(format[k++] - '0');
        const bool numbered = k > j && k < format.size() && format[k] == '$' && number > 0;
        if (numbered) j = k + 1;
        while (j < format.size() && (std::string("-+ #0").find(format[j]) != std::string::npos)) ++j;
        while (j < format.size() && (IsDigit(format[j]) || format[j] == '.')) ++j;
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'z')) ++j;
        if (j >= format.size() || std::string("sdiu").find(format[j]) == std::string::npos) {
            out += c;  // not a placeholder: the percent sign as written
            ++i;
            continue;
        }
        const std::size_t index = numbered ? number - 1 : next++;
        if (index < values.size())
            out += values[index];
        else
            out.append(format, i, j + 1 - i);
        i = j + 1;
    }
    return out;
}
