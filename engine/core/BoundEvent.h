#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldType.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Ref.h"

namespace qv {

class Component;
struct MethodInfo;

// An event bound by designers: a list of (target component, method, optional argument), resolved against
// the method registry when the content loads. Invoke calls them in order; destroyed targets are skipped.
class BoundEvent {
  public:
    void Invoke() const;
    size_t Count() const { return _bindings.size(); }
    bool Empty() const { return _bindings.empty(); }
    void Clear() { _bindings.clear(); }

    // Binds in code (tools and tests). Returns false, binding nothing, when the target's type has no
    // registered method of that name or the argument does not fit it.
    bool Add(Component* target, std::string_view typeName, std::string_view method, MethodArg arg = {});
    // For the content loader, which has checked the pieces.
    void AddResolved(Component* target, const MethodInfo* method, MethodArg arg);

  private:
    struct Binding {
        Ref<Component> target;
        const MethodInfo* method;
        MethodArg arg;
    };
    std::vector<Binding> _bindings;
};

template <>
struct FieldTraits<BoundEvent> {
    static FieldType Make() { return detail::Plain<BoundEvent>(FieldKind::Event); }
};

}  // namespace qv
