/*
 * Installs one style rule for the whole default screen, at most once per run.
 */
#include "app/ToolbarStyle.h"

#include <gtk/gtk.h>

void DropHiddenToolbarRadioMarks() {
    static bool installed = false;
    GdkScreen* screen = gdk_screen_get_default();
    // Without a screen the flag stays false, so a later call can still install the rule.
    if (installed || screen == nullptr) return;
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "toolbar radio { -gtk-icon-source: none; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}
