#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class UIButton;
class UISlider;
class UIText;
template <class T>
class TypeBuilder;

// The pause menu: opened by Escape, by the on-screen pause button or by the window losing focus; while
// it shows the game stands still (time scale 0) and the joystick is off. It offers resume, the sound and
// music volumes (each slider with its value beside it), a mute for all sound, the frame-rate cap and
// quit. Settings take effect at once and are written to the
// preferences store when the menu closes (or the game quits). While the window is away all sound
// pauses; the menu stays open for the player's return. Applies the saved settings when created, so
// every scene with a menu starts with them.
class PauseMenu : public Component {
  public:
    const char* TypeName() const override { return "PauseMenu"; }

    bool IsOpen() const { return _open; }
    void Open();
    void Resume();
    void Toggle();
    void StepFrameRateCap();
    void ToggleMute();
    bool Muted() const { return _muted; }
    void Quit();

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PauseMenu>& b);
    void OnSoundVolume(float volume);
    void OnMusicVolume(float volume);
    void ShowSettings();
    void Save();

    GameObject* _panel = nullptr;
    UIButton* _pauseButton = nullptr;
    UIButton* _resumeButton = nullptr;
    UISlider* _soundSlider = nullptr;
    UISlider* _musicSlider = nullptr;
    UIButton* _frameRateButton = nullptr;
    UIText* _frameRateText = nullptr;
    UIButton* _quitButton = nullptr;
    UIText* _soundValueText = nullptr;
    UIText* _musicValueText = nullptr;
    UIButton* _muteButton = nullptr;
    UIText* _muteText = nullptr;
    // The mute button's label while sound plays, and while it is muted.
    std::string _muteLabel = "Mute";
    std::string _unmuteLabel = "Sound on";

    bool _open = false;
    float _timeScaleBefore = 1.f;
    bool _unsaved = false;
    int _frameRateCap = 60;
    float _soundVolume = 0.f;
    float _musicVolume = 0.f;
    bool _muted = false;
};

}  // namespace qv
