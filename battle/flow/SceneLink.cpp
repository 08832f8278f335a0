/*
 * Turns a button click or a call by name into a scene change. Load hands the arrival name over
 * before it asks for the scene.
 */
#include "battle/flow/SceneLink.h"

#include "battle/flow/ArrivalPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"

namespace qv {

void SceneLink::Reflect(TypeBuilder<SceneLink>& b) {
    b.Field("_scene", &SceneLink::_scene).Required();
    b.Field("_arrival", &SceneLink::_arrival);
    b.Method<&SceneLink::Load>("Load");
}

void SceneLink::OnCreate() {
    if (UIButton* button = GetComponent<UIButton>()) button->OnClick.Subscribe<&SceneLink::Load>(this);
}

void SceneLink::Load() {
    Time::SetTimeScale(1.f);
    // Set even when _arrival is empty, which wipes a request left over from an earlier link.
    ArrivalPoint::Expect(_arrival);
    Engine::Instance().Scenes().LoadScene(_scene);
}

}  // namespace qv
