/*
 * Plays one shared effect for each button click the UI event system reports, listening only
 * between OnEnable and OnDisable. The clicked button is ignored, so the sound does not depend on
 * which one it was.
 */
#include "gameplay/audio/ButtonClickSound.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"

namespace qv {

void ButtonClickSound::Reflect(TypeBuilder<ButtonClickSound>& b) {
    b.Field("_click", &ButtonClickSound::_click);
}

void ButtonClickSound::OnEnable() {
    UIEventSystem::Get().ButtonClicked.Subscribe<&ButtonClickSound::OnClicked>(this);
}

void ButtonClickSound::OnDisable() {
    UIEventSystem::Get().ButtonClicked.Unsubscribe<&ButtonClickSound::OnClicked>(this);
}

void ButtonClickSound::OnClicked(UIButton*) {
    Audio::PlayEffect(_click);
}

}  // namespace qv
