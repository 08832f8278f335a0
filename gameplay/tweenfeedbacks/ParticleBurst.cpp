/*
 * Throws a ring of pooled pieces out from a point. OnEnable brings the tuned fields into range,
 * and Play then reads them unchecked. For each piece Play takes one from the pool, places it above
 * the point and hands it to TweenHelper::Throw, whose callback gives it back.
 */
#include "gameplay/tweenfeedbacks/ParticleBurst.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pools/EffectParticlePool.h"

namespace qv {

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& b) {
    b.Field("_pool", &ParticleBurst::_pool);
    b.Field("_count", &ParticleBurst::_count);
    b.Field("_radius", &ParticleBurst::_radius);
    b.Field("_lift", &ParticleBurst::_lift);
    b.Field("_jumpPower", &ParticleBurst::_jumpPower);
    b.Field("_duration", &ParticleBurst::_duration);
}

void ParticleBurst::OnEnable() {
    if (!_pool) Log::Error("ParticleBurst has no _pool of pieces to throw.", this);
    _count = RepairToRange(_count, 1, 32, "_count", this);
    _radius = RepairToRange(_radius, 0.f, 20.f, "_radius", this);
    _lift = RepairToRange(_lift, -5.f, 20.f, "_lift", this);
    _jumpPower = RepairToRange(_jumpPower, 0.f, 20.f, "_jumpPower", this);
    _duration = RepairToRange(_duration, 0.05f, 3.f, "_duration", this);
}

void ParticleBurst::Play(const Vec3& point) const {
    if (!_pool) return;
    const Vec3 from = point + Vec3(0.f, _lift, 0.f);
    for (int32_t i = 0; i < _count; ++i) {
        EffectParticle* piece = _pool->TakeFromPool();
        // Ends the burst early; pieces already thrown fly on.
        if (!piece) return;  // the pool has logged why
        // Spread round the ring evenly, each a little off its place, so no two land together.
        const float angle =
            6.2831853f * (static_cast<float>(i) + Random::Range(0.f, 0.8f)) / static_cast<float>(_count);
        // With six pieces a slot is 60 degrees and the jitter covers at most 48, so piece 1 flies
        // out between 60 and 108 degrees.
        const float reach = _radius * Random::Range(0.5f, 1.f);
        const Vec3 to = point + Vec3(std::cos(angle) * reach, 0.f, std::sin(angle) * reach);
        Transform* t = piece->transform();
        t->SetPosition(from);
        // A reused piece may still be shrunk from its last throw.
        t->SetLocalScale(piece->RestScale());
        // The default 0.45 s becomes 0.36 to 0.45 s, which staggers the landings.
        TweenHelper::Throw(t, to, _jumpPower, _duration * Random::Range(0.8f, 1.f),
                           [pool = _pool, p = Ref<EffectParticle>(piece)] {
                               // A piece destroyed in flight leaves the Ref null and is skipped.
                               if (EffectParticle* e = p.get()) pool->PutBackToPool(e);
                           });
    }
}

}  // namespace qv
