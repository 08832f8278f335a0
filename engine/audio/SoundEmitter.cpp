/*
 * Gives bound events two entry points into Audio, one for the stored effect and one for an effect
 * passed as the argument. Both methods must stay registered in Reflect to be bound by name.
 */
#include "engine/audio/SoundEmitter.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Reflection.h"

namespace qv {

void SoundEmitter::Reflect(TypeBuilder<SoundEmitter>& b) {
    b.Field("_effect", &SoundEmitter::_effect);
    b.Method<&SoundEmitter::Play>("Play");
    b.Method<&SoundEmitter::PlayEffect>("PlayEffect");
}

void SoundEmitter::Play() {
    Audio::PlayEffect(_effect);
}

void SoundEmitter::PlayEffect(SoundEffect* effect) {
    Audio::PlayEffect(effect);
}

}  // namespace qv
