#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"

namespace qv {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
namespace detail {
class NavScene;
}

// The navigation of the running engine, created by the first surface, agent or obstacle: one mesh and
// one crowd per loaded scene. Once per frame, after OnUpdate and the timed routines, it builds the
// meshes whose geometry changed, moves every crowd by the frame's scaled time and writes the agents'
// transforms. Meshes are built when their scene has loaded; a scene's navigation goes with the scene.
class NavigationWorld final : public EngineService {
  public:
    static constexpr ServicePhase kPhases[] = {{FramePhase::Navigation, 0}};

    NavigationWorld();
    ~NavigationWorld() override;

    // The running engine's navigation, created on first use.
    static NavigationWorld& Get();
    // The running engine's navigation if it exists.
    static NavigationWorld* Find();

    void OnPhase(FramePhase phase) override;
    // A scene's mesh is built once all its objects (and so its marked geometry) are in place.
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloaded(Scene& scene) override;
    // One navigation update of every scene (the engine runs it once per frame).
    void Update(float deltaSeconds);

    // The navigation of a scene: null when nothing navigates there yet.
    detail::NavScene* Find(const Scene* scene) const;
    detail::NavScene& For(Scene& scene);
    // Marked geometry of the scene came or went.
    void GeometryChanged(Scene* scene);

  private:
    std::vector<std::unique_ptr<detail::NavScene>> _scenes;
};

}  // namespace qv
