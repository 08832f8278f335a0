#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace qv {

class IntVariable;
class SoundEffect;
template <class T>
class TypeBuilder;

// A persistent count heard: one sound when it goes up (a sale's coin on the money), another when it
// goes down (paying at a price tag).
class ValueSounds : public Component {
  public:
    const char* TypeName() const override { return "ValueSounds"; }
    void SetVariable(IntVariable* variable) { _variable = variable; }
    void SetIncreased(SoundEffect* effect) { _increased = effect; }
    void SetDecreased(SoundEffect* effect) { _decreased = effect; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ValueSounds>& b);
    void OnChanged(int32_t value);

    IntVariable* _variable = nullptr;
    SoundEffect* _increased = nullptr;
    SoundEffect* _decreased = nullptr;
    int32_t _last = 0;
};

}  // namespace qv
