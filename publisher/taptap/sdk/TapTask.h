#pragma once
#include <optional>
#include <utility>

#include "engine/core/Routine.h"
#include "publisher/taptap/sdk/TapFailure.h"

namespace qv::taptap {

// A platform request that completes later on the main thread with a value or a failure; a routine
// waits for it with `co_await WaitFor(*task)`. The first completion wins.
template <class T>
class TapTask final : public AwaitableOperation {
  public:
    bool IsDone() const override { return _value.has_value() || _failure.has_value(); }
    bool Succeeded() const { return _value.has_value(); }
    // Only once done: the value when it succeeded, the failure otherwise.
    const T& Value() const { return *_value; }
    const TapFailure& Failure() const { return *_failure; }

    void Complete(T value) {
        if (!IsDone()) _value = std::move(value);
    }
    void Fail(TapFailure failure) {
        if (!IsDone()) _failure = std::move(failure);
    }

  private:
    std::optional<T> _value;
    std::optional<TapFailure> _failure;
};

}  // namespace qv::taptap
