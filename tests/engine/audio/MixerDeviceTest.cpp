// The mixer path, on SDL's dummy audio driver (it plays into nothing, so no sound card is touched):
// effects start on effect channels, a limited repeat replaces a sounding voice, music fades from one
// track to the next once it is synthesised, pausing and closing are clean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioService.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {
namespace {

TEST(MixerDevice, EffectsAndMusicPlayThroughTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    LogCapture log;
    AudioService& audio = AudioService::Get();
    ASSERT_TRUE(audio.OpenDevice()) << "the dummy driver always opens";
    auto* coin = Assets::Create<SoundEffect>();
    coin->SetMaxVoices(2);
    coin->SetLayers({ToneLayer{.frequency = 1200, .duration = 0.5f}});
    // Panned hard to either side, climbing in pitch: each step is a clip of its own.
    auto* chime = Assets::Create<SoundEffect>();
    chime->SetLayers({ToneLayer{.frequency = 900, .duration = 0.1f}});
    chime->SetPitchRun(2.f, 3, 1.f);
    GameObject::Create("Eye")->AddComponent<Camera>();
    auto* town = Assets::Create<MusicTrack>();
    town->SetBpm(200);
    town->SetBars({MusicBar{{60, 64, 67}, {72, 0, 74, 0}, {}}});
    auto* battle = Assets::Create<MusicTrack>();
    battle->SetBars({MusicBar{{57, 60, 64}, {}, {45, 45, 45, 45}}});
    audio.PlayMusic(town);
    for (int frame = 0; frame < 120; ++frame) {
        audio.PlayEffect(coin);  // every frame: the limit keeps two voices
        if (frame % 10 == 5) audio.PlayEffectAt(chime, Vec3(frame % 20 == 5 ? 40.f : -40.f, 0.f, 10.f));
        if (frame == 30) audio.PlayMusic(battle);
        if (frame == 60) audio.SetPaused(true);
        if (frame == 70) audio.SetPaused(false);
        if (frame == 80) audio.SetMusicVolume(0.5f);
        engine.Frame(1.f / 60.f);
        EXPECT_LE(audio.Sounding(coin), 2);
    }
    EXPECT_EQ(audio.CurrentMusic(), battle);
    EXPECT_EQ(audio.Starts(chime), 12);
    EXPECT_NEAR(audio.LastPitch(chime), std::exp2(6.f / 12.f), 1e-4);
    EXPECT_NEAR(std::abs(audio.LastPan(chime)), AudioService::kPanWidth, 1e-4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace qv
