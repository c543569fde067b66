/*
 * Holds the program-wide strings, which stay empty until SetProgramStrings runs, and converts
 * numbers, map bytes and UTF-8 to and from toolkit text without using those strings.
 */
#include "ui/Globals.h"

#include "ui/ProgramInfo.h"

wxString g_messageboxTitle;
wxString g_version;
wxString g_appname;
wxString g_clipboardstring;

bool SetProgramStrings() {
    g_messageboxTitle = program::kTitle;
    g_version = program::kVersion;
    g_appname = program::kName;
    // Joined last, since it needs the name and version assigned just above.
    g_clipboardstring = g_appname + "-v" + g_version + "-map-part";
    return true;
}

long ConvertToNumber(const wxString& text) {
    long value = 0;
    // A number too large for a long fails here too and gives 0, as "12x" does.
    if (!text.ToLong(&value, 10)) return 0;
    return value;
}

wxString ConvertToString(long value) { return wxString::Format("%ld", value); }

wxString MapTextToWx(const std::string& bytes) {
    wxString text;
    text.reserve(bytes.size());
    // Reading bytes as unsigned keeps 0xE9 at 233; a signed char would make it negative.
    for (unsigned char c : bytes) text += wxUniChar(static_cast<unsigned>(c));
    return text;
}

std::string MapTextFromWx(const wxString& text) {
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        const unsigned long v = c.GetValue();
        // 233 returns to byte 0xE9, while 8364, the euro sign, becomes '?'.
        bytes += v <= 255 ? static_cast<char>(static_cast<unsigned char>(v)) : '?';
    }
    return bytes;
}

wxString Utf8ToWx(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

std::string Utf8FromWx(const wxString& text) {
    const wxScopedCharBuffer buf = text.utf8_str();
    return std::string(buf.data(), buf.length());
}
