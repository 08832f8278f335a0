#include "apps/quorvia/GameSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace qv::app {

void SetUpGame(Engine& engine, const AppOptions&) {
    // Until the content layer lands, the build list holds one empty scene so the loop can run.
    if (engine.Scenes().SceneCountInBuildSettings() == 0)
        engine.Scenes().AddToBuildList({"Boot", "", [](Scene& s) { GameObject::Create("Boot", &s); }});
}

void BeforeFirstFrame(Engine&) {}

}  // namespace qv::app
