#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"

namespace qv {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// MIDI note numbers: 69 is A at 440 Hz and 12 steps make an octave, so 57 gives 220 and 81 gives
// 880.
double NoteHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A small, fixed-seed generator: the same noise at every start.
struct Noise {
    // Must not be 0: shifts and xors of 0 stay 0, and the noise would be a constant.
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit range to 0..2, and subtracting 1 centres it on zero.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// One oscillator step at phase 0..1 (phase advances by the caller). Square and saw are softened
// (a squashed sine, a two-term saw) so that they do not alias into a buzz at game volumes.
float Oscillate(Waveform w, double phase, float& lowPass, float cutoff, Noise& noise) {
    const double s = std::sin(kTwoPi * phase);
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(s);
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back; it needs the phase kept
            // within 0..1.
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Square:
            // tanh flattens the sine's tops, and dividing by tanh(4) puts the peaks back at
            // exactly 1.
            return static_cast<float>(std::tanh(4.0 * s) / std::tanh(4.0));
        case Waveform::Saw:
            // The fundamental with its second and third harmonics at about 1, 1/2 and 1/3. Their
            // sum peaks near 1.44, which 0.6 brings down to about 0.87.
            return static_cast<float>(
                0.6 * (s + 0.5 * std::sin(2.0 * kTwoPi * phase) + 0.333 * std::sin(3.0 * kTwoPi * phase)));
        case Waveform::Noise:
            // One-pole filter: the value moves the fraction `cutoff` of the way to the new noise
            // sample. lowPass belongs to the caller because it has to carry over from one sample
            // to the next.
            lowPass += cutoff * (noise.Next() - lowPass);
            return lowPass * 2.f;
    }
    return 0.f;
}

// Rises in a straight line to 1 at the end of the attack, then falls as (1 - u)^curve. With
// duration 0.2, attack 0.005 and curve 2, the level halfway down the fall (t = 0.1025) is 0.25.
float Envelope(const ToneLayer& l, float t) {
    if (t < l.attack) return l.attack > 0 ? t / l.attack : 1.f;
    // The floor avoids dividing by zero when the attack takes up the whole duration.
    const float fall = std::max(1e-4f, l.duration - l.attack);
    const float u = std::clamp((t - l.attack) / fall, 0.f, 1.f);
    return std::pow(1.f - u, std::max(0.1f, l.curve));
}

// Raises quiet mixes as well as lowering loud ones: a peak of 0.2 brought to 0.8 multiplies
// everything by 4. Layer volumes therefore set the balance between layers, not the loudness of the
// whole.
void Normalise(std::vector<float>& samples, float peak) {
    float most = 0;
    for (float s : samples) most = std::max(most, std::abs(s));
    // Silence is left as it is, since the division would blow up.
    if (most <= 1e-6f) return;
    const float k = peak / most;
    for (float& s : samples) s *= k;
}

// A plucked or held note added into a looping buffer (indices wrap).
void AddNote(std::vector<float>& out, int rate, size_t at, double hz, double seconds, Waveform w,
             float volume, float attack, float curve) {
    // Start, end frequency and vibrato keep their defaults, so the note begins at sample 0 of its
    // own buffer and holds its pitch.
    ToneLayer l;
    l.waveform = w;
    l.frequency = static_cast<float>(hz);
    l.duration = static_cast<float>(seconds);
    l.attack = attack;
    l.curve = curve;
    l.volume = volume;
    // A separate buffer is needed because AddLayer stops at the end of its output, whereas a note
    // has to wrap. In a loop of 100 samples, a note of 20 placed at 90 puts its last 10 at 0 to 9.
    std::vector<float> note(static_cast<size_t>(seconds * rate) + 1, 0.f);
    SoundSynth::AddLayer(l, rate, note);
    for (size_t i = 0; i < note.size(); ++i) out[(at + i) % out.size()] += note[i];
}

}  // namespace

