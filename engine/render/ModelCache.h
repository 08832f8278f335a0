#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/GlMesh.h"
#include "engine/render/GlTexture.h"
#include "engine/render/ModelData.h"
#include "engine/render/PartRole.h"

namespace qv::render {

// One drawable piece of a model part: triangles with one colour (the material's base colour is baked
// into the vertex colours of untextured, opaque materials, so that they share a piece) and an optional
// texture. Uploaded to the GPU the first time it is drawn.
struct ModelPiece {
    MeshData mesh;
    Vec4 color{1.f};
    const ModelImage* image = nullptr;
    Vec3 centre{0.f};  // a sphere around the triangles, in the part's space
    float radius = 0;

    const GlMesh& Gpu() const;
    const GlTexture* Texture() const;

  private:
    mutable GlMesh _gpu;
    mutable GlTexture _texture;
    mutable bool _uploaded = false;
};

// A part that moves on its own: the root, and every node the pose moves by name (see PartRole). Nodes
// that do not move are folded into the moving part above them.
struct LoadedPart {
    std::string name;
    int parent = -1;
    Mat4 local{1.f};
    PartRole role = PartRole::None;
    std::vector<std::unique_ptr<ModelPiece>> pieces;
};

struct LoadedModel {
    std::vector<LoadedPart> parts;  // parents first
    std::vector<ModelImage> images;
    Vec3 boundsMin{0.f}, boundsMax{0.f};
};

// The model's parts folded as the renderer draws them.
LoadedModel Fold(const ModelData& data);

// Models read once per path (relative to the content folder). A file that cannot be read is reported
// once and then draws nothing. Reading needs no GL context; drawing a piece uploads it.
class ModelCache {
  public:
    const LoadedModel* Get(const std::string& path);
    void SetContentRoot(const std::string& root) {
        if (root != _root) _root = root;
    }
    void Clear() { _models.clear(); }

  private:
    std::string _root;
    std::unordered_map<std::string, std::unique_ptr<LoadedModel>> _models;
};

}  // namespace qv::render
