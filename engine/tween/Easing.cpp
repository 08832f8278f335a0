/*
 * Gives the text name of an easing curve by using the enum value as an index.
 */
#include "engine/tween/Easing.h"

namespace qv {

const char* Easing::Name(Ease ease) {
    // The order must match Ease exactly: InQuad is value 4 and the fifth name. A value past the
    // end gives a question mark.
    static const char* const kNames[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce"};
    const auto i = static_cast<unsigned>(ease);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "?";
}

}  // namespace qv

// Content files name a curve as written above ("PickUpEase": "OutCubic").
