#pragma once
#include "engine/core/Component.h"
#include "engine/nav/NavArea.h"

namespace qv {

template <class T>
class TypeBuilder;

// Marks the colliders of its object (and, with _includeChildren, of every object below it) as geometry
// of the scene's navigation mesh, with an area. The nearest source above a collider decides, so a child
// can mark itself NotWalkable or Ignore inside a walkable tree. Triggers and colliders that move with a
// rigid body are never geometry. Enabling or disabling a source after the mesh was built rebuilds it at
// the next navigation update.
class NavMeshSource final : public Component {
  public:
    const char* TypeName() const override { return "NavMeshSource"; }
    static void Reflect(TypeBuilder<NavMeshSource>& b);

    NavArea Area() const { return _area; }
    void SetArea(NavArea area);
    bool IncludeChildren() const { return _includeChildren; }
    void SetIncludeChildren(bool include);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Changed();

    NavArea _area = NavArea::Walkable;
    bool _includeChildren = true;
};

}  // namespace qv
