/*
 * Throws small models out in a ring and hides them again after they land. OnCreate fills a fixed
 * ring of inactive child pieces, and Play takes the next few from it, restarts them and hands them
 * to TweenHelper. Each piece jumps, shrinks and is then deactivated by nested callbacks, which
 * leaves it ready for a later burst.
 */
#include "gameplay/tweenfeedbacks/ModelBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Transform.h"
#include "gameplay/helpers/TweenHelper.h"

namespace qv {

void ModelBurst::Reflect(TypeBuilder<ModelBurst>& b) {
    b.Field("_model", &ModelBurst::_model);
    b.Field("_color", &ModelBurst::_color);
    b.Field("_count", &ModelBurst::_count);
    b.Field("_size", &ModelBurst::_size);
    b.Field("_spread", &ModelBurst::_spread);
    b.Field("_height", &ModelBurst::_height);
    b.Field("_duration", &ModelBurst::_duration);
    b.Field("_shrink", &ModelBurst::_shrink);
    b.Field("_origin", &ModelBurst::_origin);
    b.Method<&ModelBurst::Play>("Play");
}

void ModelBurst::OnCreate() {
    if (_model.empty()) Log::Error("ModelBurst has no _model to throw.", this);
    // Play divides by the count, so it must be at least 1; the ring then holds 2 to 64 pieces.
    _count = std::clamp(_count, 1, 32);
    // Two bursts' worth, so that quick hits overlap without cutting each other short.
    for (int i = 0; i < 2 * _count; ++i) {
        GameObject* piece = GameObject::CreateInactive("Burst Piece", gameObject()->GetScene());
        piece->transform()->SetParent(transform(), false);
        auto* renderer = piece->AddComponent<ModelRenderer>();
        renderer->SetModel(_model);
        renderer->SetColor(_color);
        renderer->SetCastShadows(false);
        _pieces.emplace_back(piece->transform());
    }
}

// Relies on the last callback in Play deactivating a piece once it has shrunk; destroyed pieces
// are skipped.
int ModelBurst::Showing() const {
    int n = 0;
    for (const Ref<Transform>& p : _pieces)
        if (p && p->gameObject()->ActiveSelf()) ++n;
    return n;
}

// Its own random stream: effects leave the game's random sequence alone.
float ModelBurst::Next(float lo, float hi) {
    // Xorshift: a seed other than 0 never becomes 0, while a seed of 0 would stay there and give
    // lo for ever.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // The largest seeds round up to 4294967296 as floats, so hi itself can come out.
    return lo + (hi - lo) * static_cast<float>(_seed) / 4294967296.f;
}

void ModelBurst::Play() {
    if (_pieces.empty() || !gameObject()->ActiveInHierarchy()) return;
    const Vec3 from = transform()->TransformPoint(_origin);
    // Pieces land level with the object's own position, not with the origin they start from.
    const float ground = transform()->Position().y;
    for (int i = 0; i < _count; ++i) {
        Transform* piece = _pieces[_next].get();
        _next = (_next + 1) % _pieces.size();
        if (!piece) continue;
        // With a count of 5 the third burst takes the first burst's pieces again. One still moving
        // must drop its old tweens, or they would compete with the new throw.
        TweenHelper::KillAllTweens(piece);
        piece->gameObject()->SetActive(true);
        piece->SetPosition(from);
        piece->SetLocalScale(Vec3(_size));
        piece->SetLocalEulerAngles(Vec3(Next(0.f, 360.f), Next(0.f, 360.f), 0.f));
        // Spread round the origin, each piece its own way.
        const float angle = 2.f * std::numbers::pi_v<float> * (static_cast<float>(i) + Next(0.f, 0.8f)) /
                            static_cast<float>(_count);
        // Each piece has its own sector: with 5 pieces that is 72 degrees, of which it uses the
        // first 57.6, so neighbours stay at least 14.4 degrees apart. A spread of 1.4 lands them
        // 0.7 to 1.4 away.
        const float reach = _spread * Next(0.5f, 1.f);
        const Vec3 to(from.x + reach * std::cos(angle), ground, from.z + reach * std::sin(angle));
        // Copied so that the callbacks need nothing from this component, which may be gone by the
        // time a piece lands; the piece is held by Ref and checked for the same reason.
        const float shrink = _shrink;
        TweenHelper::Jump(piece, to, _height, 1, _duration * Next(0.8f, 1.f),
                          [piece = Ref<Transform>(piece), shrink] {
                              if (Transform* p = piece.get())
                                  TweenHelper::DisappearSlowly(p, shrink, [piece] {
                                      if (Transform* q = piece.get()) q->gameObject()->SetActive(false);
                                  });
                          });
    }
}

}  // namespace qv
