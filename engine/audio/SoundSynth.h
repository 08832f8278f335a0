#pragma once
#include <vector>

#include "engine/audio/MusicBar.h"
#include "engine/audio/Waveform.h"

namespace qv {

class MusicTrack;
class SoundEffect;
struct ToneLayer;

// Turns sound descriptions into mono samples in -1..1 at a sample rate. Deterministic: the noise has a
// fixed seed, so a sound is the same at every start.
class SoundSynth {
  public:
    // The effect's layers mixed and scaled to a common peak, with no click at either end; pitch scales
    // every layer's frequencies (2 is an octave up), the timing stays.
    static std::vector<float> RenderEffect(const SoundEffect& effect, int sampleRate, float pitch = 1.f);
    // What music is made from, copied out of a track so that it can be rendered on another thread.
    struct Score {
        float bpm = 90.f;
        std::vector<MusicBar> bars;
        Waveform lead = Waveform::Triangle, pad = Waveform::Sine, bass = Waveform::Sine;
        float echo = 0.f;
    };
    static Score ScoreOf(const MusicTrack& track);
    // One pass through the bars; what rings past the end (echo, release) wraps round to the start, so
    // the samples loop without a seam.
    static std::vector<float> RenderMusic(const Score& score, int sampleRate);
    static std::vector<float> RenderMusic(const MusicTrack& track, int sampleRate) {
        return RenderMusic(ScoreOf(track), sampleRate);
    }
    // Adds one layer into out (which it does not grow), starting at its start time.
    static void AddLayer(const ToneLayer& layer, int sampleRate, std::vector<float>& out);
    static constexpr float kPeak = 0.8f;
    // How hard the music is pushed into its soft limit (tanh) before it is scaled to kPeak.
    static constexpr float kMusicDrive = 2.f;
};

}  // namespace qv
