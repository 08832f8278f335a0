#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/ToneLayer.h"
#include "engine/core/DefinitionAsset.h"

namespace qv {

// A short sound, synthesised from its layers when it is first played (no sound files). Repeats are
// limited: at most `_maxVoices` of it sound at once (a new one stops the oldest), and a start sooner
// than `_minInterval` seconds after the last one is dropped, so ten coins a second stay a clear
// ticking instead of stacking into noise.
class SoundEffect : public DefinitionAsset {
  public:
    static constexpr int32_t kMostPitchSteps = 24;
    const std::vector<ToneLayer>& Layers() const { return _layers; }
    void SetLayers(std::vector<ToneLayer> layers);
    // 0 to 1, of the effects volume.
    float Volume() const { return _volume; }
    int32_t MaxVoices() const { return _maxVoices; }
    float MinInterval() const { return _minInterval; }
    void SetVolume(float volume) { _volume = volume; }
    void SetMaxVoices(int32_t voices) { _maxVoices = voices; }
    void SetMinInterval(float seconds) { _minInterval = seconds; }
    // A run of quick repeats climbs: each start within RunGap seconds of the last rises PitchStep
    // semitones, up to PitchSteps rises; a longer pause starts again at the written pitch. 0: no climb.
    float PitchStep() const { return _pitchStep; }
    int32_t PitchSteps() const { return _pitchSteps; }
    float RunGap() const { return _runGap; }
    void SetPitchRun(float semitones, int32_t steps, float gapSeconds) {
        _pitchStep = semitones;
        _pitchSteps = steps;
        _runGap = gapSeconds;
        OnValidate();
    }
    // Seconds from the first layer's start to the last one's end.
    float Length() const;
    // Changes whenever the layers change, so that a synthesised copy can tell it is stale.
    uint32_t Revision() const { return _revision; }

    void OnEnable() override;
    void OnValidate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SoundEffect>& b);

    std::vector<ToneLayer> _layers;
    float _volume = 0.8f;
    int32_t _maxVoices = 3;
    float _minInterval = 0.04f;
    float _pitchStep = 0.f;
    int32_t _pitchSteps = 12;
    float _runGap = 0.5f;
    uint32_t _revision = 0;
};

}  // namespace qv
