/*
 * Reads, corrects and writes the player's settings in the preferences store, and hands them to the
 * audio and application layers. Nothing is cached here: each getter goes back to the store, and
 * values are brought into range both when read and when written. Callers that change settings live
 * keep their own copies and pass them to ApplyVolumes.
 */
#include "gameplay/menus/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"

namespace qv {

namespace {

float Volume(const char* key, float fallback) {
    const float v = Preferences::GetFloat(key, fallback);
    // The finite test comes first because clamp lets NaN through. A stored 1.7 reads as 1, while
    // NaN or infinity gives the fallback.
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : fallback;
}

// The nearest of the caps; none (-1, or anything not above 0) stays none.
int Snap(int cap) {
    if (cap <= 0) return -1;
    int best = GameSettings::kDefaultFrameRateCap;
    // Skipping -1 matters for small caps: for 5 it would be 6 away and beat 30, which is 25 away.
    // The strict comparison leaves ties with the default, so 45 gives 60, while 100 gives 120.
    for (int c : GameSettings::kFrameRateCaps)
        if (c > 0 && std::abs(c - cap) < std::abs(best - cap)) best = c;
    return best;
}

}  // namespace

float GameSettings::SoundVolume() {
    return Volume(kSoundVolumeKey, kDefaultSoundVolume);
}

float GameSettings::MusicVolume() {
    return Volume(kMusicVolumeKey, kDefaultMusicVolume);
}

int GameSettings::FrameRateCap() {
    return Snap(Preferences::GetInt(kFrameRateCapKey, kDefaultFrameRateCap));
}

void GameSettings::SaveSoundVolume(float volume) {
    Preferences::SetFloat(kSoundVolumeKey, std::clamp(volume, 0.f, 1.f));
}

void GameSettings::SaveMusicVolume(float volume) {
    Preferences::SetFloat(kMusicVolumeKey, std::clamp(volume, 0.f, 1.f));
}

void GameSettings::SaveFrameRateCap(int cap) {
    Preferences::SetInt(kFrameRateCapKey, Snap(cap));
}

int GameSettings::NextFrameRateCap(int cap) {
    const int* begin = std::begin(kFrameRateCaps);
    const int* end = std::end(kFrameRateCaps);
    // Snapping first puts the value in the table: 45 counts as 60 and steps to 120. After the last
    // entry, -1, it wraps to 30.
    const int* at = std::find(begin, end, Snap(cap));
    return at == end || at + 1 == end ? *begin : *(at + 1);
}

std::string GameSettings::FrameRateText(int cap) {
    return cap > 0 ? std::to_string(cap) : "no limit";
}

bool GameSettings::Muted() {
    return Preferences::GetInt(kMutedKey, 0) != 0;
}

void GameSettings::SaveMuted(bool muted) {
    Preferences::SetInt(kMutedKey, muted ? 1 : 0);
}

void GameSettings::ApplyVolumes(float sound, float music, bool muted) {
    Audio::SetEffectsVolume(muted ? 0.f : sound);
    Audio::SetMusicVolume(muted ? 0.f : music);
}

std::string GameSettings::VolumeText(float volume) {
    // Rounds rather than truncates, so 0.596 shows as 60%.
    return std::to_string(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 100.f))) + "%";
}

void GameSettings::Apply() {
    ApplyVolumes(SoundVolume(), MusicVolume(), Muted());
    Application::SetTargetFrameRate(FrameRateCap());
}

}  // namespace qv
