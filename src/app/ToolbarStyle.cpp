#include "app/ToolbarStyle.h"

#include <gtk/gtk.h>

#include <set>
#include <string>

void AddScreenStyleRule(const char* rule) {
    static std::set<std::string> added;
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !added.insert(rule).second) return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, rule, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

void DropHiddenToolbarRadioMarks() { AddScreenStyleRule("toolbar radio { -gtk-icon-source: none; }"); }
