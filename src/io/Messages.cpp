/*
 * Turns an outcome into its fixed text and tells the two questions from the rest, so a caller can
 * choose wording and kind of box from one value.
 */
#include "io/Messages.h"

namespace io {

const char* MessageFor(Outcome outcome) {
    switch (outcome) {
        case Outcome::kSuccess: return "";
        case Outcome::kCannotOpen: return kMessageCannotOpen;
        case Outcome::kNotIdentified: return kMessageNotIdentified;
        case Outcome::kIncompatibleTiles: return kMessageIncompatibleTiles;
        case Outcome::kTooSmall: return kMessageTooSmall;
        case Outcome::kTooLargeToCrop: return kMessageTooLargeToCrop;
        case Outcome::kTooLargeForNative: return kMessageTooLargeForNative;
        case Outcome::kDamaged: return kMessageDamaged;
        case Outcome::kReadFailed: return kMessageReadFailed;
        case Outcome::kWriteFailed: return kMessageWriteFailed;
        case Outcome::kHardLinked: return kMessageHardLinked;
        case Outcome::kUntrustedLink: return kMessageUntrustedLink;
    }
    // Reached only by a value outside the enumerators; without a default label a compiler can warn
    // when a new outcome lacks its case.
    return kMessageReadFailed;
}

bool IsQuestion(Outcome outcome) {
    return outcome == Outcome::kIncompatibleTiles || outcome == Outcome::kTooLargeToCrop;
}

}  // namespace io
