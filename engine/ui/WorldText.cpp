#include "engine/ui/WorldText.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIEventSystem.h"

namespace qv {

void WorldText::OnEnable() {
    UIEventSystem::Get().Add(this);
}

void WorldText::OnDisable() {
    if (auto* system = Engine::Instance().FindService<UIEventSystem>()) system->Remove(this);
}

}  // namespace qv
