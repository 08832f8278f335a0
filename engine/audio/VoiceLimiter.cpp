/*
 * Tracks voices by the end time computed when they are admitted. Request first drops ended voices,
 * then applies the interval, then the voice limit, and records the new voice without a channel.
 * SetChannel has to follow before the next Request, which forgets which voice was last.
 */
#include "engine/audio/VoiceLimiter.h"

#include <algorithm>

namespace qv {

void VoiceLimiter::Prune(double now) {
    const auto ended = [now](const Voice& v) { return v.end <= now; };
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), ended), _voices.end());
    // Erasing shifts the indices, so the old one could name another voice; SIZE_MAX makes
    // SetChannel do nothing until a voice is admitted.
    _last = SIZE_MAX;
}

VoiceLimiter::Admission VoiceLimiter::Request(const void* sound, double now, double length,
                                              const Limits& limits) {
    Prune(now);
    Admission result;
    auto last =
        std::find_if(_lastStarts.begin(), _lastStarts.end(), [&](const auto& p) { return p.first == sound; });
    // A dropped start leaves the stored time alone. With an interval of 0.04 and starts at 0, 0.03
    // and 0.05, the second is dropped and the third is admitted, being 0.05 after the first.
    if (last != _lastStarts.end() && now - last->second < limits.minInterval) return result;
    const Voice* oldest = nullptr;
    int sounding = 0;
    for (const Voice& v : _voices) {
        if (v.sound != sound) continue;
        ++sounding;
        if (!oldest || v.start < oldest->start) oldest = &v;
    }
    if (last == _lastStarts.end()) {
        _lastStarts.emplace_back(sound, now);
    } else {
        last->second = now;
    }
    // A limit below 1 counts as 1, which also guarantees that `oldest` is set here.
    if (sounding >= std::max(1, limits.maxVoices)) {
        // Read the channel before erasing: `oldest` points into _voices.
        result.stopChannel = oldest->channel;
        _voices.erase(_voices.begin() + (oldest - _voices.data()));
    }
    result.start = true;
    _voices.push_back({sound, now, now + std::max(0.0, length), -1});
    _last = _voices.size() - 1;
    return result;
}

void VoiceLimiter::SetChannel(int channel) {
    if (_last >= _voices.size()) return;
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (i == _last || _voices[i].channel != channel) continue;
        // The mixer has reused this channel, so its earlier voice is over. An end of 0 stops it
        // counting and lets the next Prune remove it.
        _voices[i].channel = -1;
        _voices[i].end = 0;
    }
    _voices[_last].channel = channel;
}

int VoiceLimiter::Sounding(const void* sound, double now) const {
    // Tests the end time itself, since a const method cannot prune.
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [&](const Voice& v) { return v.sound == sound && v.end > now; }));
}

void VoiceLimiter::ChannelStopped(int channel) {
    // -1 marks voices that have no channel yet; without this check they would all be ended
    // together.
    if (channel < 0) return;
    for (Voice& v : _voices)
        if (v.channel == channel) v.end = 0;
}

}  // namespace qv
