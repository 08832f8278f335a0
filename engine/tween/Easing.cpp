#include "engine/tween/Easing.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

const char* Easing::Name(Ease ease) {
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
QV_REGISTER_ENUM(
    qv::Ease, {"Linear", qv::Ease::Linear}, {"InSine", qv::Ease::InSine}, {"OutSine", qv::Ease::OutSine},
    {"InOutSine", qv::Ease::InOutSine}, {"InQuad", qv::Ease::InQuad}, {"OutQuad", qv::Ease::OutQuad},
    {"InOutQuad", qv::Ease::InOutQuad}, {"InCubic", qv::Ease::InCubic}, {"OutCubic", qv::Ease::OutCubic},
    {"InOutCubic", qv::Ease::InOutCubic}, {"InQuart", qv::Ease::InQuart}, {"OutQuart", qv::Ease::OutQuart},
    {"InOutQuart", qv::Ease::InOutQuart}, {"InQuint", qv::Ease::InQuint}, {"OutQuint", qv::Ease::OutQuint},
    {"InOutQuint", qv::Ease::InOutQuint}, {"InExpo", qv::Ease::InExpo}, {"OutExpo", qv::Ease::OutExpo},
    {"InOutExpo", qv::Ease::InOutExpo}, {"InCirc", qv::Ease::InCirc}, {"OutCirc", qv::Ease::OutCirc},
    {"InOutCirc", qv::Ease::InOutCirc}, {"InBack", qv::Ease::InBack}, {"OutBack", qv::Ease::OutBack},
    {"InOutBack", qv::Ease::InOutBack}, {"InElastic", qv::Ease::InElastic},
    {"OutElastic", qv::Ease::OutElastic}, {"InOutElastic", qv::Ease::InOutElastic},
    {"InBounce", qv::Ease::InBounce}, {"OutBounce", qv::Ease::OutBounce},
    {"InOutBounce", qv::Ease::InOutBounce})
