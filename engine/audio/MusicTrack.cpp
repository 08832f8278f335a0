/*
 * Describes a synthesised music track to reflection and brings its values into range. Enabling
 * runs the same validation as an edit, and each run raises the revision by which the audio service
 * notices changes.
 */
#include "engine/audio/MusicTrack.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void MusicTrack::Reflect(TypeBuilder<MusicTrack>& b) {
    b.Field("_bpm", &MusicTrack::_bpm);
    b.Field("_bars", &MusicTrack::_bars);
    b.Field("_volume", &MusicTrack::_volume);
    b.Field("_lead", &MusicTrack::_lead);
    b.Field("_pad", &MusicTrack::_pad);
    b.Field("_bass", &MusicTrack::_bass);
    b.Field("_echo", &MusicTrack::_echo);
}

float MusicTrack::Length() const {
    // Four beats a bar: 8 bars at 90 bpm last 8 * 4 * 60 / 90, about 21.3 seconds.
    return static_cast<float>(_bars.size()) * 4.f * 60.f / _bpm;
}

void MusicTrack::OnEnable() {
    OnValidate();
}

void MusicTrack::OnValidate() {
    ++_revision;
    // The negated test also catches NaN, which becomes 30 below, so Length does not divide by zero
    // afterwards.
    if (!(_bpm >= 30.f && _bpm <= 300.f)) {
        Log::Error("MusicTrack: _bpm must be 30 to 300", this);
        _bpm = std::clamp(_bpm >= 30.f ? _bpm : 30.f, 30.f, 300.f);
    }
    _volume = std::clamp(_volume >= 0.f ? _volume : 0.f, 0.f, 1.f);
    _echo = std::clamp(_echo >= 0.f ? _echo : 0.f, 0.f, 0.9f);
    for (MusicBar& bar : _bars) {
        for (auto* notes : {&bar.chord, &bar.melody, &bar.bass})
            for (int32_t& n : *notes)
                if (n < 0 || n > 127) {
                    Log::Error("MusicTrack: notes are MIDI numbers 0 to 127 (0 rests)", this);
                    n = 0;
                }
        if (bar.melody.size() > 8 || bar.bass.size() > 8) {
            Log::Error("MusicTrack: a bar holds at most 8 eighth notes of melody and of bass", this);
            // Taking the minimum means resize only shortens: 10 melody notes and 4 bass notes
            // become 8 and 4.
            bar.melody.resize(std::min<size_t>(bar.melody.size(), 8));
            bar.bass.resize(std::min<size_t>(bar.bass.size(), 8));
        }
    }
}

}  // namespace qv
