#include "engine/core/MethodRegistry.h"

#include <map>
#include <utility>

#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

using Key = std::pair<std::string, std::string>;

std::map<Key, MethodInfo, std::less<>>& methods() {
    static std::map<Key, MethodInfo, std::less<>> m;
    return m;
}

std::string ShortName(const std::string& name) {
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const MethodInfo* FindExact(std::string_view typeName, std::string_view method) {
    const auto& m = methods();
    auto it = m.find(Key(std::string(typeName), std::string(method)));
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

void MethodRegistry::Add(MethodInfo info) {
    info.typeName = ShortName(info.typeName);
    Key key(info.typeName, info.name);
    methods()[std::move(key)] = std::move(info);
}

const MethodInfo* MethodRegistry::Find(std::string_view typeName, std::string_view method) {
    if (const MethodInfo* m = FindExact(typeName, method)) return m;
    const TypeInfo* type = TypeRegistry::Find(typeName);
    for (const TypeInfo* t = type ? type->base : nullptr; t; t = t->base) {
        if (t->name.empty()) continue;
        if (const MethodInfo* m = FindExact(t->name, method)) return m;
    }
    return nullptr;
}

}  // namespace qv
