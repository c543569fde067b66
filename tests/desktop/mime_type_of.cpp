// mime_type_of FILE [NAME]: prints the content type the desktop's MIME
// database gives FILE's bytes when the file is called NAME (default: FILE).
// The database is the one the XDG_DATA_HOME and XDG_DATA_DIRS variables name.

#include <gio/gio.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: mime_type_of FILE [NAME]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mime_type_of: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(argc == 3 ? argv[2] : argv[1], reinterpret_cast<const guchar*>(bytes.data()),
                                       bytes.size(), &uncertain);
    gchar* mime = g_content_type_get_mime_type(type);
    std::printf("%s\n", mime ? mime : type);
    g_free(mime);
    g_free(type);
    return 0;
}
