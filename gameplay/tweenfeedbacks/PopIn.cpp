#include "gameplay/tweenfeedbacks/PopIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"

namespace qv {

void PopIn::Reflect(TypeBuilder<PopIn>& b) {
    b.Field("_burst", &PopIn::_burst);
    b.Field("_duration", &PopIn::_duration);
    b.Method<&PopIn::Pop>("Pop");
}

namespace {

bool Solid(const Transform* t) {
    const GameObject* go = t->gameObject();
    if (go->GetComponent<Collider>() || go->GetComponent<NavMeshSource>()) return true;
    for (int i = 0; i < t->ChildCount(); ++i)
        if (Solid(t->GetChild(i))) return true;
    return false;
}

// Only a part that is merely drawn: renderers and nothing else on it (no behaviour that sets its
// scale, as a growing crop does), and nothing below it that collides or shapes the walkable ground.
bool MerelySeen(const Transform* t) {
    const GameObject* go = t->gameObject();
    bool drawn = false;
    for (const auto& c : go->Components()) {
        if (dynamic_cast<const ModelRenderer*>(c.get()) || dynamic_cast<const MeshRenderer*>(c.get())) {
            drawn = true;
        } else if (!dynamic_cast<const Transform*>(c.get())) {
            return false;
        }
    }
    return drawn && !Solid(t);
}

// Scaling the building itself would shrink its colliders and trigger zones for the moment of the pop,
// and the walkable ground rebuilt in that moment (the next frame) would keep the building's footprint
// small for good: only the parts that are merely seen pop.
void PopParts(Transform* t, float duration) {
    if (!t->gameObject()->ActiveSelf()) return;
    if (MerelySeen(t)) {
        const Vec3 rest = t->LocalScale();
        TweenHelper::KillAllTweens(t);
        t->SetLocalScale(rest * 0.05f);
        TweenHelper::ShowSlowly(t, rest, duration, nullptr);
        return;
    }
    for (int i = 0; i < t->ChildCount(); ++i) PopParts(t->GetChild(i), duration);
}

}  // namespace

void PopIn::Pop() {
    if (!gameObject()->ActiveInHierarchy()) return;
    PopParts(transform(), _duration);
    if (ModelBurst* burst = _burst.get()) burst->Play();
}

}  // namespace qv
