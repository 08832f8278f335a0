#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv {

// Decides which starts of a sound are heard, so that rapid repeats stay clear: per sound at most
// `maxVoices` sound at once (a start beyond that stops the oldest voice of the sound), and a start
// sooner than `minInterval` after the sound's last admitted start is dropped. Voices end by the clock
// (their start plus their length), so it needs no word back from the mixer.
class VoiceLimiter {
  public:
    struct Limits {
        int maxVoices = 3;
        double minInterval = 0;
    };
    struct Admission {
        bool start = false;
        // The mixer channel of the voice this start replaces, or -1 (none, or it had no channel).
        int stopChannel = -1;
    };

    // Times in seconds on one clock. An admitted start is counted at once; give it its channel with
    // SetChannel when the mixer has one for it.
    Admission Request(const void* sound, double now, double length, const Limits& limits);
    // The channel of the voice admitted last. Any other voice on that channel has ended.
    void SetChannel(int channel);
    // Voices of the sound still sounding at this time.
    int Sounding(const void* sound, double now) const;
    // Forgets every voice on the channel (it was stopped from elsewhere).
    void ChannelStopped(int channel);
    void Clear() {
        _voices.clear();
        _lastStarts.clear();
    }

  private:
    struct Voice {
        const void* sound;
        double start, end;
        int channel;
    };
    void Prune(double now);

    std::vector<Voice> _voices;
    std::vector<std::pair<const void*, double>> _lastStarts;  // per sound, also after its voices ended
    size_t _last = SIZE_MAX;                                  // index of the voice admitted last
};

}  // namespace qv
