#pragma once
// The four map file formats in one table: map type, file header, file name
// extension and the labels the file dialogs show. The codec, the bdsmap tool
// and both file dialogs read their format facts from here.

#include <array>
#include <string>
#include <vector>

#include "model/TileCodes.h"
#include "model/Translatable.h"

struct MapFormat {
    MapType type;
    const char* header;     // the nine header bytes
    const char* extension;  // lower case, without the dot
    const char* shortName;  // as the bdsmap tool names the format
    const char* openLabel;  // the open dialog's name for the type
    const char* saveLabel;  // the save dialog's name for the type
};

// In map type order: BD1, BD2, BDDS, native.
extern const std::array<MapFormat, 4> kMapFormats;

// The format of a map type; any type that is not a legacy one is native.
const MapFormat& FormatForMaptype(int maptype);

// The map type a header names, compared exactly; kMapTypeUnknown for any
// other text.
MapType MaptypeForHeader(const std::string& header);

// The map type an extension (without the dot) selects, compared without
// regard to letter case; the native type for any other extension.
MapType MaptypeForExtension(const std::string& extension);

// The file dialogs' type lists, in the toolkit's "label|pattern|..." form.
// Opening offers every supported file first, then each format in map type
// order; saving lists the native format first.
std::string OpenDialogWildcard();
// The label of the opening list's first entry.
inline constexpr char kAllMapFilesLabel[] = BDS_TEXT("All Supported Map Files");
std::string SaveDialogWildcard();

// The formats in the order of the save dialog's type list (native first);
// the format of the type at `index`, or null outside the list.
const MapFormat* SaveDialogFormat(int index);
constexpr int kSaveDialogTypes = 4;

// The file name `name` (without folder) given the extension `extension`
// (without the dot) of a type chosen in a file dialog: an extension the
// name has among `known` (compared without regard to letter case) is
// replaced, any other is kept and the new one added after it. An empty name
// stays empty.
std::string NameWithExtension(const std::string& name, const std::string& extension,
                              const std::vector<std::string>& known);
