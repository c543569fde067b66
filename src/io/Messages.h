#pragma once
// The words shown to the user for every outcome of reading and writing map
// files. The editor's message boxes and the command-line tool print the same
// texts, so they live here, next to the codec that produces the outcomes.

#include "io/Outcome.h"
#include "model/Translatable.h"

namespace io {

inline constexpr char kMessageCannotOpen[] = BDS_TEXT("Failed to open the selected file.");
inline constexpr char kMessageNotIdentified[] = BDS_TEXT("The selected file could not be identified.");
inline constexpr char kMessageIncompatibleTiles[] = BDS_TEXT(
    "Some tiles aren't compatible with the selected map type. Terrains will be transformed into plains "
    "or pipes accordingly and incompatible units will be deleted in the saved file.");
inline constexpr char kMessageTooSmall[] = BDS_TEXT("The map dimensions are incompatible with old map formats.");
inline constexpr char kMessageTooLargeToCrop[] = BDS_TEXT(
    "The map dimensions are larger than 30x20. The saved map will be cropped to fit the required "
    "dimensions.");
inline constexpr char kMessageWriteFailed[] = BDS_TEXT("An error ocurred while writing to the file.");
inline constexpr char kMessageReadFailed[] = BDS_TEXT("An error ocurred while reading the file.");
inline constexpr char kMessageDamaged[] =
    BDS_TEXT("The selected file is damaged or incomplete and could not be opened.");
inline constexpr char kMessageTooLargeForNative[] = BDS_TEXT(
    "The map is wider or higher than 255 cells, which the map file format cannot store. Make the map "
    "at most 255x255 in the map settings before saving it.");
inline constexpr char kMessageHardLinked[] = BDS_TEXT(
    "The selected file has other names (hard links), which saving would separate from it. Save the map "
    "under another name.");
inline constexpr char kMessageUntrustedLink[] = BDS_TEXT(
    "The selected file is a symbolic link that another user made in a shared folder, which saving does not "
    "follow. Save the map under another name.");

// The message for an outcome; empty for success.
const char* MessageFor(Outcome outcome);

// True for the outcomes that are questions (OK continues, Cancel stops)
// rather than errors.
bool IsQuestion(Outcome outcome);

}  // namespace io
