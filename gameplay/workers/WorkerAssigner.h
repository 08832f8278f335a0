#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Transform;
class WorkerManager;
class WorkerMover;

// One job in the scene: where workers appear, where they load and unload and how long they wait at
// each. Assign hires one more worker for it; it is bound to an event (a price tag's unlock), no code
// calls it. With debug drawing on, the load point shows as a blue sphere and the unload point as a red
// one.
class WorkerAssigner : public Component {
  public:
    const char* TypeName() const override { return "WorkerAssigner"; }

    void Assign();
    // The worker Assign hired last, or null.
    WorkerMover* LastHired() const;

    WorkerManager* GetWorkerManager() const { return _workerManager; }
    void SetWorkerManager(WorkerManager* manager) { _workerManager = manager; }
    void SetInstantiatingPoint(Transform* point);
    Vec3 LoadPoint() const { return _loadPoint; }
    void SetLoadPoint(const Vec3& point) { _loadPoint = point; }
    Vec3 UnloadTarget() const { return _unloadTarget; }
    void SetUnloadTarget(const Vec3& point) { _unloadTarget = point; }
    float LoadTime() const { return _loadTime; }
    void SetLoadTime(float seconds) { _loadTime = seconds; }
    float UnloadTime() const { return _unloadTime; }
    void SetUnloadTime(float seconds) { _unloadTime = seconds; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<WorkerAssigner>& b);

    WorkerManager* _workerManager = nullptr;
    Ref<Transform> _instantiatingPoint;
    Vec3 _loadPoint{0.f};
    Vec3 _unloadTarget{0.f};
    float _loadTime = 2.f;
    float _unloadTime = 2.f;
    Ref<WorkerMover> _lastHired;
};

}  // namespace qv
