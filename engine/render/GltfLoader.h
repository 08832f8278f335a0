#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/ModelData.h"

namespace qv::render {

// Reads binary glTF 2.0 (.glb): the default scene's node hierarchy (matrices or translation, rotation,
// scale), triangle primitives with positions, normals (worked out per face when missing), colours
// (white when missing), texture coordinates, and materials with a base colour and an optional base
// colour texture. Anything else in the file is ignored. False with a reason in *error when the file
// cannot be read or is not valid glTF.
bool LoadGlb(const std::string& path, ModelData& out, std::string* error);
bool LoadGlbFromMemory(const uint8_t* bytes, size_t size, ModelData& out, std::string* error);

}  // namespace qv::render
