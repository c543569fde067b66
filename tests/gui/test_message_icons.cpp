// The message boxes show the icon of their kind from the icon theme.

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "GuiTest.h"

namespace {

// What a message dialog on the screen shows beside its text.
struct Seen {
    // Stays false if no dialog was ever seen, which sets that failure apart from a dialog without
    // a named icon.
    bool found = false;
    std::string icon;
    bool visible = false;
    bool themed = false;  // the icon theme has the icon
};

// Looks for the message dialog on the screen, notes its icon and closes it.
bool LookAndClose(Seen& seen) {
    // The list itself belongs to the caller and is freed below; the windows in it do not.
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    // Only a mapped window is on the screen. Hidden dialogs that still exist are passed over.
    for (GList* w = windows; w != nullptr; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) dialog = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (dialog == nullptr) return false;
    seen.found = true;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(dialog));
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (image != nullptr && GTK_IS_IMAGE(image) &&
        gtk_image_get_storage_type(GTK_IMAGE(image)) == GTK_IMAGE_ICON_NAME) {
        // The name belongs to the image, so it is copied into a string before the dialog is
        // closed.
        const gchar* name = nullptr;
        gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
        seen.icon = name ? name : "";
        seen.visible = gtk_widget_get_visible(image);
        seen.themed = gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), seen.icon.c_str());
    }
    // Ends the dialog's modal loop, so it comes after everything has been read from its widgets.
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return true;
}

}  // namespace

TEST_F(FrameTest, MessageBoxesShowTheIconOfTheirKind) {
    struct Case {
        long style;
        const char* icon;
    };
    const Case cases[] = {{wxYES_NO | wxCANCEL | wxICON_QUESTION, "dialog-question"},
                          {wxOK | wxCANCEL | wxICON_WARNING, "dialog-warning"},
                          {wxOK | wxICON_ERROR, "dialog-error"},
                          {wxOK | wxCANCEL | wxICON_INFORMATION, "dialog-information"}};
    for (const Case& c : cases) {
        Seen seen;
        int tries = 0;
        wxTimer timer;
        // The message box blocks in its own event loop, where the timer still fires. It stops
        // after a hit or on the 101st fruitless look, about five seconds at 50 ms each.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (LookAndClose(seen) || ++tries > 100) timer.Stop();
        });
        // Must start before the box opens, because the next call returns only once the box is
        // closed.
        timer.Start(50);
        wxMessageBox("Would you like to save the changes?", "Brigadon Series Map Editor", c.style);
        timer.Stop();
        ASSERT_TRUE(seen.found) << c.icon;
        EXPECT_EQ(c.icon, seen.icon);
        EXPECT_TRUE(seen.visible) << c.icon;
        // A name the theme lacks would still be reported by the image, so the name alone does not
        // prove that the right picture shows.
        EXPECT_TRUE(seen.themed) << c.icon << ": the icon theme lacks it";
    }
}
