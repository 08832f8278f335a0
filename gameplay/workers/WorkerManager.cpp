/*
 * Clones workers from the template, starts them on their jobs and holds them by Ref, which turns
 * null when a worker is destroyed. Each operation on the list first purges those null entries, so
 * hiring, pausing and listing work on the workers still alive, in the order they were hired.
 */
#include "gameplay/workers/WorkerManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "gameplay/workers/WorkerMover.h"

namespace qv {

void WorkerManager::Reflect(TypeBuilder<WorkerManager>& b) {
    b.Field("workerMoverTemplate", &WorkerManager::workerMoverTemplate);
}

WorkerMover* WorkerManager::AssignEmployee(const Vec3& loadPoint, const Vec3& unloadPoint, float loadTime,
                                           float unloadTime, const Vec3& instantiatingPoint) {
    if (!workerMoverTemplate) {
        Log::Error("WorkerManager has no workerMoverTemplate to hire from", this);
        return nullptr;
    }
    WorkerMover* worker = workerMoverTemplate.Instantiate(instantiatingPoint, Quat(1.f, 0.f, 0.f, 0.f));
    if (!worker) return nullptr;
    ForgetGone();
    worker->Initialize(loadPoint, unloadPoint, loadTime, unloadTime);
    _activeEmployees.emplace_back(worker);
    return worker;
}

void WorkerManager::PauseAll() {
    ForgetGone();
    // The index and the fresh get() keep this loop valid if pausing one worker grows the list or
    // destroys another.
    for (size_t i = 0; i < _activeEmployees.size(); ++i)
        if (WorkerMover* w = _activeEmployees[i].get()) w->Pause();
}

void WorkerManager::ResumeAll() {
    ForgetGone();
    for (size_t i = 0; i < _activeEmployees.size(); ++i)
        if (WorkerMover* w = _activeEmployees[i].get()) w->Resume();
}

std::vector<WorkerMover*> WorkerManager::ActiveEmployees() {
    ForgetGone();
    std::vector<WorkerMover*> living;
    // No null check is needed: ForgetGone has just run and nothing in between destroys a worker.
    for (const Ref<WorkerMover>& w : _activeEmployees) living.push_back(w.get());
    return living;
}

void WorkerManager::ForgetGone() {
    std::erase_if(_activeEmployees, [](const Ref<WorkerMover>& w) { return !w; });
}

}  // namespace qv
