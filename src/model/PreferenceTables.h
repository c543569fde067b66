#pragma once
// The undo limit as the preferences dialog's list shows it, both ways, and
// the large-map warnings that guard big map sizes (their levels; the dialogs
// hold their texts).

#include <functional>
#include <string>
#include <vector>

namespace prefs {

// The undo limit in decimal (the list offers EditorPreferences::kUndoLimits
// so), and back: the decimal value of the whole text (leading white space
// and a sign accepted, nothing after the digits), 0 for anything else.
std::string UndoLimitText(int limit);
int UndoLimitFromText(const std::string& text);

// Large-map warnings. A size of `cells` cells (width x height) asks for up
// to three confirmations, from the mildest to the gravest.
struct LargeMapWarning {
    int level;   // 1, 2, 3
    bool error;  // shown with the error icon instead of the information icon
};

// The warnings to show for a map of `cells` cells, in the order they are asked.
std::vector<LargeMapWarning> LargeMapWarnings(long long cells);

// Asks each warning in turn; false as soon as `confirm` refuses one (the
// later ones are not asked), true when all were confirmed or none applied.
bool ConfirmLargeMap(long long cells, const std::function<bool(const LargeMapWarning&)>& confirm);

}  // namespace prefs