void SoundSynth::AddLayer(const ToneLayer& l, int rate, std::vector<float>& out) {
    const size_t first = static_cast<size_t>(std::max(0.f, l.start) * static_cast<float>(rate));
    const size_t count = static_cast<size_t>(std::max(0.f, l.duration) * static_cast<float>(rate));
    // The start frequency must be above 0. An end frequency of 0 or less holds the pitch. Gliding
    // from 440 to 880 over three samples multiplies by about 1.414 each time: 440, 622, 880.
    const double f0 = l.frequency, f1 = l.frequencyEnd > 0 ? l.frequencyEnd : l.frequency;
    // The pitch glides evenly: a fixed ratio from one sample to the next.
    const double step = count > 1 ? std::pow(f1 / f0, 1.0 / static_cast<double>(count - 1)) : 1.0;
    // Generator, filter and phase start afresh for each layer, so a layer renders the same
    // whatever was mixed before it.
    Noise noise;
    float lowPass = 0;
    double phase = 0, hz = f0;
    // Samples beyond the end of `out` are dropped, so the caller sizes the buffer.
    for (size_t i = 0; i < count && first + i < out.size(); ++i, hz *= step) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Vibrato bends a copy, leaving hz on the plain glide; otherwise the wobble would build
        // up. A depth of 1 reaches a factor of about 1.06, one semitone.
        double now = hz;
        if (l.vibratoDepth > 0)
            now *= std::pow(2.0, l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoRate * t));
        // The filter fraction for a cut-off at the current pitch: 440 Hz at a rate of 48000 gives
        // about 0.058. The upper limit of 1 keeps the filter from overshooting its input.
        const float cutoff = static_cast<float>(std::clamp(now / rate * kTwoPi, 0.001, 1.0));
        out[first + i] += l.volume * Envelope(l, t) * Oscillate(l.waveform, phase, lowPass, cutoff, noise);
        // The phase is summed step by step, not computed from the time, so the wave stays
        // continuous while the pitch moves.
        phase += now / rate;
        phase -= std::floor(phase);
    }
}

std::vector<float> SoundSynth::RenderEffect(const SoundEffect& effect, int rate, float pitch) {
    std::vector<float> out(static_cast<size_t>(effect.Length() * static_cast<float>(rate)) + 1, 0.f);
    for (ToneLayer l : effect.Layers()) {
        l.frequency *= pitch;
        l.frequencyEnd *= pitch;
        AddLayer(l, rate, out);
    }
    Normalise(out, kPeak);
    // Two milliseconds of fade at each end: no click when a voice starts or is cut off.
    const size_t fade = std::min(out.size() / 2, static_cast<size_t>(rate / 500));
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
    return out;
}

SoundSynth::Score SoundSynth::ScoreOf(const MusicTrack& track) {
    // Positional: lead, pad and bass share one type, so a swapped order would still compile and
    // play the wrong waveforms.
    return Score{track.Bpm(), track.Bars(), track.Lead(), track.Pad(), track.Bass(), track.Echo()};
}

std::vector<float> SoundSynth::RenderMusic(const Score& score, int rate) {
    const double beat = 60.0 / score.bpm, bar = 4 * beat, eighth = beat / 2;
    const size_t length = static_cast<size_t>(static_cast<double>(score.bars.size()) * bar * rate);
    std::vector<float> out(std::max<size_t>(length, 1), 0.f), lead(out.size(), 0.f);
    auto at = [&](double seconds) { return static_cast<size_t>(seconds * rate); };
    for (size_t b = 0; b < score.bars.size(); ++b) {
        const MusicBar& m = score.bars[b];
        const double start = static_cast<double>(b) * bar;
        for (int note : m.chord)
            if (note > 0)
                AddNote(out, rate, at(start), NoteHz(note), bar * 1.25, score.pad, 0.18f, 0.35f, 1.2f);
        for (size_t i = 0; i < m.melody.size(); ++i)
            if (m.melody[i] > 0)
                AddNote(lead, rate, at(start + static_cast<double>(i) * eighth), NoteHz(m.melody[i]),
                        eighth * 1.8, score.lead, 0.32f, 0.01f, 2.5f);
        std::vector<int32_t> bass = m.bass;
        if (bass.empty() && !m.chord.empty()) {
            const int root = *std::min_element(m.chord.begin(), m.chord.end()) - 12;
            bass = {root, 0, 0, 0, root, 0, 0, 0};
        }
        for (size_t i = 0; i < bass.size(); ++i)
            if (bass[i] > 0)
                AddNote(out, rate, at(start + static_cast<double>(i) * eighth), NoteHz(bass[i]), beat * 1.5,
                        score.bass, 0.35f, 0.01f, 1.8f);
    }
    // The melody's echo: three repeats, three eighths apart, fading by the echo amount each time.
    const size_t delay = at(3 * eighth);
    float gain = 1.f;
    for (int repeat = 0; repeat <= 3 && delay > 0; ++repeat, gain *= score.echo)
        for (size_t i = 0; i < out.size(); ++i)
            out[(i + static_cast<size_t>(repeat) * delay) % out.size()] += gain * lead[i];
    // A gentle saturation before the peak is set: the quiet parts come up, so the track holds its level
    // on a phone's small speaker without a louder peak.
    const float drive = std::tanh(kMusicDrive);
    Normalise(out, 1.f);
    for (float& v : out) v = std::tanh(kMusicDrive * v) / drive;
    Normalise(out, kPeak);
    return out;
}

}  // namespace qv
