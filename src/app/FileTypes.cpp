#include "app/FileTypes.h"

#include <gtk/gtk.h>

#include <wx/filedlg.h>

#include "model/MapFormats.h"

namespace {

struct TypeList {
    std::vector<std::string> extensions;
};

void FilterChanged(GObject* object, GParamSpec*, gpointer data) {
    const TypeList& types = *static_cast<const TypeList*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
    // Only a dialog that saves has a name the user types.
    if (gtk_file_chooser_get_action(chooser) != GTK_FILE_CHOOSER_ACTION_SAVE) return;
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    const int index = g_slist_index(filters, gtk_file_chooser_get_filter(chooser));
    g_slist_free(filters);
    if (index < 0 || index >= static_cast<int>(types.extensions.size())) return;
    gchar* current = gtk_file_chooser_get_current_name(chooser);
    if (current == nullptr) return;
    const std::string name(current);
    g_free(current);
    const std::string renamed =
        NameWithExtension(name, types.extensions[static_cast<std::size_t>(index)], types.extensions);
    if (renamed != name) gtk_file_chooser_set_current_name(chooser, renamed.c_str());
}

void FreeTypeList(gpointer data, GClosure*) { delete static_cast<TypeList*>(data); }

}  // namespace

void FollowTypeList(wxFileDialog& dialog, const std::vector<std::string>& extensions) {
    GtkWidget* widget = static_cast<GtkWidget*>(dialog.GetHandle());
    if (widget == nullptr || !GTK_IS_FILE_CHOOSER(widget)) return;
    g_signal_connect_data(widget, "notify::filter", G_CALLBACK(FilterChanged), new TypeList{extensions}, FreeTypeList,
                          GConnectFlags(0));
}
