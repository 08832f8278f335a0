/*
 * Holds the data of one gathering tool and answers two questions about it: which swing animation
 * it uses and which sources it may work. OnEnable reports missing references without stopping, and
 * raises too short an interval to the minimum. Configure only stores values, so its input goes
 * unchecked until OnEnable runs.
 */
#include "gameplay/gathering/GatheringToolDefinition.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/gathering/GatheringTool.h"
#include "gameplay/gathering/GatheringToolType.h"

namespace qv {
namespace {
// In seconds, which caps a tool at 20 hits per second.
constexpr float kShortestUseInterval = 0.05f;
}

void GatheringToolDefinition::Reflect(TypeBuilder<GatheringToolDefinition>& b) {
    b.Field("DatabaseIndex", &GatheringToolDefinition::_databaseIndex).ReadOnly();
    b.Field("gatheringToolType", &GatheringToolDefinition::_gatheringToolType);
    b.Field("GatheringToolTemplate", &GatheringToolDefinition::_gatheringToolTemplate);
    b.Field("_tier", &GatheringToolDefinition::_tier);
    b.Field("_baseDamage", &GatheringToolDefinition::_baseDamage);
    b.Field("_useInterval", &GatheringToolDefinition::_useInterval);
    b.Field("_gatherables", &GatheringToolDefinition::_gatherables);
    b.Field("_toolSprite", &GatheringToolDefinition::_toolSprite);
}

void GatheringToolDefinition::OnEnable() {
    if (!_gatheringToolTemplate)
        Log::Error("GatheringToolDefinition has no GatheringToolTemplate: it is never put in a hand.", this);
    if (!_gatheringToolType)
        Log::Error("GatheringToolDefinition has no gatheringToolType: no swing plays.", this);
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // repaired as well as zero, negative and too small values.
    if (!(_useInterval >= kShortestUseInterval)) {
        Log::Error("GatheringToolDefinition _useInterval must be at least 0.05 s; using 0.05.", this);
        _useInterval = kShortestUseInterval;
    }
}

int32_t GatheringToolDefinition::InteractionAnimationId() const {
    return _gatheringToolType ? _gatheringToolType->InteractionAnimationId() : -1;
}

bool GatheringToolDefinition::CanGather(const GatherableDefinition* source) const {
    // Compares asset pointers, so a second asset with equal contents does not match. A null source
    // is refused even if the list holds an empty entry.
    return source && std::find(_gatherables.begin(), _gatherables.end(), source) != _gatherables.end();
}

void GatheringToolDefinition::Configure(GatheringToolType* type, PrefabRef<GatheringTool> toolTemplate,
                                        int32_t tier, int32_t baseDamage, float useInterval,
                                        std::vector<GatherableDefinition*> gatherables) {
    // The database index and the sprite are not set here and keep their values.
    _gatheringToolType = type;
    _gatheringToolTemplate = toolTemplate;
    _tier = tier;
    _baseDamage = baseDamage;
    _useInterval = useInterval;
    _gatherables = std::move(gatherables);
}

}  // namespace qv
