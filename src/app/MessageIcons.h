#pragma once
// The icons of the message boxes. The toolkit's message dialogs no longer
// show the icon of their kind (question, warning, error, information) on
// their own; once given, every message box shows it from the icon theme.

// Call once, after the toolkit has started. Without a display it does nothing.
void ShowMessageIcons();
