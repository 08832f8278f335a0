#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/actors/IInteractor.h"

namespace qv {

class HumanoidAnimationManager;
class NavMeshAgent;

// A hired worker shuttling for ever between its load point and its unload point over the navigation
// mesh, waiting at each (_loadTime, _unloadTime, scaled seconds). The component's enabled state is the
// worker's: enabled while it walks, disabled while it waits or is paused, and only then may zones trade
// with its inventory.
class WorkerMover : public Component, public IInteractor {
  public:
    const char* TypeName() const override { return "WorkerMover"; }

    // Below this remaining distance the worker has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    // The job: points and waits; then it walks to the load point.
    void Initialize(const Vec3& loadPoint, const Vec3& unloadPoint, float loadTime, float unloadTime);
    // Walks on to the current destination.
    void Resume();
    // Stops where it is and waits; a wait already counting down still ends in Resume.
    void Pause();
    bool IsInteractable() const override { return !Enabled(); }

    Vec3 LoadPoint() const { return _loadPoint; }
    Vec3 UnloadPoint() const { return _unloadPoint; }
    float LoadTime() const { return _loadTime; }
    float UnloadTime() const { return _unloadTime; }
    bool IsCurrentDestinationLoad() const { return _isCurrentDestinationLoad; }
    NavMeshAgent* Agent() const;
    void SetAgent(NavMeshAgent* agent);
    void SetAnimationManager(HumanoidAnimationManager* manager);

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<WorkerMover>& b);
    void Arrive();

    Ref<NavMeshAgent> _navMeshAgent;
    Ref<HumanoidAnimationManager> _humanoidAnimationManager;
    Vec3 _loadPoint{0.f};
    Vec3 _unloadPoint{0.f};
    float _loadTime = 2.f;
    float _unloadTime = 2.f;
    bool _isCurrentDestinationLoad = true;
};

}  // namespace qv
