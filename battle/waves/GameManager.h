/*
 * Makes the most recently created GameManager reachable through a static Ref; Get returns null
 * until OnCreate has run.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

// The battle scene's bare singleton.
class GameManager : public Component {
  public:
    const char* TypeName() const override { return "GameManager"; }
    static GameManager* Get() { return instance.get(); }
    void OnCreate() override { instance.Reset(this); }

    static Ref<GameManager> instance;
};

}  // namespace qv
