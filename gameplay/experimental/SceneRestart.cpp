#include "gameplay/experimental/SceneRestart.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace qv {

QV_REGISTER_COMPONENT(SceneRestart)

void SceneRestart::OnUpdate() {
    if (Input::GetKeyDown(Key::Space)) Engine::Instance().Scenes().LoadScene(1);
}

}  // namespace qv
