/*
 * Drives the shuttle as a loop of two states. While enabled, OnUpdate watches the distance left
 * and calls Arrive, which flips the destination, disables the component and schedules Resume;
 * Resume enables it again and walks to the flag's point. Initialize enters the loop through
 * Resume, so it stores the job first. A missing agent or animation manager is logged at creation,
 * and each later use checks for null.
 */
#include "gameplay/workers/WorkerMover.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"
#include "gameplay/actors/HumanoidAnimationManager.h"

namespace qv {

void WorkerMover::Reflect(TypeBuilder<WorkerMover>& b) {
    b.Field("_navMeshAgent", &WorkerMover::_navMeshAgent);
    b.Field("_humanoidAnimationManager", &WorkerMover::_humanoidAnimationManager);
    b.Method<&WorkerMover::Resume>("Resume");
    b.Method<&WorkerMover::Pause>("Pause");
}

NavMeshAgent* WorkerMover::Agent() const {
    return _navMeshAgent.get();
}

void WorkerMover::SetAgent(NavMeshAgent* agent) {
    _navMeshAgent.Reset(agent);
}

void WorkerMover::SetAnimationManager(HumanoidAnimationManager* manager) {
    _humanoidAnimationManager.Reset(manager);
}

void WorkerMover::OnCreate() {
    if (!_navMeshAgent) Log::Error("WorkerMover has no _navMeshAgent to walk with", this);
    if (!_humanoidAnimationManager) Log::Error("WorkerMover has no _humanoidAnimationManager", this);
}

void WorkerMover::Initialize(const Vec3& loadPoint, const Vec3& unloadPoint, float loadTime,
                             float unloadTime) {
    _loadPoint = loadPoint;
    _unloadPoint = unloadPoint;
    _loadTime = loadTime;
    _unloadTime = unloadTime;
    // Set on each call, so a worker given a new job starts with the load point whatever it was
    // doing.
    _isCurrentDestinationLoad = true;
    Resume();
}

void WorkerMover::Resume() {
    SetEnabled(true);
    // The destination is set anew because Pause clears the path; the flag survives a pause, so a
    // worker stopped while walking resumes the same leg.
    if (NavMeshAgent* agent = _navMeshAgent.get())
        agent->SetDestination(_isCurrentDestinationLoad ? _loadPoint : _unloadPoint);
    if (HumanoidAnimationManager* animation = _humanoidAnimationManager.get())
        animation->PlayMove(Vec2(1.f, 1.f));
}

void WorkerMover::Pause() {
    if (NavMeshAgent* agent = _navMeshAgent.get()) agent->ResetPath();
    if (HumanoidAnimationManager* animation = _humanoidAnimationManager.get()) animation->PlayMove(0.f);
    SetEnabled(false);
}

void WorkerMover::OnUpdate() {
    const NavMeshAgent* agent = _navMeshAgent.get();
    if (agent && agent->RemainingDistance() < kArrivalDistance) Arrive();
}

// Waits here, then goes to the other point: the wait is a delayed call in scaled time, which finds the
// worker gone if it was destroyed meanwhile.
void WorkerMover::Arrive() {
    // Read before the flag flips below: arriving at the load point waits _loadTime, then Resume
    // heads for the unload point.
    const float wait = _isCurrentDestinationLoad ? _loadTime : _unloadTime;
    Ref<WorkerMover> self(this);
    Tween::DelayedCall(wait, [self] {
        if (WorkerMover* worker = self.get()) worker->Resume();
    });
    _isCurrentDestinationLoad = !_isCurrentDestinationLoad;
    if (HumanoidAnimationManager* animation = _humanoidAnimationManager.get()) animation->PlayMove(0.f);
    // Stops the arrival check; otherwise each update within kArrivalDistance would schedule
    // another Resume and flip the destination again.
    SetEnabled(false);
}

}  // namespace qv
