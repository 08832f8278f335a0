/*
 * Maps content names and C++ types to their descriptions, for classes and enums alike.
 * Registration checks for conflicts before it writes, so a rejected call leaves the existing
 * entries as they were. Lookups return null for unknown keys, except NameOf, which falls back to a
 * name derived from the C++ type. The tables are shared by the whole program and take no lock, so
 * registration must finish before other threads look anything up.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace qv {
namespace {

struct Registry {
    // The transparent comparator lets Find search with a string_view without building a string.
    // Class entries are pointers, so a registered TypeInfo must outlive its use here.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
};

Registry& registry() {
    // Created on first use, so registration works regardless of the order in which static objects
    // are initialized.
    static Registry r;
    return r;
}

// "qv::Camera" -> "Camera": content files name types without their namespace (template arguments keep
// theirs: "qv::Saveable<qv::Money>" -> "Saveable<qv::Money>").
std::string ShortName(const std::string& name) {
    // The search starts at the first '<', or at the end when there is none; otherwise
    // "qv::Saveable<qv::Money>" would shrink to "Money>".
    const size_t colon = name.rfind("::", name.find('<'));
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Demangled(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string Demangled(const std::type_info& type) {
    return Demangled(type.name());
}

[[noreturn]] void Clash(const std::string& what) {
    throw std::logic_error("type registration: " + what);
}

}  // namespace

const std::string* EnumInfo::NameOf(int64_t value) const {
    // When two names share a value, the one listed first is returned.
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

// Leaves out untouched when the name is unknown.
bool EnumInfo::ValueOf(std::string_view valueName, int64_t& out) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) {
            out = v;
            return true;
        }
    }
    return false;
}

void TypeRegistry::Add(TypeInfo& info, std::string_view name, TypeCategory category) {
    const std::string n = name.empty() ? DefaultNameOf(*info.cppType) : std::string(name);
    Registry& r = registry();
    // The same info under the same name passes both checks, which makes repeated registration
    // harmless.
    if (auto it = r.byName.find(n); it != r.byName.end() && it->second != &info)
        Clash("'" + n + "' names both " + Demangled(*it->second->cppType) + " and " +
              Demangled(*info.cppType));
    if (info.registered && (info.name != n || info.category != category))
        Clash(Demangled(*info.cppType) + " is registered as '" + info.name + "', not again as '" + n + "'");
    info.name = n;
    info.category = category;
    info.registered = true;
    // Methods were labelled with the default name when the type was built; this replaces it with
    // the registered one.
    for (MethodInfo& m : info.methods) m.typeName = n;
    r.byName[n] = &info;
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
    // The map is ordered, so the result is sorted by name.
    for (const auto& [name, info] : registry().byName) out.push_back(info);
    return out;
}

void TypeRegistry::AddEnum(const std::type_info& type, EnumInfo info) {
    if (info.name.empty()) info.name = DefaultNameOf(type);
    Registry& r = registry();
    // Scans all enums because a clash may come from either side: this type with other contents, or
    // another type with this name. Values are compared in order, so the same pairs listed
    // differently also clash.
    for (const auto& [t, e] : r.enums) {
        if (t == std::type_index(type) && (e.name != info.name || e.values != info.values))
            Clash("enum " + Demangled(type) + " is registered as '" + e.name + "' with other values");
        if (t != std::type_index(type) && e.name == info.name)
            Clash("enum '" + info.name + "' names both " + Demangled(t.name()) + " and " + Demangled(type));
    }
    r.enums[std::type_index(type)] = std::move(info);
}

const EnumInfo* TypeRegistry::FindEnum(const std::type_info& type) {
    const Registry& r = registry();
    auto it = r.enums.find(std::type_index(type));
    // The pointer survives later registrations, since unordered_map does not move its elements
    // when it grows.
    return it == r.enums.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(const std::type_info& type) {
    // Registered names take precedence, so messages use the same spelling as content files.
    if (const TypeInfo* info = Find(type)) return info->name;
    if (const EnumInfo* e = FindEnum(type)) return e->name;
    return DefaultNameOf(type);
}

std::string TypeRegistry::DefaultNameOf(const std::type_info& type) {
    return ShortName(Demangled(type));
}

}  // namespace qv
