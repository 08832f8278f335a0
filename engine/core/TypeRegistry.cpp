#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace qv {
namespace {

struct Registry {
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
};

Registry& registry() {
    static Registry r;
    return r;
}

// "qv::Camera" -> "Camera": content files name types without their namespace.
std::string ShortName(const std::string& name) {
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view valueName, int64_t& out) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) {
            out = v;
            return true;
        }
    }
    return false;
}

void TypeRegistry::Add(TypeInfo& info) {
    info.name = ShortName(info.name);
    info.registered = true;
    Registry& r = registry();
    r.byName[info.name] = &info;
    r.byType[std::type_index(*info.cppType)] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    const Registry& r = registry();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : registry().byName) out.push_back(info);
    return out;
}

void TypeRegistry::AddEnum(const std::type_info& type, EnumInfo info) {
    info.name = ShortName(info.name);
    registry().enums[std::type_index(type)] = std::move(info);
}

const EnumInfo* TypeRegistry::FindEnum(const std::type_info& type) {
    const Registry& r = registry();
    auto it = r.enums.find(std::type_index(type));
    return it == r.enums.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(const std::type_info& type) {
    if (const TypeInfo* info = Find(type)) return info->name;
    if (const EnumInfo* e = FindEnum(type)) return e->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return ShortName(status == 0 && demangled ? demangled.get() : type.name());
}

}  // namespace qv
