#pragma once
// The three texts a map carries besides its tiles, as the information dialog
// stores them.

#include <cstddef>
#include <string>

#include "model/Map.h"

// A description is kept to this many bytes; the name and the author are
// limited where they are typed.
constexpr std::size_t kMaxDescriptionLength = 102400;
constexpr std::size_t kMaxNameLength = 50;

// Stores the texts as typed (no trimming, empty texts accepted, line breaks
// kept), cutting a longer description to its first 102400 bytes. Marks the
// map modified even when nothing changed.
void ApplyMapInformation(Map& map, const std::string& name, const std::string& author, const std::string& description);
