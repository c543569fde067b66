#pragma once
// A text for people that the core composes from pieces: an English format,
// marked with BDS_TEXT, and the values of its placeholders. The window that
// shows it looks the format up in the user's language and fills in the
// values there, so a translator may put the words in another order; the
// English text is the same format filled in without a lookup.
//
// A format names its values with %s or %d, in order, or with %1$s, %2$d...
// by number (a translation may take them in any order); %% is a percent
// sign. A value is a text shown as it is (a name, a number, a cell) or a
// sentence of its own, translated in its turn. A placeholder without a
// value stays empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Translatable.h"

class Sentence {
public:
    // The text in the user's language of an English format (UTF-8).
    using Translator = std::function<std::string(const char* english)>;

    // The empty text.
    Sentence() = default;
    // A format; `format` is a string literal marked with BDS_TEXT.
    explicit Sentence(const char* format) : m_format(format) {}
    // A text shown as it is, in every language.
    static Sentence Verbatim(std::string text);

    // Adds the next value: a text shown as it is, a whole number, a sentence.
    Sentence& Arg(std::string text);
    Sentence& Arg(const char* text) { return Arg(std::string(text)); }
    Sentence& Arg(std::int64_t number);
    Sentence& Arg(int number) { return Arg(static_cast<std::int64_t>(number)); }
    Sentence& Arg(Sentence part);

    // The text, each format looked up through `translate`.
    std::string Text(const Translator& translate) const;
    // The text as written, in English.
    std::string English() const;

    // The English format, empty for a verbatim text.
    const char* Format() const { return m_format; }
    bool Empty() const { return m_format == nullptr ? m_verbatim.empty() : *m_format == '\0'; }

private:
    struct Value {
        std::string text;
        std::shared_ptr<const Sentence> part;  // a sentence, else the text
    };

    const char* m_format = "";  // null for a verbatim text
    std::string m_verbatim;
    std::vector<Value> m_values;
};

// The parts as a sentence lists them: "a", "a and b", "a, b and c".
Sentence JoinedList(const std::vector<Sentence>& parts);
