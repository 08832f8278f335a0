#pragma once
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace qv {

// A configured number outside the range the editor allows is logged and brought back into it, so a
// typing slip in a content file degrades one value instead of the game.
template <class T>
T RepairToRange(T value, T min, T max, const char* field, const Object* context) {
    if (value >= min && value <= max) return value;
    const T repaired = std::clamp(value, min, max);
    char message[160];
    std::snprintf(message, sizeof message, "%s is %g, outside %g to %g; using %g.", field,
                  static_cast<double>(value), static_cast<double>(min), static_cast<double>(max),
                  static_cast<double>(repaired));
    Log::Error(message, context);
    return repaired;
}

}  // namespace qv
