#include "engine/audio/SoundEmitter.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_COMPONENT(SoundEmitter)
QV_REGISTER_METHOD(SoundEmitter, Play)
QV_REGISTER_METHOD(SoundEmitter, PlayEffect)

void SoundEmitter::Reflect(TypeBuilder<SoundEmitter>& b) {
    b.Field("_effect", &SoundEmitter::_effect);
}

void SoundEmitter::Play() {
    Audio::PlayEffect(_effect);
}

void SoundEmitter::PlayEffect(SoundEffect* effect) {
    Audio::PlayEffect(effect);
}

}  // namespace qv
