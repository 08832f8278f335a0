/*
 * Walks a table of type names through the engine's type registry and compares category and field
 * names with the row, so adding, renaming or reordering a configured field means editing its row
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace qv::test {
namespace {

// Content names these types and fields (bases first) (the player's inventory, a field's zones, the spawner
// and its definition); a rename in code must not silently drop one.
TEST(CarryingRegistration, EveryTypeIsRegisteredWithItsConfiguredFields) {
    struct Case {
        const char* type;
        TypeCategory category;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"InventoryManager", TypeCategory::Component, {"_inventoryInvisible", "_inventoryVisible"}},
        {"InventoryVisible",
         TypeCategory::Struct,
         {"StackingPoint", "PickUpDuration", "PickUpEase", "_rowColumnHeight"}},
        {"InventoryInvisible",
         TypeCategory::Struct,
         {"StackingPoint", "PickUpDuration", "PickUpEase", "_capacity"}},
        {"InventoryFeedingZone", TypeCategory::Component, {"_iCollectableContainedObject"}},
        {"InventoryCollectingZone", TypeCategory::Component, {"_iCollectableByInventory"}},
        {"PickableSpawner", TypeCategory::Component, {"_definition"}},
        {"SpawnerDefinition",
         TypeCategory::Asset,
         {"_spawningPickable", "_spawnInterval", "_inventoryFeedingInterval", "_spawningLayout",
          "_jumpDuration"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = TypeRegistry::Find(c.type);
        // Ends the whole test at the first unknown name, since the lines below read through the
        // pointer; rows after it then go unchecked.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, c.category);
        std::vector<std::string> fields;
        info->ForEachField([&](const FieldInfo& f) { fields.push_back(f.name); });
        // Vector equality compares order and count as well as names, so an extra registered field
        // fails just as a lost one does, and inherited fields have to lead the row.
        EXPECT_EQ(fields, c.fields);
    }
}

}  // namespace
}  // namespace qv::test
