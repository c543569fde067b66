#include "app/PaletteTabs.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>

#include "app/ToolbarStyle.h"

namespace {

// The style class of a notebook whose tabs take little space around their
// names, and the rule of the class.
const char* const kNarrowTabs = "bds-narrow-tabs";
const char* const kNarrowTabsRule =
    "notebook.bds-narrow-tabs > header > tabs > tab { padding-left: 4px; padding-right: 4px; }";

}  // namespace

int NotebookTabsWidth(wxNotebook& notebook) {
    GtkWidget* widget = notebook.GetHandle();
    if (widget == nullptr || !GTK_IS_NOTEBOOK(widget)) return 0;
    // A notebook that cannot scroll its tabs is at least as wide as they are.
    GtkNotebook* tabs = GTK_NOTEBOOK(widget);
    const gboolean scrollable = gtk_notebook_get_scrollable(tabs);
    gtk_notebook_set_scrollable(tabs, FALSE);
    int width = 0;
    gtk_widget_get_preferred_width(widget, &width, nullptr);
    gtk_notebook_set_scrollable(tabs, scrollable);
    return width;
}

bool HasNarrowTabs(wxNotebook& notebook) {
    GtkWidget* widget = notebook.GetHandle();
    return widget != nullptr && gtk_style_context_has_class(gtk_widget_get_style_context(widget), kNarrowTabs);
}

void FitNotebookTabs(wxNotebook& notebook) {
    GtkWidget* widget = notebook.GetHandle();
    if (widget == nullptr || !GTK_IS_NOTEBOOK(widget)) return;
    if (NotebookTabsWidth(notebook) <= notebook.GetSize().x) return;
    AddScreenStyleRule(kNarrowTabsRule);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), kNarrowTabs);
}
