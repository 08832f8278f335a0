/*
 * Looks up by string the type, field and method names that the economy content depends on, and
 * compares what the registries hold with two tables. The first test asks TypeRegistry for each
 * type's category and complete field list, the second asks MethodRegistry for single methods and
 * the kind of argument they take. Neither test registers anything, so the registrations must be in
 * place before the lookups run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace qv::test {
namespace {

// Content names these types, fields and methods; a rename in code must not silently drop one.
TEST(EconomyRegistration, EveryTypeIsRegisteredWithItsConfiguredFields) {
    struct Case {
        const char* type;
        TypeCategory category;
        std::vector<std::string> fields;
    };
    // Each row lists all of a type's fields in registration order, so a field added, removed or
    // moved in code needs the same change here. The empty list of AnimatedResourceEntity demands
    // that it has none.
    const Case cases[] = {
        {"FloatingImageResourceAnimator",
         TypeCategory::Asset,
         {"animatedResourceEntityPool", "_resource", "_visualizationDuration"}},
        {"FloatingTextResourceAnimator",
         TypeCategory::Asset,
         {"_textPool", "_textFloatingRandomRange", "_floatingDuration", "_mergeWindow"}},
        {"ResourceTargetImage",
         TypeCategory::Component,
         {"floatingImageResourceAnimator", "_resourceImageScalable"}},
        {"AnimatedResourceEntity", TypeCategory::Component, {}},
        {"IntVariableMonitor", TypeCategory::Component, {"_monitorVariable", "_monitorText"}},
        {"Unlocker",
         TypeCategory::Component,
         {"_onUnlocked", "_resourceCountText", "_progressBar", "_neededResource", "_spendingSpeedCurve",
          "_spendingSpeed", "_requiredResource", "_workMultipleTimes", "_unlockedSound"}},
        {"ResourceSpender",
         TypeCategory::Component,
         {"_spendablePickables", "_visualFeedbackSpawnRate", "_jumpHeight", "_jumpDuration"}},
        {"SavedUnlock",
         TypeCategory::Component,
         {"_timesUnlocked", "_unlocker", "_unlockedObjects", "_onApplied", "_maxTimesUnlocked",
          "_priceGrowth"}},
        {"SellerFloatingTextDefinition",
         TypeCategory::Asset,
         {"_incomeResource", "_pickablesForSale", "_floatingTextResourceAnimator", "_jumpHeight",
          "_jumpDuration", "_collectingFromInventoryInterval"}},
        {"SellerFloatingImageDefinition",
         TypeCategory::Asset,
         {"_pickablesForSale", "_floatingImageResourceAnimator", "_jumpHeight", "_jumpDuration",
          "_collectingFromInventoryInterval"}},
        {"PickableSellerFloatingText", TypeCategory::Component, {"_definition", "_saleBurst"}},
        {"PickableSellerFloatingImage", TypeCategory::Component, {"_definition", "_saleBurst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = TypeRegistry::Find(c.type);
        // Stops the whole test at the first type not found, since info is read next; the rows
        // after it go unchecked. A wrong category or field list only fails its own row.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, c.category);
        std::vector<std::string> fields;
        for (const FieldInfo& f : info->fields) fields.push_back(f.name);
        // Compares length and order too: ResourceTargetImage with its two fields swapped would
        // fail.
        EXPECT_EQ(fields, c.fields);
    }
}

// Unlike the field lists, this table is not exhaustive: a type may register further methods
// without failing here.
TEST(EconomyRegistration, DesignerBoundMethodsAreRegistered) {
    const struct {
        const char* type;
        const char* method;
        // A method that keeps its name but changes its parameter fails too, for example SetText
        // registered without its int.
        MethodArgKind arg;
    } methods[] = {
        {"Unlocker", "SetRequiredResource", MethodArgKind::Int},
        {"Unlocker", "StopSpending", MethodArgKind::None},
        {"SavedUnlock", "Unlock", MethodArgKind::None},
        {"SavedUnlock", "Apply", MethodArgKind::None},
        {"ResourceTargetImage", "PlayFeedback", MethodArgKind::None},
        {"IntVariableMonitor", "SetText", MethodArgKind::Int},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(std::string(m.type) + "." + m.method);
        const MethodInfo* info = MethodRegistry::Find(m.type, m.method);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->argKind, m.arg);
    }
}

}  // namespace
}  // namespace qv::test
