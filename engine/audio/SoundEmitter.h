#pragma once
#include "engine/core/Component.h"

namespace qv {

class SoundEffect;
template <class T>
class TypeBuilder;

// A sound that designer-bound events can play: bind `Play` (its own effect) or `PlayEffect` with an
// effect asset as the argument to a button's click, an unlock, any bound event.
class SoundEmitter : public Component {
  public:
    const char* TypeName() const override { return "SoundEmitter"; }
    SoundEffect* Effect() const { return _effect; }
    void SetEffect(SoundEffect* effect) { _effect = effect; }

    void Play();
    void PlayEffect(SoundEffect* effect);

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SoundEmitter>& b);

    SoundEffect* _effect = nullptr;
};

}  // namespace qv
