/*
 * Translates a world label's text on each read, and adds the label to the UI event system on
 * enable and removes it on disable.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIEventSystem.h"

namespace qv {

void WorldText::Reflect(TypeBuilder<WorldText>& b) {
    b.Field("_text", &WorldText::_text);
    b.Field("_fontSize", &WorldText::_fontSize);
    b.Field("_color", &WorldText::_color);
    b.Field("_alignment", &WorldText::_alignment);
    b.Field("_billboard", &WorldText::_billboard);
}

const std::string& WorldText::DisplayText() const {
    return StringTable::Translate(_text);
}

void WorldText::OnEnable() {
    UIEventSystem::Get().Add(this);
}

void WorldText::OnDisable() {
    // The service may already be gone here; then there is nothing to leave and the removal is
    // skipped.
    if (auto* system = Engine::Instance().FindService<UIEventSystem>()) system->Remove(this);
}

}  // namespace qv
