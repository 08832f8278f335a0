#pragma once
#include "engine/core/MathUtil.h"

namespace qv {

class MusicTrack;
class SoundEffect;

// What game code calls to make sound; see AudioService. Without a running engine nothing happens.
class Audio {
  public:
    static void PlayEffect(const SoundEffect* effect);
    // Panned by where it happens in the world, as the main camera sees it.
    static void PlayEffectAt(const SoundEffect* effect, const Vec3& where);
    static void PlayMusic(const MusicTrack* track);
    static void StopMusic(const MusicTrack* track = nullptr);
    static float EffectsVolume();
    static void SetEffectsVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static void SetPaused(bool paused);
};

}  // namespace qv
