#include "app/Translations.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

namespace {

bool IsPlainC(const char* locale) {
    return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

}  // namespace

void InstallTranslations() {
    // The toolkit's own words (the buttons it draws, its dialogs) come from
    // its catalogs through the C library, which reads the language from the
    // locale of the messages alone: numbers and files keep the C locale. A
    // language named in LANGUAGE alone is honoured in the plain C locale
    // too, which would otherwise ignore it.
    const char* messages = std::setlocale(LC_MESSAGES, "");
    const char* language = std::getenv("LANGUAGE");
    if (IsPlainC(messages) && language != nullptr && *language != '\0') std::setlocale(LC_MESSAGES, "C.UTF-8");
    // The catalogs are found beside the program: installed under
    // PREFIX/share/locale for PREFIX/bin/bdsmapeditor, and in the build
    // folder's locale/ for a program run where it was built. The system's
    // folder holds the toolkit's own.
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    for (const char* relative : {"/../share/locale", "/../../locale"}) {
        wxFileName folder(programFolder + relative, "");
        folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder.GetPath());
    }
    wxTranslations* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    // The toolkit's own words (its buttons and standard dialogs), then the
    // editor's.
    translations->AddStdCatalog();
    translations->AddCatalog(BDS_CATALOG_NAME);
}
