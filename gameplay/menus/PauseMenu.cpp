/*
 * Runs the pause panel and the settings on it. At creation the saved settings are applied and
 * copied into members; the controls then change those copies and the running audio or frame rate
 * at once, marking them unsaved. Open stops time and Resume restores it, and Resume, Quit and the
 * application's quit event all pass through Save, which writes only if something was marked.
 */
#include "gameplay/menus/PauseMenu.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "gameplay/menus/GameSettings.h"

namespace qv {

// The quoted names are what the type builder receives, so they are separate from the C++ names and
// need not follow a rename of a member. Run-time state such as _open and _unsaved is not
// registered.
void PauseMenu::Reflect(TypeBuilder<PauseMenu>& b) {
    b.Field("_panel", &PauseMenu::_panel);
    b.Field("_pauseButton", &PauseMenu::_pauseButton);
    b.Field("_resumeButton", &PauseMenu::_resumeButton);
    b.Field("_soundSlider", &PauseMenu::_soundSlider);
    b.Field("_musicSlider", &PauseMenu::_musicSlider);
    b.Field("_frameRateButton", &PauseMenu::_frameRateButton);
    b.Field("_frameRateText", &PauseMenu::_frameRateText);
    b.Field("_quitButton", &PauseMenu::_quitButton);
    b.Field("_soundValueText", &PauseMenu::_soundValueText);
    b.Field("_musicValueText", &PauseMenu::_musicValueText);
    b.Field("_muteButton", &PauseMenu::_muteButton);
    b.Field("_muteText", &PauseMenu::_muteText);
    b.Field("_muteLabel", &PauseMenu::_muteLabel);
    b.Field("_unmuteLabel", &PauseMenu::_unmuteLabel);
    b.Method<&PauseMenu::ToggleMute>("ToggleMute");
    b.Method<&PauseMenu::Open>("Open");
    b.Method<&PauseMenu::Resume>("Resume");
    b.Method<&PauseMenu::Toggle>("Toggle");
    b.Method<&PauseMenu::StepFrameRateCap>("StepFrameRateCap");
    b.Method<&PauseMenu::Quit>("Quit");
}

void PauseMenu::OnCreate() {
    if (!_panel) Log::Error("PauseMenu has no _panel to show.", this);
    GameSettings::Apply();
    _frameRateCap = GameSettings::FrameRateCap();
    _soundVolume = GameSettings::SoundVolume();
    _musicVolume = GameSettings::MusicVolume();
    _muted = GameSettings::Muted();
    if (_muteButton) _muteButton->OnClick.Subscribe<&PauseMenu::ToggleMute>(this);
    if (_pauseButton) _pauseButton->OnClick.Subscribe<&PauseMenu::Open>(this);
    if (_resumeButton) _resumeButton->OnClick.Subscribe<&PauseMenu::Resume>(this);
    if (_frameRateButton) _frameRateButton->OnClick.Subscribe<&PauseMenu::StepFrameRateCap>(this);
    if (_quitButton) _quitButton->OnClick.Subscribe<&PauseMenu::Quit>(this);
    if (_soundSlider) _soundSlider->ValueChanged.Subscribe<&PauseMenu::OnSoundVolume>(this);
    if (_musicSlider) _musicSlider->ValueChanged.Subscribe<&PauseMenu::OnMusicVolume>(this);
    // Hidden directly rather than through Resume, which returns early while _open is false and
    // would leave the panel as the scene had it.
    if (_panel) _panel->SetActive(false);
}

// Escape opens and closes it; not while a text field is being edited, where Escape ends the edit.
void PauseMenu::OnUpdate() {
    const UIEventSystem& ui = UIEventSystem::Get();
    if (Input::GetKeyDown(Key::Escape) && !ui.KeyboardTaken() && !ui.Focused()) Toggle();
}

void PauseMenu::Open() {
    // The _open test protects _timeScaleBefore: a second Open, for instance when the window loses
    // focus with the menu already up, would record 0 and Resume would then leave the game frozen.
    // Without a panel time is not stopped either, since nothing would show why.
    if (_open || !_panel) return;
    _open = true;
    _timeScaleBefore = Time::TimeScale();
    Time::SetTimeScale(0.f);
    // Filled in before the panel is activated, so that it appears with the current values.
    ShowSettings();
    _panel->SetActive(true);
}

void PauseMenu::Resume() {
    if (!_open) return;
    _open = false;
    Save();
    if (_panel) _panel->SetActive(false);
    // Puts back the scale found at opening, not a fixed 1: a game running at 0.5 continues at 0.5.
    Time::SetTimeScale(_timeScaleBefore);
}

void PauseMenu::Toggle() {
    if (_open) {
        Resume();
    } else {
        Open();
    }
}

void PauseMenu::ShowSettings() {
    // Set without notifying, because ValueChanged would run the volume handlers and mark the
    // settings unsaved merely by opening the menu.
    if (_soundSlider) _soundSlider->SetValueWithoutNotify(_soundVolume);
    if (_musicSlider) _musicSlider->SetValueWithoutNotify(_musicVolume);
    if (_soundValueText) _soundValueText->SetText(GameSettings::VolumeText(_soundVolume));
    if (_musicValueText) _musicValueText->SetText(GameSettings::VolumeText(_musicVolume));
    // The label names what a press will do, not the present state: while muted it offers to turn
    // sound on.
    if (_muteText) _muteText->SetText(_muted ? _unmuteLabel : _muteLabel);
    if (_frameRateText) _frameRateText->SetText("Frame rate: " + GameSettings::FrameRateText(_frameRateCap));
}

void PauseMenu::ToggleMute() {
    _muted = !_muted;
    // Only the output is silenced; the two volume members keep their values, so unmuting brings
    // back the same levels.
    GameSettings::ApplyVolumes(_soundVolume, _musicVolume, _muted);
    _unsaved = true;
    ShowSettings();
}

// While muted a slider still sets its volume, heard once sound is on again.
void PauseMenu::OnSoundVolume(float volume) {
    _soundVolume = volume;
    // Passing _muted along keeps a slider move from making sound while muted.
    GameSettings::ApplyVolumes(_soundVolume, _musicVolume, _muted);
    if (_soundValueText) _soundValueText->SetText(GameSettings::VolumeText(volume));
    _unsaved = true;
}

void PauseMenu::OnMusicVolume(float volume) {
    _musicVolume = volume;
    GameSettings::ApplyVolumes(_soundVolume, _musicVolume, _muted);
    if (_musicValueText) _musicValueText->SetText(GameSettings::VolumeText(volume));
    _unsaved = true;
}

void PauseMenu::StepFrameRateCap() {
    // From the default of 60, successive presses give 120, -1 (shown as "no limit"), 30 and 60
    // again.
    _frameRateCap = GameSettings::NextFrameRateCap(_frameRateCap);
    Application::SetTargetFrameRate(_frameRateCap);
    _unsaved = true;
    ShowSettings();
}

void PauseMenu::Save() {
    // Several paths can call this in a row, such as Quit followed by the quit event; the cleared
    // flag makes the later call write nothing. One change is enough to write all four settings.
    if (!_unsaved) return;
    _unsaved = false;
    GameSettings::SaveSoundVolume(_soundVolume);
    GameSettings::SaveMusicVolume(_musicVolume);
    GameSettings::SaveMuted(_muted);
    GameSettings::SaveFrameRateCap(_frameRateCap);
}

void PauseMenu::Quit() {
    Save();
    Application::Quit();
}

void PauseMenu::OnDisable() {
    // Gone with its scene while open: the next scene does not start frozen.
    if (_open) Resume();
}

void PauseMenu::OnApplicationPause(bool paused) {
    // Sound follows the window in both directions, but the menu only one way: coming back resumes
    // audio and leaves the game paused until Resume.
    Audio::SetPaused(paused);
    if (paused) Open();
}

// Covers an exit that does not go through the quit button, with the menu still open and changes
// unwritten.
void PauseMenu::OnApplicationQuit() {
    Save();
}

}  // namespace qv
