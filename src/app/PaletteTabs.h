#pragma once
// The palette is as wide as its terrain page, whatever the language: where
// the names of its tabs are too wide for it at the theme's spacing, the
// tabs take less space around their names, so all of them show without
// scroll arrows. Where they fit, the theme's look is kept.

class wxNotebook;

// Call after the notebook has its pages and its width.
void FitNotebookTabs(wxNotebook& notebook);

// The width the notebook needs to show all its tabs side by side (at least
// the width of its pages).
int NotebookTabsWidth(wxNotebook& notebook);

// Whether the notebook's tabs take less space than the theme gives them.
bool HasNarrowTabs(wxNotebook& notebook);
