#pragma once
#include <string>
#include <utility>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/SaveState.h"

namespace qv {

// A shared list field is written in content files as a plain list of integers.
template <>
struct FieldTraits<IntListPtr> {
    static FieldType Make() {
        FieldType t = detail::Plain<IntListPtr>(FieldKind::Vector);
        t.element = &FieldTypeOf<int32_t>();
        t.size = [](const void* v) {
            const IntListPtr& list = *static_cast<const IntListPtr*>(v);
            return list ? list->size() : size_t{0};
        };
        t.resize = [](void* v, size_t n) {
            IntListPtr& list = *static_cast<IntListPtr*>(v);
            if (!list) list = std::make_shared<IntList>();
            list->resize(n);
        };
        t.at = [](void* v, size_t i) -> void* { return &(**static_cast<IntListPtr*>(v))[i]; };
        return t;
    }
};

template <class T = void>
class Saveable;

// Base of every persistent value: a definition asset with a GUID, its key in the save file.
// Saveable<> is the untyped base; Saveable<T> adds the initial and runtime values.
template <>
class Saveable<void> : public DefinitionAsset {
  public:
    const std::string& GetGuid() const { return _guid; }
    void SetGuid(std::string guid) { _guid = std::move(guid); }

    // Configuration: a change of this value is written at once (a purchase, a hire, a tool bought, a
    // level reached), not only once the values have settled.
    bool SaveAtOnce() const { return _saveAtOnce; }
    void SetSaveAtOnce(bool atOnce) { _saveAtOnce = atOnce; }

    // The state to use when nothing is saved: the initial value.
    virtual SaveState GetDefaultValue() const = 0;
    // Throws InvalidCastError, leaving the value unchanged, when the state is of the wrong kind.
    virtual void RestoreState(const SaveState& state) = 0;
    virtual SaveState CaptureState() const = 0;

    // Raised after every change of the runtime value: assignments, changes in place and those that raise
    // no ValueChanged (Sort, repairs). The save manager follows it.
    Event<Saveable<>&> StateChanged;
    // Raised after StateChanged when the change repaired what a save file held (saved indices that name
    // nothing), so that the save manager keeps the file as it was read.
    Event<Saveable<>&> Repaired;

  protected:
    Saveable() = default;
    // For messages: the asset's name, else its content path.
    const std::string& AssetName() const { return Name().empty() ? Path() : Name(); }
    void OnStateChanged() { StateChanged.Raise(*this); }
    void OnRepaired() {
        OnStateChanged();
        Repaired.Raise(*this);
    }

    std::string _guid;
    bool _saveAtOnce = false;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Saveable<>>& b) {
        b.Field("_guid", &Saveable<>::_guid).Required();
        b.Field("_saveAtOnce", &Saveable<>::_saveAtOnce);
    }
};

template <class T>
class Saveable : public Saveable<> {
  public:
    const T& RuntimeValue() const { return _runtimeValue; }
    // Raises ValueChanged every time, also when the value does not change.
    void SetRuntimeValue(T value) {
        _runtimeValue = std::move(value);
        ValueChanged.Raise(_runtimeValue);
        OnStateChanged();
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
        OnStateChanged();
    }

    T _initialValue{};
    T _runtimeValue{};

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Saveable<T>>& b) {
        b.template Base<Saveable<>>();
        b.Field("_initialValue", &Saveable<T>::_initialValue);
    }
};

}  // namespace qv
