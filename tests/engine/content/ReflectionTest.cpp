/*
 * Looks up type descriptions in TypeRegistry by name and checks what they record: the category,
 * the kind of a field and the element type of a vector. The second test goes from a description to
 * a live object and writes an inherited field through its address. No Engine is created, so the
 * lookups have to work without one.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/MeshRenderer.h"
#include "tests/engine/content/Fixtures.h"

namespace qv::test {
namespace {

TEST(Reflection, RegisteredTypesAreFoundByNameWithTheirFields) {
    const TypeInfo* probe = TypeRegistry::Find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->category, TypeCategory::Component);
    ASSERT_NE(probe->FindField("_gauges"), nullptr);
    EXPECT_EQ(probe->FindField("_gauges")->type->kind, FieldKind::Vector);
    EXPECT_EQ(probe->FindField("_gauges")->type->element->kind, FieldKind::Asset);
    EXPECT_EQ(probe->FindField("_partner")->type->kind, FieldKind::ComponentRef);
    EXPECT_EQ(probe->FindField("_other")->type->kind, FieldKind::ObjectRef);
    EXPECT_EQ(probe->FindField("_probePrefab")->type->kind, FieldKind::Prefab);
    EXPECT_EQ(probe->FindField("_layout")->type->kind, FieldKind::Struct);
    EXPECT_EQ(probe->FindField("_onDone")->type->kind, FieldKind::Event);
    EXPECT_EQ(probe->FindField("_mood")->type->kind, FieldKind::Enum);
    EXPECT_EQ(probe->FindField("nope"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Camera"), nullptr);
    EXPECT_NE(TypeRegistry::Find("MeshRenderer"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Light"), nullptr);
}

TEST(Reflection, SubclassInheritsBaseFields) {
    const TypeInfo* fancy = TypeRegistry::Find("FancyGauge");
    ASSERT_NE(fancy, nullptr);
    ASSERT_NE(fancy->FindField("_guid"), nullptr);
    EXPECT_TRUE(fancy->FindField("_guid")->required);
    EXPECT_TRUE(fancy->IsA(typeid(Gauge)));
    FancyGauge g;
    // FieldAddress gives an untyped pointer, so the cast below must name the exact C++ type of the
    // field.
    const FieldInfo* guid = fancy->FindField("_guid");
    *static_cast<std::string*>(fancy->FieldAddress(*guid, &g)) = "abc";
    EXPECT_EQ(g._guid, "abc");
    // The comparison covers order as well as content: adding, renaming or reordering a field of
    // either class has to be matched here.
    std::vector<std::string> names;
    fancy->ForEachField([&](const FieldInfo& f) { names.push_back(f.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"_initial", "_guid", "_next", "_shine"}));
}

}  // namespace
}  // namespace qv::test
