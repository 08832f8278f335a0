#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/MusicBar.h"
#include "engine/audio/Waveform.h"
#include "engine/core/DefinitionAsset.h"

namespace qv {

// Background music, synthesised from its bars into a seamless loop when it first plays: a soft pad
// holding each bar's chord, a plucked melody with an echo, and a bass.
class MusicTrack : public DefinitionAsset {
  public:
    float Bpm() const { return _bpm; }
    const std::vector<MusicBar>& Bars() const { return _bars; }
    float Volume() const { return _volume; }
    Waveform Lead() const { return _lead; }
    Waveform Pad() const { return _pad; }
    Waveform Bass() const { return _bass; }
    float Echo() const { return _echo; }
    void SetBpm(float bpm) { _bpm = bpm; }
    void SetBars(std::vector<MusicBar> bars) { _bars = std::move(bars); }
    // Seconds of one pass through the bars.
    float Length() const;
    uint32_t Revision() const { return _revision; }

    void OnEnable() override;
    void OnValidate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<MusicTrack>& b);

    float _bpm = 90.f;
    std::vector<MusicBar> _bars;
    float _volume = 0.5f;
    Waveform _lead = Waveform::Triangle;
    Waveform _pad = Waveform::Sine;
    Waveform _bass = Waveform::Sine;
    float _echo = 0.3f;
    uint32_t _revision = 0;
};

}  // namespace qv
