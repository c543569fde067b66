#include "model/PreferenceTables.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace prefs {

std::string UndoLimitText(int limit) { return std::to_string(limit); }

int UndoLimitFromText(const std::string& text) {
    if (text.empty()) return 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // make a good number look bad.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Nothing may follow the digits, and there must be digits.
    if (end == begin || *end != '\0' || errno == ERANGE) return 0;
    if (!std::isdigit(static_cast<unsigned char>(end[-1]))) return 0;
    // Where long is wider than int, 3000000000 parses without ERANGE; it gives 0 here instead of
    // being cut to some other number.
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

std::vector<LargeMapWarning> LargeMapWarnings(long long cells) {
    std::vector<LargeMapWarning> warnings;
    if (cells > 9999) warnings.push_back({1, false});
    if (cells > 249999) warnings.push_back({2, false});
    if (cells > 999999) warnings.push_back({3, true});
    return warnings;
}

bool ConfirmLargeMap(long long cells, const std::function<bool(const LargeMapWarning&)>& confirm) {
    for (const LargeMapWarning& warning : LargeMapWarnings(cells))
        if (!confirm(warning)) return false;
    return true;
}

}  // namespace prefs
