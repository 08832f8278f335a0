// The engine's sound without a device, as in every headless run and test: starts are decided by the
// voice limit and counted, music follows the scenes' players, nothing opens the audio device.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {
namespace {

constexpr float kFrame = 1.f / 60.f;

SoundEffect* Coin(int voices, float interval) {
    auto* coin = Assets::Create<SoundEffect>();
    coin->SetMaxVoices(voices);
    coin->SetMinInterval(interval);
    coin->SetLayers({ToneLayer{.frequency = 1200, .duration = 0.3f}});
    return coin;
}

TEST(AudioService, AStartEveryFrameIsHeardAtTheEffectsPaceAndNoDeviceOpens) {
    Engine engine;
    SoundEffect* tick = Coin(4, 0.1f);
    SoundEffect* coin = Coin(3, 0.f);
    int most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Audio::PlayEffect(tick);
        if (frame % 6 == 0) Audio::PlayEffect(coin);  // ten a second, each ringing for 0.3 s
        most = std::max(most, AudioService::Get().Sounding(coin));
        engine.Frame(kFrame);
    }
    EXPECT_EQ(AudioService::Get().Starts(tick), 10);
    EXPECT_EQ(AudioService::Get().Starts(coin), 10);
    EXPECT_EQ(most, 3);
    EXPECT_FALSE(AudioService::Get().DeviceOpen());
    Audio::PlayEffect(nullptr);  // nothing, no crash
}

TEST(AudioService, VolumesStayWithinZeroAndOne) {
    Engine engine;
    Audio::SetEffectsVolume(1.7f);
    Audio::SetMusicVolume(-2.f);
    EXPECT_EQ(Audio::EffectsVolume(), 1.f);
    EXPECT_EQ(Audio::MusicVolume(), 0.f);
}

TEST(AudioService, BadLimitsAreLoggedAndBroughtIntoRange) {
    Engine engine;
    LogCapture log;
    SoundEffect* e = Coin(0, 0.f);
    EXPECT_TRUE(log.Contains("_maxVoices must be 1 to 16"));
    EXPECT_EQ(e->MaxVoices(), 1);
}

class MusicFollowsScenes : public ::testing::Test {
  protected:
    MusicPlayer* Player(MusicTrack* track) {
        GameObject* o = GameObject::CreateInactive("Music");
        auto* p = o->AddComponent<MusicPlayer>();
        p->SetTrack(track);
        o->SetActive(true);
        return p;
    }
    Engine engine;
    MusicTrack* town = Assets::Create<MusicTrack>();
    MusicTrack* battle = Assets::Create<MusicTrack>();
};

TEST_F(MusicFollowsScenes, TheNextScenesPlayerOfTheSameTrackKeepsItPlaying) {
    MusicPlayer* first = Player(town);
    engine.Frame(kFrame);
    EXPECT_EQ(AudioService::Get().CurrentMusic(), town);
    // A reload: the old player goes and the new one comes within the frame.
    Object::Destroy(first->gameObject());
    Player(town);
    engine.Frame(kFrame);
    EXPECT_EQ(AudioService::Get().CurrentMusic(), town);
}

TEST_F(MusicFollowsScenes, AnotherTrackTakesOverAndNoPlayerMeansSilence) {
    MusicPlayer* first = Player(town);
    engine.Frame(kFrame);
    Object::Destroy(first->gameObject());
    MusicPlayer* second = Player(battle);
    engine.Frame(kFrame);
    EXPECT_EQ(AudioService::Get().CurrentMusic(), battle);
    // The town's player going late must not stop the battle's track.
    Audio::StopMusic(town);
    engine.Frame(kFrame);
    EXPECT_EQ(AudioService::Get().CurrentMusic(), battle);
    Object::Destroy(second->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(AudioService::Get().CurrentMusic(), nullptr);
}

}  // namespace
}  // namespace qv
