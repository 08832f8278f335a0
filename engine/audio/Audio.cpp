/*
 * Forwards static sound calls to the running engine's AudioService, looked up afresh on each call
 * so that no pointer is kept past the engine's life.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"

namespace qv {

namespace {
AudioService* Service() {
    // The instance check must come first, because AudioService::Get goes through Engine::Instance.
    return Engine::HasInstance() ? &AudioService::Get() : nullptr;
}
}  // namespace

void Audio::PlayEffect(const SoundEffect* effect) {
    if (AudioService* s = Service()) s->PlayEffect(effect);
}

void Audio::PlayEffectAt(const SoundEffect* effect, const Vec3& where) {
    if (AudioService* s = Service()) s->PlayEffectAt(effect, where);
}

void Audio::PlayMusic(const MusicTrack* track) {
    if (AudioService* s = Service()) s->PlayMusic(track);
}

void Audio::StopMusic(const MusicTrack* track) {
    if (AudioService* s = Service()) s->StopMusic(track);
}

float Audio::EffectsVolume() {
    AudioService* s = Service();
    // Without a service the answer is 1, the service's own starting volume; a volume set at such a
    // time is not remembered.
    return s ? s->EffectsVolume() : 1.f;
}

void Audio::SetEffectsVolume(float volume) {
    if (AudioService* s = Service()) s->SetEffectsVolume(volume);
}

float Audio::MusicVolume() {
    AudioService* s = Service();
    return s ? s->MusicVolume() : 1.f;
}

void Audio::SetMusicVolume(float volume) {
    if (AudioService* s = Service()) s->SetMusicVolume(volume);
}

void Audio::SetPaused(bool paused) {
    if (AudioService* s = Service()) s->SetPaused(paused);
}

}  // namespace qv
