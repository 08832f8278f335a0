#pragma once
#include "engine/audio/Waveform.h"

namespace qv {

template <class T>
class TypeBuilder;

// One voice of a synthesised sound: a tone that starts at `start` seconds, glides from `frequency` to
// `frequencyEnd` (Hz; 0 keeps the start frequency) over its `duration`, rises over `attack` seconds and
// then fades out along a curve (1 linear, higher fades sooner). Vibrato wobbles the pitch by
// `vibratoDepth` semitones `vibratoRate` times a second.
struct ToneLayer {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.f;
    float frequencyEnd = 0.f;
    float start = 0.f;
    float duration = 0.2f;
    float attack = 0.005f;
    float curve = 2.f;
    float volume = 1.f;
    float vibratoRate = 0.f;
    float vibratoDepth = 0.f;

    static void Reflect(TypeBuilder<ToneLayer>& b);
};

}  // namespace qv
