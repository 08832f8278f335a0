#pragma once
#include <string>

namespace qv {

// The player's settings, kept in the preferences store: the sound and music volumes (0 to 1), whether
// all sound is muted (the volumes are kept for when it is not) and the frame-rate cap (frames a second,
// -1 for none). Values that do not fit (a hand-edited file) read as the
// nearest that does.
class GameSettings {
  public:
    static constexpr const char* kSoundVolumeKey = "SoundVolume";
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kFrameRateCapKey = "FrameRateCap";
    static constexpr const char* kMutedKey = "Muted";
    static constexpr float kDefaultSoundVolume = 0.8f;
    static constexpr float kDefaultMusicVolume = 0.6f;
    static constexpr int kDefaultFrameRateCap = 60;
    // The caps the player chooses from, in the order the menu steps through them.
    static constexpr int kFrameRateCaps[] = {30, 60, 120, -1};

    static float SoundVolume();
    static float MusicVolume();
    static int FrameRateCap();
    static bool Muted();
    static void SaveMuted(bool muted);
    // The volumes to the sound: as chosen, or none while muted.
    static void ApplyVolumes(float sound, float music, bool muted);
    // "80%".
    static std::string VolumeText(float volume);
    // Write the store (one write each: call them when the player is done, not on every slider step).
    static void SaveSoundVolume(float volume);
    static void SaveMusicVolume(float volume);
    static void SaveFrameRateCap(int cap);
    // The cap after this one in kFrameRateCaps.
    static int NextFrameRateCap(int cap);
    // "60" or "no limit".
    static std::string FrameRateText(int cap);
    // The saved volumes to the sound, the saved cap to the application.
    static void Apply();
};

}  // namespace qv
