#include "engine/audio/ToneLayer.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

QV_REGISTER_STRUCT(ToneLayer)
QV_REGISTER_ENUM(Waveform, {"Sine", Waveform::Sine}, {"Triangle", Waveform::Triangle},
                 {"Square", Waveform::Square}, {"Saw", Waveform::Saw}, {"Noise", Waveform::Noise})

void ToneLayer::Reflect(TypeBuilder<ToneLayer>& b) {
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
