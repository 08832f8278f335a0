// The pause menu as a player uses it: Escape, the pause button and the window going away open it and
// freeze the game; resume brings back the pace it had; the volumes and the frame-rate cap act at once
// and are kept in the preferences store when the menu closes; quit ends the game.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "gameplay/menus/GameSettings.h"
#include "tests/gameplay/menus/MenuFixture.h"

namespace qv::test {
namespace {

using PauseMenuTest = MenuFixture;

// The pace is set to 0.5 and not left at 1, so a menu that simply wrote 1 on closing would fail.
// Opening has to remember the scale it finds, and both ways of closing, the second Escape and the
// Resume button, have to put that value back.
TEST_F(PauseMenuTest, EscapeAndThePauseButtonOpenItAndResumeRestoresThePace) {
    PauseMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // The panel is a child of the menu's object, so it can be hidden while the menu itself goes on
    // answering Escape.
    GameObject* panel = menu->transform()->Find("Panel")->gameObject();
    Frames(2);
    EXPECT_FALSE(panel->ActiveSelf()) << "closed at the start";
    Time::SetTimeScale(0.5f);  // whatever pace the game had (the battle's tutorial freezes it too)

    // A key press takes effect in the frames that follow, so the checks wait for them. The button
    // clicks further down act within the call and are checked without a frame between.
    Press(Key::Escape);
    Frames(2);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Press(Key::Escape);
    Frames(2);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 0.5f);

    ASSERT_TRUE(Part<UIButton>(menu, "Pause Button")->Click());
    EXPECT_TRUE(menu->IsOpen());
    ASSERT_TRUE(Part<UIButton>(menu, "Panel/Resume")->Click());
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(PauseMenuTest, EscapeWhileTypingEndsTheEditNotTheGame) {
    PauseMenu* menu = Menu();
    GameObject* form = GameObject::CreateInactive("Form");
    auto* field = form->AddComponent<UIInputField>();
    form->SetActive(true);
    // With the focus on the input field, Escape belongs to the edit. The menu has to take the
    // focus into account before it acts on the same key, or leaving a text box would also freeze
    // the game.
    UIEventSystem::Get().SetFocus(field);
    Press(Key::Escape);
    Frames(2);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(PauseMenuTest, TheWindowGoingAwayOpensItAndSilencesTheGameUntilItIsBack) {
    PauseMenu* menu = Menu();
    Frames(1);
    // The notification acts within the call, so no frame runs before the checks. It has two
    // effects that end separately: the audio pause is lifted as soon as the window is back, while
    // the menu stays open until it is closed.
    engine.NotifyPause(true);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(AudioService::Get().Paused());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    engine.NotifyPause(false);
    EXPECT_FALSE(AudioService::Get().Paused());
    EXPECT_TRUE(menu->IsOpen()) << "waiting for the player";
}

TEST_F(PauseMenuTest, SettingsActAtOnceAndAreKeptWhenTheMenuCloses) {
    // These values must be stored before the menu is created, because creating it is what applies
    // them to the audio and the frame rate.
    Preferences::SetFloat(GameSettings::kSoundVolumeKey, 0.3f);
    Preferences::SetFloat(GameSettings::kMusicVolumeKey, 0.2f);
    Preferences::SetInt(GameSettings::kFrameRateCapKey, 120);
    PauseMenu* menu = Menu();
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.3f) << "the saved settings apply when the menu is created";
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.2f);
    EXPECT_EQ(Application::TargetFrameRate(), 120);

    menu->Open();
    auto* sound = Part<UISlider>(menu, "Panel/Sound Volume");
    auto* music = Part<UISlider>(menu, "Panel/Music Volume");
    auto* frameRate = Part<UIButton>(menu, "Panel/Frame Rate");
    auto* frameRateText = Part<UIText>(menu, "Panel/Frame Rate/Label");
    EXPECT_FLOAT_EQ(sound->Value(), 0.3f);
    EXPECT_FLOAT_EQ(music->Value(), 0.2f);
    EXPECT_EQ(frameRateText->Text(), "Frame rate: 120");

