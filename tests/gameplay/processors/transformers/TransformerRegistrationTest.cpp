/*
 * Checks the type and method registries against a fixed table of names, without creating a single
 * object. Each row pairs a registered type name with its category and its full field list, and a
 * loop looks the type up and compares both. After the loop one method is looked up by its type and
 * name, since methods live in a registry of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace qv::test {
namespace {

// Content names these types, fields and methods; a rename in code must not silently drop one.
TEST(TransformerRegistration, EveryTypeIsRegisteredWithItsConfiguredFields) {
    struct Case {
        const char* type;
        TypeCategory category;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"StockpilerRuleset", TypeCategory::Asset, {"Input", "Output"}},
        {"StockpilerDefinition",
         TypeCategory::Asset,
         {"_ruleset", "_rowColumnHeight", "_jumpHeight", "_jumpDuration", "_modifyingDurationPerItem",
          "_inventoryFeedingInterval", "_collectingFromInventoryInterval"}},
        {"PickableTransformerStockpiler",
         TypeCategory::Component,
         {"_stockpilerDefinition", "_unmodifiedStockpilePoint"}},
        {"PickableDefinitionCountPair", TypeCategory::Struct, {"PickableDefinition", "Count"}},
        {"MultipleConditionRuleset", TypeCategory::Asset, {"Inputs", "Output"}},
        {"MultipleConditionDefinition",
         TypeCategory::Asset,
         {"_ruleset", "_rowColumnHeight", "_jumpHeight", "_jumpDuration", "_inventoryFeedingInterval",
          "_collectingFromInventoryInterval"}},
        {"PickableTransformerMultipleCondition", TypeCategory::Component, {"_multipleConditionDefinition"}},
        {"ConditionMonitorEntity", TypeCategory::Component, {"_image", "_text"}},
        {"MultipleConditionMonitor",
         TypeCategory::Component,
         {"_pickableTransformerMultipleCondition", "_inputs", "_output"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = TypeRegistry::Find(c.type);
        // The lookup gives null for an unknown name and the next lines dereference it, so this
        // ends the whole test; rows after a missing type are not checked in that run.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, c.category);
        std::vector<std::string> fields;
        for (const FieldInfo& f : info->fields) fields.push_back(f.name);
        // Whole vectors are compared, so an extra, missing or reordered field fails too:
        // StockpilerRuleset must list Input before Output. A new configured field needs its name
        // added to the table above.
        EXPECT_EQ(fields, c.fields);
    }
    const MethodInfo* upgrade = MethodRegistry::Find("PickableTransformerStockpiler", "Upgrade");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->argKind, MethodArgKind::None);
}

}  // namespace
}  // namespace qv::test
