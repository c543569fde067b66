#include "model/Sentence.h"

#include <cstddef>
#include <utility>

Sentence Sentence::Verbatim(std::string text) {
    Sentence sentence;
    sentence.m_format = nullptr;
    sentence.m_verbatim = std::move(text);
    return sentence;
}

Sentence& Sentence::Arg(std::string text) {
    m_values.push_back(Value{std::move(text), nullptr});
    return *this;
}

Sentence& Sentence::Arg(std::int64_t number) { return Arg(std::to_string(number)); }

Sentence& Sentence::Arg(Sentence part) {
    m_values.push_back(Value{std::string(), std::make_shared<const Sentence>(std::move(part))});
    return *this;
}

std::string Sentence::Text(const Translator& translate) const {
    if (m_format == nullptr) return m_verbatim;
    if (*m_format == '\0') return {};
    const std::string format = translate ? translate(m_format) : std::string(m_format);
    std::string out;
    out.reserve(format.size() + 16 * m_values.size());
    std::size_t next = 0;  // the value of the next %s without a number
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            ++i;
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %s, %d or %N$s, %N$d.
        std::size_t j = i + 1;
        std::size_t number = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && number < 1000)
            number = number * 10 + static_cast<std::size_t>(format[j++] - '0');
        const bool numbered = j > i + 1;
        if (numbered) {
            if (j + 1 >= format.size() || format[j] != '$' || number == 0) {
                out += c;
                ++i;
                continue;
            }
            ++j;
        }
        if (j >= format.size() || (format[j] != 's' && format[j] != 'd')) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t index = numbered ? number - 1 : next++;
        if (index < m_values.size()) {
            const Value& value = m_values[index];
            out += value.part ? value.part->Text(translate) : value.text;
        }
        i = j + 1;
    }
    return out;
}

std::string Sentence::English() const { return Text(nullptr); }

Sentence JoinedList(const std::vector<Sentence>& parts) {
    if (parts.empty()) return {};
    Sentence list = parts.back();
    for (std::size_t i = parts.size() - 1; i-- > 0;) {
        Sentence joined(i + 2 == parts.size() ? BDS_TEXT("%1$s and %2$s") : BDS_TEXT("%1$s, %2$s"));
        joined.Arg(parts[i]).Arg(std::move(list));
        list = std::move(joined);
    }
    return list;
}
