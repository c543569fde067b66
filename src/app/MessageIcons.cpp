#include "app/MessageIcons.h"

#include <gtk/gtk.h>

namespace {

// The theme's icon for a kind of message; null for messages of no kind.
const char* IconName(GtkMessageType type) {
    switch (type) {
        case GTK_MESSAGE_QUESTION: return "dialog-question";
        case GTK_MESSAGE_WARNING: return "dialog-warning";
        case GTK_MESSAGE_ERROR: return "dialog-error";
        case GTK_MESSAGE_INFO: return "dialog-information";
        default: return nullptr;
    }
}

// Runs whenever a widget is shown: a message dialog without an image gets
// the icon of its kind beside its text.
gboolean GiveIcon(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    GObject* object = G_OBJECT(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(object)) return TRUE;
    GtkMessageDialog* dialog = GTK_MESSAGE_DIALOG(object);
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(dialog, "message-type", &type, nullptr);
    const char* name = IconName(type);
    // The dialog's image slot is the only place beside the text it offers.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (name != nullptr && gtk_message_dialog_get_image(dialog) == nullptr) {
        GtkWidget* image = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
        gtk_widget_set_valign(image, GTK_ALIGN_START);
        gtk_widget_show(image);
        gtk_message_dialog_set_image(dialog, image);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    return TRUE;  // stay for the next one
}

}  // namespace

void ShowMessageIcons() {
    static bool installed = false;
    if (installed || gdk_display_get_default() == nullptr) return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, GiveIcon, nullptr, nullptr);
}
