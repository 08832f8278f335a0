/*
 * Carries the name of an arrival across a scene load and moves the player to the matching point.
 * Expect stores the name before the load; OnStart of the point with that name consumes it.
 */
#include "battle/flow/ArrivalPoint.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/FollowCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "gameplay/actors/QuorviaMover.h"

namespace qv {

namespace {
std::string& Pending() {
    // Shared by all points and owned by none, so it outlives the scene that set it.
    static std::string name;
    return name;
}

QuorviaMover* FindPlayer() {
    const Scene* scene = Engine::Instance().Scenes().GetActiveScene();
    if (!scene) return nullptr;
    for (const GameObject* root : scene->RootObjects())
        if (QuorviaMover* mover = root->GetComponentInChildren<QuorviaMover>()) return mover;
    return nullptr;
}
}  // namespace

void ArrivalPoint::Reflect(TypeBuilder<ArrivalPoint>& b) {
    b.Field("_name", &ArrivalPoint::_name).Required();
}

void ArrivalPoint::Expect(std::string_view name) {
    Pending().assign(name);
}

const std::string& ArrivalPoint::Expected() {
    return Pending();
}

void ArrivalPoint::OnStart() {
    if (_name.empty() || Pending() != _name) return;
    // Cleared before the search, so a request is used up even when no player is found.
    Pending().clear();
    QuorviaMover* player = FindPlayer();
    if (!player) {
        Log::Error("ArrivalPoint '" + _name + "' finds no player to place", this);
        return;
    }
    player->transform()->SetPosition(transform()->Position());
    player->transform()->SetRotation(transform()->Rotation());
    // The player has just jumped, so the camera jumps too instead of catching up.
    if (Camera* camera = Camera::Main())
        if (auto* follow = camera->GetComponent<FollowCamera>()) follow->SnapToTarget();
}

}  // namespace qv
