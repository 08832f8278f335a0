#pragma once
#include "engine/core/Component.h"

namespace qv {

class MusicTrack;
template <class T>
class TypeBuilder;

// Plays its scene's music: the track fades in when the component is enabled and out when it is
// disabled, unless what comes next plays the same track, which then plays on.
class MusicPlayer : public Component {
  public:
    const char* TypeName() const override { return "MusicPlayer"; }
    MusicTrack* Track() const { return _track; }
    void SetTrack(MusicTrack* track) { _track = track; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<MusicPlayer>& b);

    MusicTrack* _track = nullptr;
};

}  // namespace qv
