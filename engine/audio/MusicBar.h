#pragma once
#include <cstdint>
#include <vector>

namespace qv {

template <class T>
class TypeBuilder;

// One bar of four beats of a music track, in MIDI note numbers (60 is middle C): the chord held under
// the bar, the melody in eighth notes and the bass in eighth notes (0 rests; an empty bass plays the
// chord's lowest note an octave down on beats one and three).
struct MusicBar {
    std::vector<int32_t> chord;
    std::vector<int32_t> melody;
    std::vector<int32_t> bass;

    static void Reflect(TypeBuilder<MusicBar>& b);
};

}  // namespace qv
