/*
 * Stores targets with a method and an argument, and calls them in order on Invoke. Add looks the
 * method up by name and tests target and argument before passing them to AddResolved, which stores
 * without testing. Invoke relies on those tests having been made.
 */
#include "engine/core/BoundEvent.h"

#include "engine/core/Component.h"
#include "engine/core/HandlerScope.h"
#include "engine/core/MethodRegistry.h"

namespace qv {
namespace {

// The held alternative must match exactly: an int32_t is refused for a Float method. Objects and
// assets both travel as an ObjectId, and an id that finds no object is accepted.
bool ArgFits(const MethodInfo& m, const MethodArg& arg) {
    switch (m.argKind) {
        case MethodArgKind::None:
            return std::holds_alternative<std::monostate>(arg.value);
        case MethodArgKind::Int:
            return std::holds_alternative<int32_t>(arg.value);
        case MethodArgKind::Float:
            return std::holds_alternative<float>(arg.value);
        case MethodArgKind::Bool:
            return std::holds_alternative<bool>(arg.value);
        case MethodArgKind::String:
            return std::holds_alternative<std::string>(arg.value);
        case MethodArgKind::Object:
        case MethodArgKind::Asset: {
            if (!std::holds_alternative<ObjectId>(arg.value)) return false;
            Object* o = ObjectTable::Get(std::get<ObjectId>(arg.value));
            return !o || m.acceptsArg(o);
        }
    }
    return false;
}

}  // namespace

void BoundEvent::Invoke() const {
    HandlerScope handlers;
    // Index loop: a bound method may add bindings; they run from the next raise.
    const size_t count = _bindings.size();
    // The second bound covers a method that clears the list: if the first of three bindings does
    // so, the loop ends at i = 1.
    for (size_t i = 0; i < count && i < _bindings.size(); ++i) {
        Component* target = _bindings[i].target.get();
        if (!target) continue;
        // A copy: the method may add bindings and move the list.
        const MethodInfo* method = _bindings[i].method;
        const MethodArg arg = _bindings[i].arg;
        method->invoke(target, arg);
    }
}

bool BoundEvent::Add(Component* target, std::string_view typeName, std::string_view method, MethodArg arg) {
    if (!target) return false;
    const MethodInfo* m = MethodRegistry::Find(typeName, method);
    if (!m || !m->isTarget(target) || !ArgFits(*m, arg)) return false;
    AddResolved(target, m, std::move(arg));
    return true;
}

// Only the pointer to the MethodInfo is kept, so it must outlive the binding.
void BoundEvent::AddResolved(Component* target, const MethodInfo* method, MethodArg arg) {
    _bindings.push_back(Binding{Ref<Component>(target), method, std::move(arg)});
}

}  // namespace qv
