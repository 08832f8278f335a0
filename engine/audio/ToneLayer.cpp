/*
 * Binds the tone's settings for reflection under their member names. Nothing is range-checked
 * here: SoundEffect checks start, duration and frequency.
 */
#include "engine/audio/ToneLayer.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void ToneLayer::Reflect(TypeBuilder<ToneLayer>& b) {
    // An enum field; RegisterAudioTypes registers the names of its values before this struct.
    b.Field("waveform", &ToneLayer::waveform);
    b.Field("frequency", &ToneLayer::frequency);
    b.Field("frequencyEnd", &ToneLayer::frequencyEnd);
    b.Field("start", &ToneLayer::start);
    b.Field("duration", &ToneLayer::duration);
    b.Field("attack", &ToneLayer::attack);
    b.Field("curve", &ToneLayer::curve);
    b.Field("volume", &ToneLayer::volume);
    b.Field("vibratoRate", &ToneLayer::vibratoRate);
    b.Field("vibratoDepth", &ToneLayer::vibratoDepth);
}

}  // namespace qv
