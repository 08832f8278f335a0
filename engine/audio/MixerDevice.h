#pragma once
#include <memory>
#include <string>
#include <vector>

namespace qv {

// The audio device through SDL2_mixer: 44.1 kHz stereo, two channels kept for music (so that one
// track can fade into the next) and the rest for effects. Exists only while the device is open.
class MixerDevice {
  public:
    // Samples converted to the device's format, ready to play.
    class Clip;
    static constexpr int kMusicChannels = 2;
    static constexpr int kEffectChannels = 24;

    // Null, with the reason, when there is no audio device.
    static std::unique_ptr<MixerDevice> Open(std::string* error);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    int SampleRate() const { return _rate; }
    std::shared_ptr<Clip> MakeClip(const std::vector<float>& mono) const;
    // On a free effect channel, panned from -1 (left) to 1 (right); the channel, or -1 when every one
    // is busy.
    int PlayEffect(const Clip& clip, float volume, float pan = 0.f);
    // On music channel 0 or 1, looping, rising over fadeInMs.
    void PlayMusic(int channel, const Clip& clip, float volume, int fadeInMs);
    void SetVolume(int channel, float volume);
    void Stop(int channel, int fadeOutMs);
    void Pause(bool paused);

  private:
    MixerDevice() = default;
    int _rate = 0;
    int _channels = 0;
};

}  // namespace qv
