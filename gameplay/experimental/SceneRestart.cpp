/*
 * Loads scene 1 when the space key goes down.
 */
#include "gameplay/experimental/SceneRestart.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qv {

void SceneRestart::OnUpdate() {
    if (Input::GetKeyDown(Key::Space)) Engine::Instance().Scenes().LoadScene(1);
}

}  // namespace qv
