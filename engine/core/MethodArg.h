#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace qv {

enum class MethodArgKind : uint8_t { None, Int, Float, Bool, String, Object, Asset };

// The argument a designer gave a binding: nothing, a number, a flag, a text, or an object (an object or
// component of the same file, or an asset) held by id so that a destroyed one reads as none.
struct MethodArg {
    std::variant<std::monostate, int32_t, float, bool, std::string, ObjectId> value;

    MethodArg() = default;
    MethodArg(int32_t v) : value(v) {}
    MethodArg(float v) : value(v) {}
    MethodArg(bool v) : value(v) {}
    MethodArg(std::string v) : value(std::move(v)) {}
    MethodArg(const char* v) : value(std::string(v)) {}
    MethodArg(Object* o) : value(o ? o->Id() : ObjectId{}) {}
};

}  // namespace qv
