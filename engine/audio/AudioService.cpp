/*
 * Decides which effects start and at what pitch, and cross-fades from one music track to the next.
 * Effects go through Play, which asks the limiter, records the start and then, if a device is open
 * and not paused, plays a cached clip. Music is synthesised through a future: PlayMusic starts the
 * job, and OnPhase collects it in the Render phase and plays it on the other of two channels. A
 * stop is only noted when asked for and is carried out in that same phase. Clips are made by the
 * device, so nothing is synthesised until OpenDevice succeeds.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/audio/MixerDevice.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
constexpr int kCrossFadeMs = 1200;
constexpr int kStealFadeMs = 15;  // a replaced voice fades this fast instead of clicking off
#ifdef __EMSCRIPTEN__
// The page has no threads: a track is rendered when the frame collects it, behind the scene's loading.
constexpr std::launch kMusicLaunch = std::launch::deferred;
#else
constexpr std::launch kMusicLaunch = std::launch::async;
#endif
}  // namespace

struct AudioService::Synthesised {
    std::shared_ptr<MixerDevice::Clip> clip;
    uint32_t revision = 0;
};

AudioService::AudioService() = default;
AudioService::~AudioService() {
    if (_musicJob.valid()) _musicJob.wait();
    // Destroying the future of an async job blocks until the job ends, so no synthesis outlives
    // the service. The clips then go before the device that made them.
    _abandonedJobs.clear();
    _clips.clear();
    _musicClip.reset();
    _device.reset();
}

AudioService& AudioService::Get() {
    return Engine::Instance().Service<AudioService>();
}

bool AudioService::OpenDevice() {
    if (_device) return true;
    if (_deviceTried) return false;
    // One attempt per service: after a failure, later calls return false without another warning.
    _deviceTried = true;
    std::string error;
    _device = MixerDevice::Open(&error);
    if (!_device) {
        Log::Warning("No sound: the audio device did not open (" + error + ")");
        return false;
    }
    Log::Info("Sound on: " + std::to_string(_device->SampleRate()) + " Hz");
    _device->Pause(_paused);
    // A track asked for before the device opened was only noted, so its synthesis starts now.
    if (_music) StartMusic(*_music);
    return true;
}

double AudioService::Now() const {
    return Engine::HasInstance() ? Engine::Instance().GetClock().unscaledTime : 0.0;
}

const AudioService::Synthesised* AudioService::ClipOf(const SoundEffect& effect, int step) {
    auto& steps = _clips[&effect];
    if (steps.size() <= static_cast<size_t>(step)) steps.resize(static_cast<size_t>(step) + 1);
    auto& slot = steps[static_cast<size_t>(step)];
    // An empty slot or a changed effect revision forces a new render. This needs an open device,
    // which Play checks before calling.
    if (!slot || slot->revision != effect.Revision()) {
        auto made = std::make_unique<Synthesised>();
        // The step is in semitones: a PitchStep of 2 at step 3 gives 2 to the power 6/12, about
        // 1.41.
        const float pitch = std::exp2(effect.PitchStep() * static_cast<float>(step) / 12.f);
        made->clip = _device->MakeClip(SoundSynth::RenderEffect(effect, _device->SampleRate(), pitch));
        made->revision = effect.Revision();
        slot = std::move(made);
    }
    return slot.get();
}

float AudioService::PanOf(const Vec3& where) {
    const Camera* camera = Camera::Main();
    if (!camera) return 0.f;
    const Vec4 view = camera->ViewMatrix() * Vec4(where, 1.f);
    // Behind the camera or very near it, the side still tells; the depth only scales the screen's width.
    const float depth = std::max(-view.z, 1.f);
    const float halfWidth =
        depth * std::tan(glm::radians(camera->DrawnFieldOfView()) * 0.5f) * camera->Aspect();
    // At depth 10, with a 60 degree field of view and aspect 1.5, the half width is about 8.66; a
    // view x of 4.33 is half of that and pans 0.35.
    return std::clamp(view.x / halfWidth, -1.f, 1.f) * kPanWidth;
}

void AudioService::PlayEffect(const SoundEffect* effect) {
    Play(effect, 0.f);
}

void AudioService::PlayEffectAt(const SoundEffect* effect, const Vec3& where) {
    if (effect) Play(effect, PanOf(where));
}

void AudioService::Play(const SoundEffect* effect, float pan) {
    if (!effect || effect->Layers().empty()) return;
    const double now = Now();
    const VoiceLimiter::Limits limits{effect->MaxVoices(), effect->MinInterval()};
    const VoiceLimiter::Admission admitted = _limiter.Request(effect, now, effect->Length(), limits);
    if (!admitted.start) return;
    EffectState& state = _effects[effect];
    const bool inRun = state.starts > 0 && now - state.lastStart <= effect->RunGap();
    // With 3 pitch steps a run goes through 0, 1, 2, 3 and then stays at 3; a gap longer than
    // RunGap returns it to 0.
    state.step = inRun && effect->PitchStep() != 0.f ? std::min(state.step + 1, effect->PitchSteps()) : 0;
    state.lastStart = now;
    state.pitch = std::exp2(effect->PitchStep() * static_cast<float>(state.step) / 12.f);
    state.pan = pan;
    ++state.starts;
    // The start is already counted at this point; an effect asked for while paused is dropped, not
    // queued for later.
    if (!_device || _paused) return;
    if (admitted.stopChannel >= 0) _device->Stop(admitted.stopChannel, kStealFadeMs);
    const int channel =
        _device->PlayEffect(*ClipOf(*effect, state.step)->clip, effect->Volume() * _effectsVolume, pan);
    if (channel >= 0) _limiter.SetChannel(channel);
}

void AudioService::PlayMusic(const MusicTrack* track) {
    if (!track) return;
    // The same track at the same revision only cancels a pending stop; a changed revision is
    // synthesised afresh.
    if (track == _music && track->Revision() == _musicRevision) {
        _stopPending = false;
        return;
    }
    _stopPending = false;
    _music = track;
    _musicRevision = track->Revision();
    StartMusic(*track);
}

void AudioService::StartMusic(const MusicTrack& track) {
    if (!_device) return;
    // Overwriting the future of a running async job would block this thread until that job ended,
    // so it is set aside to finish unheard.
    if (_musicJob.valid()) _abandonedJobs.push_back(std::move(_musicJob));
    _musicJob = std::async(kMusicLaunch, [score = SoundSynth::ScoreOf(track), rate = _device->SampleRate()] {
        return SoundSynth::RenderMusic(score, rate);
    });
}

void AudioService::FinishMusicJobs() {
    const auto ready = [](const std::future<std::vector<float>>& f) {
        // A deferred job reports deferred, not timeout, so it counts as ready: the current one is
        // rendered inside get below, an abandoned one is dropped without being rendered.
        return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    };
    std::erase_if(_abandonedJobs, ready);
    if (!_musicJob.valid() || !ready(_musicJob)) return;
    std::vector<float> samples = _musicJob.get();
    if (!_device || !_music) return;
    _device->Stop(_musicChannel, kCrossFadeMs);
    // The old track fades out on its channel while the new one takes the other: 0 becomes 1, and 1
    // becomes 0.
    _musicChannel = 1 - _musicChannel;
    auto made = std::make_unique<Synthesised>();
    made->clip = _device->MakeClip(samples);
    made->revision = _musicRevision;
    // The old clip may still be fading out on the other channel: keep it until this one is replaced.
    std::swap(_musicClip, made);
    _retiredMusic = std::move(made);
    _device->PlayMusic(_musicChannel, *_musicClip->clip, _music->Volume() * _musicVolume, kCrossFadeMs);
}

void AudioService::StopMusic(const MusicTrack* track) {
    if (!_music || (track && track != _music)) return;
    _stopPending = true;
}

void AudioService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    // Handled before jobs are collected, so that a finished job of the stopped track cannot start
    // playing.
    if (_stopPending) {
        _stopPending = false;
        _music = nullptr;
        if (_musicJob.valid()) _abandonedJobs.push_back(std::move(_musicJob));
        if (_device) _device->Stop(_musicChannel, kCrossFadeMs);
    }
    if (_musicJob.valid() || !_abandonedJobs.empty()) FinishMusicJobs();
}

void AudioService::SetEffectsVolume(float volume) {
    // Applies to later starts only, since Play multiplies the volume in when a voice begins; the
    // music volume below also reaches the playing channel.
    _effectsVolume = std::clamp(volume, 0.f, 1.f);
}

void AudioService::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    if (_device && _music) _device->SetVolume(_musicChannel, _music->Volume() * _musicVolume);
}

void AudioService::SetPaused(bool paused) {
    if (paused == _paused) return;
    // Kept even without a device, because OpenDevice applies it to a device opened later.
    _paused = paused;
    if (_device) _device->Pause(paused);
}

int AudioService::Starts(const SoundEffect* effect) const {
    const auto found = _effects.find(effect);
    return found == _effects.end() ? 0 : found->second.starts;
}

float AudioService::LastPitch(const SoundEffect* effect) const {
    const auto found = _effects.find(effect);
    return found == _effects.end() ? 1.f : found->second.pitch;
}

float AudioService::LastPan(const SoundEffect* effect) const {
    const auto found = _effects.find(effect);
    return found == _effects.end() ? 0.f : found->second.pan;
}

int AudioService::Sounding(const SoundEffect* effect) const {
    return _limiter.Sounding(effect, Now());
}

}  // namespace qv
