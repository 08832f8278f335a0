#pragma once
#include <cstdint>

namespace qv {

// The shape of a synthesised tone. Noise is white noise through a low-pass filter whose cut-off is the
// tone's frequency.
enum class Waveform : uint8_t { Sine, Triangle, Square, Saw, Noise };

}  // namespace qv
