#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/MeshData.h"

namespace qv::render {

// A model's look, as read from its file.
struct ModelMaterial {
    std::string name;
    Vec4 baseColor{1.f};
    int image = -1;  // index into ModelData::images, or -1
    bool blend = false;
};

// Decoded RGBA8 pixels, rows top first.
struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Triangles of one material within a part.
struct ModelPrimitive {
    MeshData mesh;
    int material = -1;  // index into ModelData::materials, or -1 (plain white)
};

// One node of the model's hierarchy. Parts come parents first.
struct ModelPart {
    std::string name;
    int parent = -1;
    Mat4 local{1.f};  // relative to the parent part
    Mat4 rest{1.f};   // relative to the model's origin
    std::vector<ModelPrimitive> primitives;
};

struct ModelData {
    std::vector<ModelPart> parts;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    Vec3 boundsMin{0.f}, boundsMax{0.f};  // of every vertex, in the model's space

    int FindPart(const std::string& name) const {
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace qv::render
