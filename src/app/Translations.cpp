#include "app/Translations.h"

#include <string>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "io/Language.h"

void InstallTranslations() {
    // The toolkit's own words (the buttons it draws, its dialogs) come from
    // its catalogs through the C library, which reads the language from the
    // locale of the messages alone.
    io::ChooseMessagesLocale();
    // The catalogs are found beside the program; the system's folder holds
    // the toolkit's own.
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    for (const std::string& path : io::CatalogFolders(std::string(programFolder.fn_str()))) {
        wxFileName folder(wxString(path.c_str(), *wxConvFileName), "");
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
