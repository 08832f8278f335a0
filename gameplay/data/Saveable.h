#pragma once
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "gameplay/data/SaveState.h"

namespace qv {

template <class T = void>
class Saveable;

// Base of every persistent value: a definition asset with a GUID, its key in the save file.
// Saveable<> is the untyped base; Saveable<T> adds the initial and runtime values.
template <>
class Saveable<void> : public Object {
  public:
    const std::string& GetGuid() const { return _guid; }
    void SetGuid(std::string guid) { _guid = std::move(guid); }

    // The state to use when nothing is saved: the initial value.
    virtual SaveState GetDefaultValue() const = 0;
    // Throws InvalidCastError, leaving the value unchanged, when the state is of the wrong kind.
    virtual void RestoreState(const SaveState& state) = 0;
    virtual SaveState CaptureState() const = 0;

  protected:
    Saveable() = default;
    // Definition assets live for the whole run.
    void MarkForDestroy() override {}
    void DestroyNow() override {}

    std::string _guid;
};

template <class T>
class Saveable : public Saveable<> {
  public:
    const T& RuntimeValue() const { return _runtimeValue; }
    // Raises ValueChanged every time, also when the value does not change.
    void SetRuntimeValue(T value) {
        _runtimeValue = std::move(value);
        ValueChanged.Raise(_runtimeValue);
    }

    const T& InitialValue() const { return _initialValue; }
    // Configuration: set by the content loader and by tests, never during play.
    void SetInitialValue(T value) { _initialValue = std::move(value); }

    SaveState GetDefaultValue() const override { return SaveState(_initialValue); }
    SaveState CaptureState() const override { return SaveState(_runtimeValue); }

    Event<T> ValueChanged;

  protected:
    // For values changed in place (lists).
    void OnValueChanged(const T& t) {
        if (ValueChanged.Count() > 0) ValueChanged.Raise(t);
    }

    T _initialValue{};
    T _runtimeValue{};
};

}  // namespace qv
