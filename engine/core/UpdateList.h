#pragma once
#include <cstddef>
#include <cstdint>

namespace qv {

// The engine's per-frame lists of components, one per hook a component type may override.
enum class UpdateList : uint8_t { Update, LateUpdate, PhysicsStep };
inline constexpr size_t kUpdateListCount = 3;

}  // namespace qv
