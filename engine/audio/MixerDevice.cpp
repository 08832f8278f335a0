/*
 * Turns mono float samples into 16-bit stereo clips and plays them on numbered mixer channels.
 * Open brings up SDL audio and then the mixer, and the destructor takes them down in reverse. A
 * clip from MakeClip holds its own samples; PlayEffect and PlayMusic start it on a channel, whose
 * number is then the handle for SetVolume and Stop.
 */
#include "engine/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qv {

class MixerDevice::Clip {
  public:
    ~Clip() {
        // Frees only the mixer's header, as Mix_QuickLoad_RAW leaves the samples to their owner.
        // This body runs before samples is destroyed, so the chunk goes first.
        if (chunk) Mix_FreeChunk(chunk);
    }
    std::vector<int16_t> samples;  // interleaved, as the device plays them
    Mix_Chunk* chunk = nullptr;    // points into samples
};

namespace {
int ToMixerVolume(float volume) {
    // 0.5 becomes 64 of 128. The clamp matters below 0, where Mix_Volume would only report the
    // volume and not set it.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts, so the clips can be made in exactly this format.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    device->_rate = 44100;
    device->_channels = 2;
    Mix_AllocateChannels(kMusicChannels + kEffectChannels);
    // Keeps channels 0 and 1 out of the search that -1 starts in Mix_PlayChannel, so effects land
    // on 2 to 25.
    Mix_ReserveChannels(kMusicChannels);
    return device;
}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<MixerDevice::Clip> MixerDevice::MakeClip(const std::vector<float>& mono) const {
    auto clip = std::make_shared<Clip>();
    clip->samples.resize(mono.size() * static_cast<size_t>(_channels));
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto s = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.f, 1.f) * 32767.f));
        for (int c = 0; c < _channels; ++c)
            clip->samples[i * static_cast<size_t>(_channels) + static_cast<size_t>(c)] = s;
    }
    // The mixer plays straight from this buffer without a copy, so samples must not be resized
    // from here on.
    clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()),
                                    static_cast<Uint32>(clip->samples.size() * sizeof(int16_t)));
    return clip;
}

int MixerDevice::PlayEffect(const Clip& clip, float volume, float pan) {
    if (!clip.chunk) return -1;
    const int channel = Mix_PlayChannel(-1, clip.chunk, 0);
    if (channel < 0) return channel;
    Mix_Volume(channel, ToMixerVolume(volume));
    // A balance: the middle keeps both sides at full, so centred sounds are as loud as ever.
    const float p = std::clamp(pan, -1.f, 1.f);
    // With pan 0.5 the left side gets 0.5 * 255, rounded to 128, and the right is capped at 255.
    const auto side = [](float gain) { return static_cast<Uint8>(std::lround(std::min(1.f, gain) * 255.f)); };
    Mix_SetPanning(channel, side(1.f - p), side(1.f + p));
    return channel;
}

void MixerDevice::PlayMusic(int channel, const Clip& clip, float volume, int fadeInMs) {
    if (!clip.chunk || channel < 0 || channel >= kMusicChannels) return;
    // Set before the fade, which rises to the channel's current volume.
    Mix_Volume(channel, ToMixerVolume(volume));
    Mix_FadeInChannel(channel, clip.chunk, -1, fadeInMs);
}

void MixerDevice::SetVolume(int channel, float volume) {
    Mix_Volume(channel, ToMixerVolume(volume));
}

void MixerDevice::Stop(int channel, int fadeOutMs) {
    // PlayEffect can return -1, which the mixer would take as every channel.
    if (channel < 0) return;
    if (fadeOutMs > 0) {
        Mix_FadeOutChannel(channel, fadeOutMs);
    } else {
        Mix_HaltChannel(channel);
    }
}

void MixerDevice::Pause(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace qv
