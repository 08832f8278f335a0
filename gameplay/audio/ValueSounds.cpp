/*
 * Compares each reported value with the previous one to choose between a rising and a falling
 * sound. _last carries that previous value between calls.
 */
#include "gameplay/audio/ValueSounds.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/data/IntVariable.h"

namespace qv {

void ValueSounds::Reflect(TypeBuilder<ValueSounds>& b) {
    b.Field("_variable", &ValueSounds::_variable);
    b.Field("_increased", &ValueSounds::_increased);
    b.Field("_decreased", &ValueSounds::_decreased);
}

void ValueSounds::OnCreate() {
    if (!_variable) Log::Error("ValueSounds has no _variable to listen to.", this);
}

void ValueSounds::OnEnable() {
    if (!_variable) return;
    // Refreshed on each enable, so changes made while disabled do not distort the next comparison.
    _last = _variable->RuntimeValue();
    _variable->ValueChanged.Subscribe<&ValueSounds::OnChanged>(this);
}

void ValueSounds::OnDisable() {
    if (_variable) _variable->ValueChanged.Unsubscribe<&ValueSounds::OnChanged>(this);
}

void ValueSounds::OnChanged(int32_t value) {
    // Going from 10 to 7 plays the decrease; an equal value is silent.
    if (value > _last) Audio::PlayEffect(_increased);
    if (value < _last) Audio::PlayEffect(_decreased);
    _last = value;
}

}  // namespace qv
