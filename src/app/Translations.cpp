#include "app/Translations.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

void InstallTranslations() {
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