    sound->SetValue(0.9f);
    music->SetValue(0.f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.9f) << "heard at once";
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.f);
    // Each click moves the cap one step on from the stored 120: first to -1, shown as no limit,
    // then round to 30, then to 60. The cap and the label are compared after each click, so they
    // cannot drift apart.
    const struct {
        int cap;
        const char* shown;
    } steps[] = {{-1, "Frame rate: no limit"}, {30, "Frame rate: 30"}, {60, "Frame rate: 60"}};
    for (const auto& step : steps) {
        frameRate->Click();
        EXPECT_EQ(Application::TargetFrameRate(), step.cap);
        EXPECT_EQ(frameRateText->Text(), step.shown);
    }
    // At this point the audio already plays at 0.9 while the store still holds 0.3. A slider
    // changes only the running volume; closing the menu does the writing.
    EXPECT_FLOAT_EQ(Preferences::GetFloat(GameSettings::kSoundVolumeKey), 0.3f)
        << "not written while sliding";

    menu->Resume();
    EXPECT_FLOAT_EQ(Preferences::GetFloat(GameSettings::kSoundVolumeKey), 0.9f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(GameSettings::kMusicVolumeKey), 0.f);
    EXPECT_EQ(Preferences::GetInt(GameSettings::kFrameRateCapKey), 60);
    // Reloading makes the next read depend on what closing wrote out, not on values still held in
    // memory.
    Preferences::Reload();
    EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), 0.9f) << "and on disk";
}

// Each slider shows its value beside it; the mute silences all sound and keeps the volumes, a slider
// moved while muted is heard once sound is on again, and the mute is there at the next start.
TEST_F(PauseMenuTest, TheSlidersShowTheirValuesAndTheMuteSilencesAllSoundUntilSoundIsOnAgain) {
    Preferences::SetFloat(GameSettings::kSoundVolumeKey, 0.3f);
    Preferences::SetFloat(GameSettings::kMusicVolumeKey, 0.25f);
    PauseMenu* menu = Menu();
    menu->Open();
    auto* sound = Part<UISlider>(menu, "Panel/Sound Volume");
    auto* soundValue = Part<UIText>(menu, "Panel/Sound Value");
    auto* musicValue = Part<UIText>(menu, "Panel/Music Value");
    auto* mute = Part<UIButton>(menu, "Panel/Mute");
    auto* muteText = Part<UIText>(menu, "Panel/Mute/Label");
    EXPECT_EQ(soundValue->Text(), "30%");
    EXPECT_EQ(musicValue->Text(), "25%");
    EXPECT_EQ(muteText->Text(), "Mute");
    // 0.756 is 75.6%, which shows as 76%: the label rounds, where cutting off the decimals would
    // give 75%.
    sound->SetValue(0.756f);
    EXPECT_EQ(soundValue->Text(), "76%");

    mute->Click();
    EXPECT_TRUE(menu->Muted());
    EXPECT_EQ(muteText->Text(), "Sound on");
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.f);
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(sound->Value(), 0.756f) << "the volume stays as set";
    // Moving the slider while muted changes the volume that is remembered and its label, but not
    // what is heard. The 0.5 set here is the value expected after the next menu turns the sound
    // on.
    sound->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.f) << "still muted";
    EXPECT_EQ(soundValue->Text(), "50%");
    menu->Resume();
    EXPECT_TRUE(GameSettings::Muted());

    // The frame sees the old menu out before the next one is made, so the next has to take the
    // mute and the volumes from the preferences.
    Object::Destroy(menu->gameObject());
    engine.Frame(1.f / 60.f);
    PauseMenu* next = Menu();  // the next start
    EXPECT_TRUE(next->Muted());
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.f);
    next->Open();
    Part<UIButton>(next, "Panel/Mute")->Click();
    // 0.5 was set while muted and 0.25 was never touched, so turning the sound on brings back the
    // stored volumes and not the zeros that were playing.
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.25f);
    EXPECT_EQ(Part<UIText>(next, "Panel/Mute/Label")->Text(), "Mute");
}

// Quitting is a way of closing too. Resume is not called here, so the 0.4 reaches the store only
// if the quit button saves the settings itself.
TEST_F(PauseMenuTest, QuitKeepsTheSettingsAndEndsTheGame) {
    PauseMenu* menu = Menu();
    menu->Open();
    Part<UISlider>(menu, "Panel/Music Volume")->SetValue(0.4f);
    ASSERT_TRUE(Part<UIButton>(menu, "Panel/Quit")->Click());
    Frames(1);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_FLOAT_EQ(Preferences::GetFloat(GameSettings::kMusicVolumeKey), 0.4f);
}

// The time scale is global and outlives the menu. Opening sets it to 0, so a menu destroyed while
// open must give back the pace it found, here 1, or whatever runs next would stand still.
TEST_F(PauseMenuTest, AMenuGoneWithItsSceneLeavesTheNextSceneRunning) {
    PauseMenu* menu = Menu();
    menu->Open();
    Object::Destroy(menu->gameObject());
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace qv::test
