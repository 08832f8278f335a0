/*
 * Looks data types up by name in the type registry and checks what it says of them: field kinds,
 * the required mark, the category and the factory. The second test then creates an asset through
 * that factory and fills its list without naming the member. What it writes there has to show
 * through the class's own accessors.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/TypeRegistry.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"

using namespace qv;

namespace {

// EXPECT_NE records a failure but does not stop the function, so a missing type or field still
// needs something to refer to. The static object outlives the call, which a local one would not.
const FieldInfo& FieldOf(const char* type, const char* field) {
    const TypeInfo* info = TypeRegistry::Find(type);
    EXPECT_NE(info, nullptr) << type;
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    EXPECT_NE(f, nullptr) << type << "." << field;
    static FieldInfo none;
    return f ? *f : none;
}

TEST(DataReflection, ContentFilesNameTheFieldsOfEveryDataType) {
    EXPECT_TRUE(FieldOf("IntVariable", "_guid").required);
    EXPECT_EQ(FieldOf("IntVariable", "_initialValue").type->kind, FieldKind::Int);
    EXPECT_EQ(FieldOf("UniqueIntListVariable", "_initialValue").type->kind, FieldKind::Vector);
    const FieldType* saveables = FieldOf("SaveManager", "_saveables").type;
    // The element kind is read through this pointer, so the test has to stop here if it is null.
    ASSERT_NE(saveables, nullptr);
    EXPECT_EQ(saveables->element->kind, FieldKind::Asset);
    EXPECT_EQ(FieldOf("AutomaticSaveLoad", "_saveManager").type->kind, FieldKind::Asset);
    EXPECT_EQ(FieldOf("AutomaticSaveLoad", "_saveAutomatically").type->kind, FieldKind::Bool);
    for (const char* asset : {"IntVariable", "UniqueIntListVariable", "SaveManager"}) {
        const TypeInfo* info = TypeRegistry::Find(asset);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, TypeCategory::Asset);
        EXPECT_NE(info->createAsset, nullptr);
    }
}

TEST(DataReflection, AnInitialListIsFilledThroughItsFieldType) {
    const TypeInfo* info = TypeRegistry::Find("UniqueIntListVariable");
    ASSERT_NE(info, nullptr);
    std::unique_ptr<DefinitionAsset> asset(info->createAsset());
    auto* tools = dynamic_cast<UniqueIntListVariable*>(asset.get());
    ASSERT_NE(tools, nullptr);
    const FieldInfo* f = info->FindField("_initialValue");
    // The address is untyped; size, resize and at of the field's type give it meaning.
    void* field = info->FieldAddress(*f, info->fromObject(tools));
    EXPECT_EQ(f->type->size(field), 0u);
    f->type->resize(field, 2);
    *static_cast<int32_t*>(f->type->at(field, 0)) = 4;
    *static_cast<int32_t*>(f->type->at(field, 1)) = 1;
    EXPECT_EQ(*tools->InitialValue(), (IntList{4, 1}));
    // An empty state carries no value, so restoring it makes the initial list {4, 1} the runtime
    // one.
    tools->RestoreState(SaveState());
    EXPECT_EQ(*tools->RuntimeValue(), (IntList{4, 1}));
}

}  // namespace
