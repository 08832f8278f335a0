/*
 * Passes one job's settings to the WorkerManager each time Assign runs and keeps a reference to
 * the worker it gets back. Missing references are logged at creation, but only a missing manager
 * stops a hire; a missing point has a fallback. The update does nothing except draw the two job
 * points.
 */
#include "gameplay/workers/WorkerAssigner.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/workers/WorkerManager.h"
#include "gameplay/workers/WorkerMover.h"

namespace qv {

namespace {
constexpr Vec4 kLoadColor{0.2f, 0.4f, 1.f, 1.f};
constexpr Vec4 kUnloadColor{1.f, 0.2f, 0.2f, 1.f};
}  // namespace

void WorkerAssigner::Reflect(TypeBuilder<WorkerAssigner>& b) {
    b.Field("_workerManager", &WorkerAssigner::_workerManager);
    b.Field("_instantiatingPoint", &WorkerAssigner::_instantiatingPoint);
    b.Field("_loadPoint", &WorkerAssigner::_loadPoint);
    b.Field("_unloadTarget", &WorkerAssigner::_unloadTarget);
    b.Field("_loadTime", &WorkerAssigner::_loadTime);
    b.Field("_unloadTime", &WorkerAssigner::_unloadTime);
    // Assign is reflected by name so that an event in content can call it; changing the string
    // breaks such bindings.
    b.Method<&WorkerAssigner::Assign>("Assign");
}

void WorkerAssigner::SetInstantiatingPoint(Transform* point) {
    _instantiatingPoint.Reset(point);
}

WorkerMover* WorkerAssigner::LastHired() const {
    return _lastHired.get();
}

void WorkerAssigner::OnCreate() {
    if (!_workerManager) Log::Error("WorkerAssigner has no _workerManager to hire with", this);
    if (!_instantiatingPoint)
        Log::Error("WorkerAssigner has no _instantiatingPoint; workers appear at it", this);
}

void WorkerAssigner::Assign() {
    if (!_workerManager) {
        Log::Error("WorkerAssigner cannot hire: it has no _workerManager", this);
        return;
    }
    const Transform* point = _instantiatingPoint.get();
    // Without an instantiating point the worker appears at the assigner's own position.
    const Vec3 at = point ? point->Position() : transform()->Position();
    // A failed hire returns null, which also clears the previous LastHired.
    _lastHired.Reset(_workerManager->AssignEmployee(_loadPoint, _unloadTarget, _loadTime, _unloadTime, at));
}

void WorkerAssigner::OnUpdate() {
    if (!DebugDraw::Enabled()) return;
    DebugDraw::WireSphere(_loadPoint, 1.f, kLoadColor);
    DebugDraw::WireSphere(_unloadTarget, 1.f, kUnloadColor);
}

}  // namespace qv
