#pragma once
// The translation catalogs of the editor and of the toolkit, chosen by the
// user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).

// Installs the catalogs for the language the environment names; English
// (the texts as written) when there is none for it. Called at start-up,
// before the first window is built.
void InstallTranslations();
