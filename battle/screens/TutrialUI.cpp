/*
 * Freezes scaled time on enable and sets the scale to exactly 1 on disable, whatever it was
 * before.
 */
#include "battle/screens/TutrialUI.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void TutrialUI::OnEnable() {
    Time::SetTimeScale(0.f);
}

void TutrialUI::OnDisable() {
    Time::SetTimeScale(1.f);
}

}  // namespace qv
