/*
 * Registers the names of the easing curves with the reflection system, after the core types,
 * exactly once however often it is called.
 */
#include "engine/tween/RegisterTweenTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/tween/Ease.h"

namespace qv {

void RegisterTweenTypes() {
    // The initializer of a local static runs on the first call only, and C++ makes concurrent
    // callers wait until it is done.
    static const bool registered = [] {
        RegisterCoreTypes();
        // Every enumerator of Ease is listed. FieldText writes an enum by its registered name, so
        // Ease::OutQuad becomes "OutQuad"; a curve added to Ease without an entry here would have
        // no name to write, and renaming an entry changes the text that content files use.
        RegisterEnum<Ease>({{"Linear", Ease::Linear},          {"InSine", Ease::InSine},
                            {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                            {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
                            {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
                            {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
                            {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
                            {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
                            {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
                            {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                            {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                            {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                            {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                            {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                            {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                            {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                            {"InOutBounce", Ease::InOutBounce}});
        return true;
    }();
    (void)registered;
}

}  // namespace qv
