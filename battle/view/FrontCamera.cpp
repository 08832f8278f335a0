/*
 * Works out once per late update which point of the battlefield to look at, then moves the camera
 * part of the way towards that point plus _offset. The point comes from one pass over the
 * manager's enemies and one over its army, both measured from the house, and is then narrowed to
 * the part of the field the camera may follow. It is worked out afresh each time, so only the
 * camera's own position carries over between frames.
 */
#include "battle/view/FrontCamera.h"

#include <algorithm>
#include <cmath>

#include "battle/units/CharacterModel.h"
#include "battle/waves/GameManager.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

void FrontCamera::Reflect(TypeBuilder<FrontCamera>& b) {
    b.Field("_offset", &FrontCamera::_offset);
    b.Field("_rest", &FrontCamera::_rest);
    b.Field("_nearZ", &FrontCamera::_nearZ);
    b.Field("_farZ", &FrontCamera::_farZ);
    b.Field("_smoothTime", &FrontCamera::_smoothTime);
}

namespace {
// Height is left out, so a unit standing higher or lower is not counted as further away.
float Horizontal(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

Vec3 FrontCamera::Front() const {
    const GameManager* manager = GameManager::Get();
    // Without a manager _rest comes back as it is, neither halved in x nor clamped in z.
    if (!manager) return _rest;
    const PlayerHouse* house = PlayerHouse::Get();
    const Vec3 home = house ? house->transform()->Position() : _rest;
    // The raider nearest the house, and the castle's unit furthest from it.
    bool haveEnemy = false, haveOwn = false;
    Vec3 enemy{0.f}, own{0.f};
    float enemyDistance = 0.f, ownDistance = 0.f;
    for (const Ref<GameObject>& listed : manager->enemys) {
        const GameObject* go = listed.get();
        const CharacterModel* m = go ? go->GetComponent<CharacterModel>() : nullptr;
        if (!m || m->IsDead()) continue;
        const Vec3 p = go->transform()->Position();
        const float d = Horizontal(p, home);
        // The flag lets the first living raider in whatever its distance, since enemyDistance
        // starts at 0; on a tie the one listed first stays.
        if (!haveEnemy || d < enemyDistance) enemy = p, enemyDistance = d, haveEnemy = true;
    }
    for (const Ref<CharacterModel>& soldier : manager->Army()) {
        const CharacterModel* m = soldier.get();
        if (!m || m->IsDead()) continue;
        const Vec3 p = m->transform()->Position();
        const float d = Horizontal(p, home);
        if (!haveOwn || d > ownDistance) own = p, ownDistance = d, haveOwn = true;
    }
    Vec3 front = _rest;
    if (haveEnemy && haveOwn) {
        // The midpoint: a raider at z 10 and a soldier at z 4 put the front at z 7.
        front = (enemy + own) * 0.5f;
    } else if (haveEnemy) {
        front = enemy;
    } else if (haveOwn) {
        front = own;
    }
    // Across the field the camera only leans towards the fight; up and down it follows.
    front.x *= 0.5f;
    front.y = 0.f;
    // With the default limits a fight at z 16 is framed at z 12. std::clamp needs _nearZ to be no
    // greater than _farZ.
    front.z = std::clamp(front.z, _nearZ, _farZ);
    return front;
}

void FrontCamera::OnStart() {
    // The first placement is not eased, so the battle opens with the camera already at its goal.
    transform()->SetPosition(Front() + _offset);
}

void FrontCamera::OnLateUpdate() {
    const Vec3 goal = Front() + _offset;
    const Vec3 at = transform()->Position();
    const float dt = Time::UnscaledDeltaTime();
    // The share of the gap closed depends on elapsed time, so the pace is the same at different
    // frame rates: with 0.6 s, about 63% is closed after 0.6 s. A _smoothTime of 0 or less jumps
    // straight to the goal and avoids the division.
    const float t = _smoothTime > 0.f ? 1.f - std::exp(-dt / _smoothTime) : 1.f;
    transform()->SetPosition(at + (goal - at) * t);
}

}  // namespace qv
