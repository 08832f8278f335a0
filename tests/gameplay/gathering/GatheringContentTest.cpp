// Content names these types, fields and methods; a rename in code must not silently drop one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace qv::test {
namespace {

// Each row is checked against the live registry by exact comparison, so a field that is added,
// dropped, renamed or moved to another place in its type fails here until the row is changed with
// it.
TEST(GatheringRegistration, EveryTypeIsRegisteredWithItsConfiguredFields) {
    const struct {
        const char* type;
        TypeCategory category;
        // Listed in the order the walk below gathers them: the type's own fields first, then those
        // of its base, and so on up the chain.
        std::vector<std::string> fields;
    } cases[] = {
        {"Threshold", TypeCategory::Struct, {"HitPoint", "PickableSpawnCount"}},
        {"HitPointThreshold", TypeCategory::Struct, {"_value"}},
        {"GatherableDefinition",
         TypeCategory::Asset,
         {"HitPoints", "GatheringOutputPickablePool", "DisappearingDuration", "ReappearDuration",
          "IdleDuration", "UseFeedbacks", "PickableSpawnedFeedback", "TakeHitFeedback", "_hitSound",
          "_breakSound"}},
        {"GatherableSource",
         TypeCategory::Component,
         {"GatherableDefinition", "_visualTransform", "_pickableSpawnRadius", "_hitBurst"}},
        {"GatheringToolType", TypeCategory::Asset, {"TypeName", "_interactionAnimationId"}},
        {"GatheringToolDefinition",
         TypeCategory::Asset,
         {"DatabaseIndex", "gatheringToolType", "GatheringToolTemplate", "_tier", "_baseDamage",
          "_useInterval", "_gatherables", "_toolSprite"}},
        {"GatheringTool", TypeCategory::Component, {"GatheringToolDefinition"}},
        {"PickableGatherer",
         TypeCategory::Component,
         {"gatheringToolDefinitionLookup", "_inventoryManager", "_playerHand", "_humanoidAnimationManager"}},
        {"GatheringToolDatabase", TypeCategory::Asset, {"_objects"}},
        {"GatheringToolDefinitionLookup", TypeCategory::Asset, {"_objectDatabase", "_savedIndex"}},
        {"GatheringToolSeller",
         TypeCategory::Component,
         {"_money", "_floatingTextResourceAnimator", "_toolList", "_gatheringToolDefinition", "_price",
          "_buyCompleted"}},
        {"InteractablePopup", TypeCategory::Component, {"_canvas", "_lookAtConstraint"}},
        {"InteractableTweener", TypeCategory::Component, {"_tweenRotateEase", "_tweenMoveEase"}},
        {"LidOpener", TypeCategory::Component, {"_lidTransform"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = TypeRegistry::Find(c.type);
        // An assertion rather than an expectation, because info is dereferenced next. It leaves
        // the whole test, so rows after an unknown type are not checked in that run.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, c.category);
        std::vector<std::string> fields;
        // Inherited fields count too: a type that registers none itself but has a base with two
        // yields those two.
        for (const TypeInfo* t = info; t; t = t->base)
            for (const FieldInfo& f : t->fields) fields.push_back(f.name);
        // Compares length, order and exact spelling, so "HitPoint" and "HitPoints" are different
        // fields.
        EXPECT_EQ(fields, c.fields);
    }
    // The method is looked up by its strings, so the compiler cannot notice a rename of Buy; a
    // changed argument kind is caught below.
    const MethodInfo* buy = MethodRegistry::Find("GatheringToolSeller", "Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->argKind, MethodArgKind::None);
}

}  // namespace
}  // namespace qv::test
