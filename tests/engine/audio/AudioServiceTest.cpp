// The engine's sound without a device, as in every headless run and test: starts are decided by the
// voice limit and counted, music follows the scenes' players, nothing opens the audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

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

TEST(AudioService, AQuickRunOfStartsClimbsInPitchAndAPauseStartsItAgain) {
    Engine engine;
    SoundEffect* coin = Coin(2, 0.03f);
    coin->SetPitchRun(1.f, 4, 0.5f);
    // Seconds since the previous start, and the semitones the start is heard at.
    const std::pair<float, int> starts[] = {{0.f, 0},  {0.1f, 1}, {0.1f, 2}, {0.1f, 3},  {0.1f, 4},
                                            {0.1f, 4}, {0.6f, 0}, {0.2f, 1}, {0.45f, 2}, {1.f, 0}};
    for (const auto& [wait, semitones] : starts) {
        for (float t = 0; t < wait - 1e-4f; t += 0.05f) engine.Frame(0.05f);
        const int before = AudioService::Get().Starts(coin);
        Audio::PlayEffect(coin);
        ASSERT_EQ(AudioService::Get().Starts(coin), before + 1) << "every start of the run is heard";
        EXPECT_NEAR(AudioService::Get().LastPitch(coin), std::exp2(semitones / 12.f), 1e-4) << semitones;
    }
    SoundEffect* flat = Coin(2, 0.f);
    for (int i = 0; i < 3; ++i) Audio::PlayEffect(flat);
    EXPECT_EQ(AudioService::Get().LastPitch(flat), 1.f) << "no climb unless the effect asks for one";
}

TEST(AudioService, WorldSoundsArePannedByWhereTheyShowOnTheMainCamera) {
    Engine engine;
    SoundEffect* chop = Coin(16, 0.f);
    EXPECT_EQ(AudioService::PanOf(Vec3(50, 0, 0)), 0.f) << "no camera: from the middle";
    GameObject* eye = GameObject::Create("Camera");
    eye->AddComponent<Camera>();
    eye->transform()->SetPosition(Vec3(0, 10, -10));
    eye->transform()->LookAt(Vec3(0, 0, 0));
    const Vec3 right = eye->transform()->Right();
    const struct {
        Vec3 where;
        float low, high;
    } cases[] = {
        {Vec3(0, 0, 0), -0.01f, 0.01f},                         // straight ahead
        {right * 3.f, 0.1f, 0.5f},                              // a little to the right
        {right * -3.f, -0.5f, -0.1f},                           // as far to the left
        {right * 200.f, AudioService::kPanWidth - 1e-4f, 1.f},  // far off screen: as far as it goes
        {Vec3(0, 10, -20) + right * 2.f, 0.1f, 1.f},            // behind the camera, still on its right
    };
    for (const auto& c : cases) {
        Audio::PlayEffectAt(chop, c.where);
        EXPECT_GE(AudioService::Get().LastPan(chop), c.low) << c.where.x;
        EXPECT_LE(AudioService::Get().LastPan(chop), c.high) << c.where.x;
    }
    EXPECT_NEAR(AudioService::PanOf(right * 3.f), -AudioService::PanOf(right * -3.f), 1e-5);
    Audio::PlayEffect(chop);
    EXPECT_EQ(AudioService::Get().LastPan(chop), 0.f) << "a sound with no place is heard from the middle";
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
