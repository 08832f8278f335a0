/*
 * Holds a target frame rate, 60 unless the reflected field or the setter replaces it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// Requests the configured frame rate from the engine when created.
class FrameRateUnlocker : public Component {
  public:
    const char* TypeName() const override { return "FrameRateUnlocker"; }
    int TargetFrameRate() const { return _targetFrameRate; }
    // Only stores the number: a call after OnCreate does not reach the application by itself.
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<FrameRateUnlocker>& b) {
        b.Field("_targetFrameRate", &FrameRateUnlocker::_targetFrameRate);
    }

    int _targetFrameRate = 60;
};

}  // namespace qv
