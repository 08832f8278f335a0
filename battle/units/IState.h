#pragma once

namespace qv {

// One state of a battle unit's machine, owned by its CharacterAI.
class IState {
  public:
    virtual ~IState() = default;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
};

}  // namespace qv
