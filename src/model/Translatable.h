#pragma once
// Marks a text shown to people for the translation catalogs, where it is
// written (a constant of the core) but not yet shown: the window or the tool
// that shows it looks it up in the user's language. The mark itself changes
// nothing, so a marked constant is still a plain string literal.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#define BDS_TEXT(text) text

// A text composed from pieces, kept apart until it is shown so that each
// language can put the pieces in its own order: a format marked with
// BDS_TEXT whose placeholders (%s and %d in turn, or numbered %1$s, %2$d
// where a language orders the words differently) stand for its values.
// A value is itself a phrase (a tile's name inside a sentence) or a
// verbatim text that no language changes (a number, an army's name, a file
// name). A phrase without values is a marked constant shown whole.
struct Phrase {
    std::string format;
    std::vector<Phrase> values;
    bool verbatim = false;

    Phrase() = default;
    Phrase(const char* text) : format(text) {}
    Phrase(std::string text) : format(std::move(text)) {}
    Phrase(std::string text, std::vector<Phrase> pieces) : format(std::move(text)), values(std::move(pieces)) {}

    bool empty() const { return format.empty() && values.empty(); }
    bool operator==(const Phrase& other) const {
        return format == other.format && values == other.values && verbatim == other.verbatim;
    }
    bool operator!=(const Phrase& other) const { return !(*this == other); }

    // The text in English: every format as written.
    std::string English() const;
    // The text with each format (never a verbatim value) passed through
    // `translate` before its values are put in.
    std::string Text(const std::function<std::string(const std::string&)>& translate) const;
};

// A value shown as it is in every language.
Phrase Verbatim(std::string text);
// A number as a value: "12", "-3".
Phrase Number(long long value);

// Puts values into a format: %s and %d (with any flags or width, which are
// ignored) take the next value, %1$s and %2$d the numbered one, %% stands
// for a percent sign. A placeholder without its value stays as written.
std::string Compose(const std::string& format, const std::vector<std::string>& values);
