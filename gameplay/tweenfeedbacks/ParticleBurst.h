#pragma once
#include <cstdint>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"

namespace qv {

class EffectParticlePool;
template <class T>
class TypeBuilder;

// A handful of pooled pieces thrown out from a point: each hops out to a random spot on a ring around
// it, tumbling and shrinking away, and goes back to its pool when it lands. Asset menu:
// "QuorviaEngine/TweenFeedbacks/ParticleBurst".
class ParticleBurst : public DefinitionAsset {
  public:
    // Throws Count pieces from Lift units above the point.
    void Play(const Vec3& point) const;

    EffectParticlePool* Pool() const { return _pool; }
    void SetPool(EffectParticlePool* pool) { _pool = pool; }
    int32_t Count() const { return _count; }
    void SetCount(int32_t count) { _count = count; }
    float Radius() const { return _radius; }
    float Lift() const { return _lift; }
    float JumpPower() const { return _jumpPower; }
    float Duration() const { return _duration; }
    void SetShape(float radius, float lift, float jumpPower, float duration) {
        _radius = radius;
        _lift = lift;
        _jumpPower = jumpPower;
        _duration = duration;
    }

    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ParticleBurst>& b);

    EffectParticlePool* _pool = nullptr;
    int32_t _count = 6;       // 1 to 32
    float _radius = 1.f;      // how far out the pieces land (half to all of it)
    float _lift = 0.5f;       // above the point they fly from
    float _jumpPower = 0.8f;  // how high they hop above the line
    float _duration = 0.45f;  // 0.05 to 3 s
};

}  // namespace qv
