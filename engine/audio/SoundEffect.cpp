/*
 * Holds a layered sound's settings and forces them into playable ranges. OnEnable, SetLayers and
 * SetPitchRun end in OnValidate, which repairs bad values in place and raises the revision; the
 * other setters skip that. Length gives the renderer the size of its buffer.
 */
#include "engine/audio/SoundEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

namespace {
constexpr int32_t kMostVoices = 16;
constexpr float kLongest = 10.f;      // seconds: effects are short
constexpr float kHighestStep = 12.f;  // semitones
}  // namespace

void SoundEffect::Reflect(TypeBuilder<SoundEffect>& b) {
    b.Field("_layers", &SoundEffect::_layers);
    b.Field("_volume", &SoundEffect::_volume);
    b.Field("_maxVoices", &SoundEffect::_maxVoices);
    b.Field("_minInterval", &SoundEffect::_minInterval);
    b.Field("_pitchStep", &SoundEffect::_pitchStep);
    b.Field("_pitchSteps", &SoundEffect::_pitchSteps);
    b.Field("_runGap", &SoundEffect::_runGap);
}

void SoundEffect::SetLayers(std::vector<ToneLayer> layers) {
    _layers = std::move(layers);
    OnValidate();
}

float SoundEffect::Length() const {
    float end = 0;
    // The latest end, not the sum: layers at 0 for 0.2 s and at 0.1 for 0.3 s give 0.4. No layers
    // give 0.
    for (const ToneLayer& l : _layers) end = std::max(end, l.start + l.duration);
    return end;
}

void SoundEffect::OnEnable() {
    OnValidate();
}

// Values a designer can get wrong are brought into range with an error, and the sound still plays.
void SoundEffect::OnValidate() {
    // Raised on every call, before the checks, so fields written from outside, as by
    // AssetCache::ReloadAsset, also count as a change.
    ++_revision;
    if (_maxVoices < 1 || _maxVoices > kMostVoices) {
        Log::Error("SoundEffect: _maxVoices must be 1 to 16, got " + std::to_string(_maxVoices), this);
        _maxVoices = std::clamp(_maxVoices, 1, kMostVoices);
    }
    // The negated test also catches NaN, which fails both comparisons; std::clamp would let it
    // through, so it becomes 0 first.
    if (!(_volume >= 0.f && _volume <= 1.f)) {
        Log::Error("SoundEffect: _volume must be 0 to 1", this);
        _volume = std::clamp(_volume >= 0.f ? _volume : 0.f, 0.f, 1.f);
    }
    if (!(_minInterval >= 0.f)) _minInterval = 0.f;
    if (!(_pitchStep >= -kHighestStep && _pitchStep <= kHighestStep) || _pitchSteps < 0 ||
        _pitchSteps > SoundEffect::kMostPitchSteps) {
        Log::Error("SoundEffect: _pitchStep must be -12 to 12 semitones and _pitchSteps 0 to 24", this);
        // _pitchStep == _pitchStep is false only for NaN.
        _pitchStep = std::clamp(_pitchStep == _pitchStep ? _pitchStep : 0.f, -kHighestStep, kHighestStep);
        _pitchSteps = std::clamp(_pitchSteps, 0, SoundEffect::kMostPitchSteps);
    }
    if (!(_runGap >= 0.f)) _runGap = 0.f;
    for (ToneLayer& l : _layers) {
        if (!(l.duration > 0.f && l.duration <= kLongest) || !(l.start >= 0.f && l.start <= kLongest)) {
            Log::Error("SoundEffect: a layer's start and duration must be within 0 to 10 s", this);
            l.duration = std::clamp(l.duration > 0.f ? l.duration : 0.01f, 0.01f, kLongest);
            l.start = std::clamp(l.start >= 0.f ? l.start : 0.f, 0.f, kLongest);
        }
        // SoundSynth::AddLayer divides by this to get the glide's ratio, so 0 can't stand.
        if (!(l.frequency > 0.f)) {
            Log::Error("SoundEffect: a layer's frequency must be above 0 Hz", this);
            l.frequency = 440.f;
        }
    }
}

}  // namespace qv
