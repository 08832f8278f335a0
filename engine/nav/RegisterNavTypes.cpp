/*
 * Registers the navigation components and enums with reflection, after the core and physics types
 * they build on.
 */
#include "engine/nav/RegisterNavTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/RegisterPhysicsTypes.h"

namespace qv {

void RegisterNavTypes() {
    // The initialiser of a function-local static runs once, even when threads arrive together, so
    // later calls skip the whole block.
    static const bool registered = [] {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        RegisterComponent<NavMeshAgent>();
        RegisterComponent<NavMeshObstacle>();
        // NavArea goes in ahead of NavMeshSource, whose Area() returns it.
        RegisterEnum<NavArea>({{"Walkable", NavArea::Walkable},
                               {"NotWalkable", NavArea::NotWalkable},
                               {"Ignore", NavArea::Ignore}});
        RegisterComponent<NavMeshSource>();
        RegisterEnum<NavCollectObjects>(
            {{"Marked", NavCollectObjects::Marked}, {"All", NavCollectObjects::All}});
        RegisterComponent<NavMeshSurface>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
