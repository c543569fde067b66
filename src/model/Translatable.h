#pragma once
// Marks a text shown to people for the translation catalogs, where it is
// written (a constant of the core) but not yet shown: the window or the tool
// that shows it looks it up in the user's language. The mark itself changes
// nothing, so a marked constant is still a plain string literal.

#define BDS_TEXT(text) text
