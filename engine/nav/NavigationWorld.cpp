/*
 * Keeps one NavScene for each scene that navigates and drives them from the frame's Navigation
 * phase. An entry is created only through For; the other calls look it up by the scene's address
 * and do nothing when there is none. Changed geometry just marks an entry dirty, and the rebuild
 * comes later through EnsureBuilt.
 */
#include "engine/nav/NavigationWorld.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/detail/NavScene.h"

namespace qv {

NavigationWorld::NavigationWorld() = default;

// Detach clears the members' pointers back to their NavScene, which would otherwise dangle in
// members that outlive it.
NavigationWorld::~NavigationWorld() {
    for (auto& scene : _scenes) scene->Detach();
}

NavigationWorld& NavigationWorld::Get() {
    return Engine::Instance().Service<NavigationWorld>();
}

NavigationWorld* NavigationWorld::Find() {
    return Engine::HasInstance() ? Engine::Instance().FindService<NavigationWorld>() : nullptr;
}

void NavigationWorld::OnPhase(FramePhase phase) {
    // After OnUpdate and the routines: agents have their destinations for the frame.
    if (phase == FramePhase::Navigation) Update(Time::DeltaTime());
}

void NavigationWorld::Update(float deltaSeconds) {
    // An index stays valid if For appends a scene during an update, where an iterator might not.
    for (size_t i = 0; i < _scenes.size(); ++i) {
        _scenes[i]->Update(deltaSeconds);
        if (DebugDraw::Enabled()) _scenes[i]->DrawDebug();
    }
}

detail::NavScene* NavigationWorld::Find(const Scene* scene) const {
    for (const auto& s : _scenes)
        if (&s->GetScene() == scene) return s.get();
    return nullptr;
}

detail::NavScene& NavigationWorld::For(Scene& scene) {
    if (detail::NavScene* existing = Find(&scene)) return *existing;
    _scenes.push_back(std::make_unique<detail::NavScene>(scene));
    return *_scenes.back();
}

void NavigationWorld::GeometryChanged(Scene* scene) {
    if (detail::NavScene* s = Find(scene)) s->MarkDirty();
}

void NavigationWorld::OnSceneLoaded(Scene& scene) {
    if (detail::NavScene* s = Find(&scene); s && s->Dirty()) s->EnsureBuilt();
}

void NavigationWorld::OnSceneUnloaded(Scene& scene) {
    for (size_t i = 0; i < _scenes.size(); ++i) {
        if (&_scenes[i]->GetScene() != &scene) continue;
        _scenes[i]->Detach();
        _scenes.erase(_scenes.begin() + static_cast<long>(i));
        // For looks before it adds, so a scene has one entry and the search can end here.
        return;
    }
}

}  // namespace qv
