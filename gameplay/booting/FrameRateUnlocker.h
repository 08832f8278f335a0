#pragma once
#include "engine/core/Component.h"

namespace qv {

// Requests the configured frame rate from the engine when created.
class FrameRateUnlocker : public Component {
  public:
    const char* TypeName() const override { return "FrameRateUnlocker"; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    void OnCreate() override;

  private:
    int _targetFrameRate = 60;
};

}  // namespace qv
