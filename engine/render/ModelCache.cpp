/*
 * Turns model files into drawable pieces and keeps them by path. Get reads a file into ModelData,
 * Fold merges its nodes into the parts that move, and Append copies each primitive's triangles
 * into a piece. None of that touches GL: a piece uploads itself on the first call of Gpu or
 * Texture, which needs a current context. Pieces point into their model's images, so the model
 * must outlive their use.
 */
#include "engine/render/Gl.h"

#include "engine/render/ModelCache.h"

#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"

namespace qv::render {

// The upload happens once, so later changes to mesh or image do not reach the GPU.
const GlMesh& ModelPiece::Gpu() const {
    if (!_uploaded) {
        _gpu.Upload(mesh);
        if (image) _texture.Upload(image->width, image->height, image->rgba.data());
        _uploaded = true;
    }
    return _gpu;
}

const GlTexture* ModelPiece::Texture() const {
    (void)Gpu();
    return _texture.Valid() ? &_texture : nullptr;
}

namespace {

void Append(MeshData& to, const MeshData& from, const Mat4& transform, const Vec4& color) {
    const auto base = static_cast<uint32_t>(to.vertices.size());
    // The inverse transpose keeps normals square to their surface under uneven scale: scale (2, 1,
    // 1) turns (1, 1, 0) into (0.5, 1, 0), which is then brought back to length 1.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : from.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1.f));
        const Vec3 n = normals * v.normal;
        const float length = glm::length(n);
        // Dividing a zero normal by its length would give NaN, so it points up instead.
        v.normal = length > 0 ? n / length : Vec3(0.f, 1.f, 0.f);
        v.color *= color;
        to.vertices.push_back(v);
    }
    for (uint32_t i : from.indices) to.indices.push_back(base + i);
}

}  // namespace

LoadedModel Fold(const ModelData& data) {
    LoadedModel model;
    model.images = data.images;
    model.boundsMin = data.boundsMin;
    model.boundsMax = data.boundsMax;
    // Parents must come first, since a child reads its parent's entries. For a root, a plain node
    // under it and a leg under that, keptAs becomes 0, 0, 1: the plain node's triangles go into
    // the root, and the leg's local takes in the plain node's transform.
    std::vector<int> keptAs(data.parts.size(), -1);          // the loaded part each node draws into
    std::vector<Mat4> inKept(data.parts.size(), Mat4(1.f));  // each node relative to that part
    for (size_t i = 0; i < data.parts.size(); ++i) {
        const ModelPart& part = data.parts[i];
        const PartRole role = RoleOf(part.name);
        const int parent = part.parent;
        if (parent < 0 || role != PartRole::None) {
            LoadedPart loaded;
            loaded.name = part.name;
            loaded.role = role;
            loaded.parent = parent < 0 ? -1 : keptAs[static_cast<size_t>(parent)];
            loaded.local = parent < 0 ? part.local : inKept[static_cast<size_t>(parent)] * part.local;
            keptAs[i] = static_cast<int>(model.parts.size());
            model.parts.push_back(std::move(loaded));
        } else {
            keptAs[i] = keptAs[static_cast<size_t>(parent)];
            inKept[i] = inKept[static_cast<size_t>(parent)] * part.local;
        }
        LoadedPart& into = model.parts[static_cast<size_t>(keptAs[i])];
        for (const ModelPrimitive& prim : part.primitives) {
            const ModelMaterial* material =
                prim.material >= 0 ? &data.materials[static_cast<size_t>(prim.material)] : nullptr;
            const Vec4 base = material ? material->baseColor : Vec4(1.f);
            // Other primitives get a new piece that holds the base colour, and their vertices are
            // multiplied by white, so that the colour does not count twice.
            const bool shared = !material || (material->image < 0 && base.a >= 0.999f && !material->blend);
            ModelPiece* piece = nullptr;
            if (shared)
                for (auto& p : into.pieces)
                    if (!p->image && p->color == Vec4(1.f)) piece = p.get();
            if (!piece) {
                into.pieces.push_back(std::make_unique<ModelPiece>());
                piece = into.pieces.back().get();
                if (!shared) {
                    piece->color = base;
                    if (material->image >= 0)
                        piece->image = &model.images[static_cast<size_t>(material->image)];
                }
            }
            Append(piece->mesh, prim.mesh, inKept[i], shared ? base : Vec4(1.f));
        }
    }
    for (LoadedPart& part : model.parts)
        for (auto& piece : part.pieces) {
            Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const Vertex& v : piece->mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            // Without vertices lo and hi still hold their extreme start values, so centre and
            // radius stay 0.
            if (piece->mesh.vertices.empty()) continue;
            piece->centre = 0.5f * (lo + hi);
            piece->radius = 0.5f * glm::length(hi - lo);
        }
    return model;
}

const LoadedModel* ModelCache::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    if (const auto it = _models.find(path); it != _models.end()) return it->second.get();
    std::filesystem::path file(path);
    if (file.is_relative() && !_root.empty()) file = std::filesystem::path(_root) / file;
    ModelData data;
    std::string error;
    std::unique_ptr<LoadedModel> loaded;
    if (LoadGlb(file.string(), data, &error)) {
        loaded = std::make_unique<LoadedModel>(Fold(data));
    } else {
        Log::Error("cannot load model " + path + ": " + error);
    }
    // A failed load stores null, so the next Get neither reads nor logs again. The pointer stays
    // good until Clear or the cache's end.
    return _models.emplace(path, std::move(loaded)).first->second.get();
}

}  // namespace qv::render
