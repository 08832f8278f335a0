#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/VoiceLimiter.h"
#include "engine/core/EngineService.h"
#include "engine/core/MathUtil.h"

namespace qv {

class MixerDevice;
class MusicTrack;
class SoundEffect;

// The running engine's sound: effects through the voice limit, one music track at a time (a new one
// fades in over the old), the effects and music volumes, silence while the application is paused.
// Without an open device (headless runs, tests) everything is decided and counted just the same and
// nothing is heard; the device opens only when the run asks for it.
class AudioService final : public EngineService {
  public:
    AudioService();
    ~AudioService() override;

    // The running engine's service (created on first use).
    static AudioService& Get();

    // False, with a warning in the log, when there is no audio device; the game plays on silent.
    bool OpenDevice();
    bool DeviceOpen() const { return _device != nullptr; }

    // Starts the effect unless its voice limit drops it, from the middle. Null plays nothing.
    void PlayEffect(const SoundEffect* effect);
    // The same, panned left or right by where the point shows on the main camera's screen (from the
    // middle without a camera).
    void PlayEffectAt(const SoundEffect* effect, const Vec3& where);
    // -1 (far left) to 1 (far right) for a world point, as PlayEffectAt pans it; never quite one ear.
    static float PanOf(const Vec3& where);
    static constexpr float kPanWidth = 0.7f;
    // Fades the track in over the current one (once it is synthesised); the track already playing plays
    // on.
    void PlayMusic(const MusicTrack* track);
    // Fades the music out at the end of the frame, unless the same track is asked for again by then
    // (the next scene plays it too). With a track given, only when that track is the one playing.
    void StopMusic(const MusicTrack* track = nullptr);
    const MusicTrack* CurrentMusic() const { return _music; }

    // 0 to 1.
    float EffectsVolume() const { return _effectsVolume; }
    void SetEffectsVolume(float volume);
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    // Starts of the effect that were heard (or would have been) since the service began.
    int Starts(const SoundEffect* effect) const;
    // Voices of the effect sounding now.
    int Sounding(const SoundEffect* effect) const;
    // The pitch (1 as written, 2 an octave up) and the pan of the effect's last start that was heard.
    float LastPitch(const SoundEffect* effect) const;
    float LastPan(const SoundEffect* effect) const;

    // After the frame's scene changes: a music stop asked for this frame, unless the next scene asked for
    // the same track again.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Render, 100}};
    void OnPhase(FramePhase phase) override;

  private:
    struct Synthesised;
    struct EffectState {
        int starts = 0;
        int step = 0;  // rises so far in the current run
        double lastStart = 0;
        float pitch = 1.f, pan = 0.f;
    };
    double Now() const;
    void Play(const SoundEffect* effect, float pan);
    const Synthesised* ClipOf(const SoundEffect& effect, int step);
    void StartMusic(const MusicTrack& track);
    void FinishMusicJobs();

    std::unique_ptr<MixerDevice> _device;
    bool _deviceTried = false;
    VoiceLimiter _limiter;
    // Per effect, one clip for each pitch step of a run that has been heard.
    std::unordered_map<const SoundEffect*, std::vector<std::unique_ptr<Synthesised>>> _clips;
    std::unordered_map<const SoundEffect*, EffectState> _effects;
    std::unique_ptr<Synthesised> _musicClip;
    std::unique_ptr<Synthesised> _retiredMusic;  // fading out
    // Music is synthesised on a worker thread (a tenth of a second for a town track) and starts when
    // it is ready; a job for a track no longer wanted finishes unheard.
    std::future<std::vector<float>> _musicJob;
    std::vector<std::future<std::vector<float>>> _abandonedJobs;
    const MusicTrack* _music = nullptr;
    uint32_t _musicRevision = 0;
    bool _stopPending = false;
    int _musicChannel = 0;
    float _effectsVolume = 1.f;
    float _musicVolume = 1.f;
    bool _paused = false;
};

}  // namespace qv
