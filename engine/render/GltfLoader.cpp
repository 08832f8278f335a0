/*
 * Turns binary glTF, from a file or from memory, into the renderer's ModelData. Both entry points
 * let tinygltf parse the container and pass through Finish to Convert, which copies materials and
 * images, then walks the node tree and appends one part for each node, parents first.
 * ReadPrimitive builds each mesh from accessors, with ReadFloats and ReadIndices checking ranges
 * against the buffers before they read. Material, image and parent links are indices, with -1 for
 * none. After a failure the output may be partly filled, so it is meaningful only when the result
 * is true.
 */
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace qv::render {
namespace {

// An accessor's elements as floats (normalised integers become [0, 1]); empty when it is missing or
// of a kind this reader does not take.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int* components) {
    // The component count stays 0 on every early return and is set only at the end, so callers can
    // tell an unread attribute by the count alone.
    std::vector<float> out;
    *components = 0;
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return out;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.sparse.isSparse) return out;
    const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[static_cast<size_t>(view.buffer)];
    const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (n <= 0 || size <= 0) return out;
    // Without a positive stride the elements are taken as tightly packed: three floats are 12
    // bytes apart.
    const size_t stride =
        a.ByteStride(view) > 0 ? static_cast<size_t>(a.ByteStride(view)) : static_cast<size_t>(n * size);
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 3 positions of 12 bytes at a
    // stride of 32 need 2 * 32 + 12 = 76 bytes, not 96.
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(n * size) > buffer.data.size())
        return out;
    out.reserve(a.count * static_cast<size_t>(n));
    for (size_t i = 0; i < a.count; ++i) {
        const uint8_t* p = buffer.data.data() + start + stride * i;
        for (int c = 0; c < n; ++c) {
            const uint8_t* q = p + c * size;
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied bytewise, as the data need not be aligned for a float.
                    std::memcpy(&v, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = *q / 255.f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = s / 65535.f;
                    break;
                }
                default:
                    out.clear();
                    return out;
            }
            out.push_back(v);
        }
    }
    *components = n;
    return out;
}

// Fills out with triangle corners as 32-bit indices. Without an accessor the vertices are taken in
// order, so 6 vertices give 0 to 5, two triangles. With one, the indices must come in threes.
// Every index left after success is below vertexCount, which lets ReadPrimitive look vertices up
// without checking again.
bool ReadIndices(const tinygltf::Model& m, int index, size_t vertexCount, std::vector<uint32_t>& out) {
    out.clear();
    if (index < 0) {
        for (uint32_t i = 0; i < vertexCount; ++i) out.push_back(i);
        return true;
    }
    if (index >= static_cast<int>(m.accessors.size())) return false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0) return false;
    const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[static_cast<size_t>(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const size_t stride =
        a.ByteStride(view) > 0 ? static_cast<size_t>(a.ByteStride(view)) : static_cast<size_t>(size);
    const size_t start = view.byteOffset + a.byteOffset;
    if (size <= 0 ||
        (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(size) > buffer.data.size()))
        return false;
    for (size_t i = 0; i < a.count; ++i) {
        const uint8_t* p = buffer.data.data() + start + stride * i;
        uint32_t v = 0;
        // Indices of 1, 2 or 4 bytes are told apart by size alone and widened to 32 bits.
        if (size == 1) v = *p;
        if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        }
        if (size == 4) std::memcpy(&v, p, 4);
        if (v >= vertexCount) return false;
        out.push_back(v);
    }
    return out.size() % 3 == 0;
}

// A full matrix is copied as it stands, since glTF and glm both store columns first. Otherwise a
// point is scaled, then rotated, then moved: with scale 2 and translation (1, 0, 0), the point (1,
// 0, 0) lands at (3, 0, 0). Missing pieces count as identity.
Mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    Mat4 m(1.f);
    if (node.translation.size() == 3)
        m = glm::translate(m, Vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a rotation as x, y, z, w, while the quaternion's constructor takes w first.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, Vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Only positions are required. Normals, colours and UVs are used when their component count fits
// and there is one for each position; otherwise the vertex keeps its default values.
bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, ModelPrimitive& out,
                   std::string* error) {
    auto attribute = [&](const char* name) {
        const auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    int n = 0, nn = 0, nc = 0, nt = 0;
    const std::vector<float> positions = ReadFloats(m, attribute("POSITION"), &n);
    if (n != 3) {
        if (error) *error = "a primitive without readable positions";
        return false;
    }
    const std::vector<float> normals = ReadFloats(m, attribute("NORMAL"), &nn);
    const std::vector<float> colors = ReadFloats(m, attribute("COLOR_0"), &nc);
    const std::vector<float> uvs = ReadFloats(m, attribute("TEXCOORD_0"), &nt);
    const size_t count = positions.size() / 3;
    MeshData& mesh = out.mesh;
    mesh.vertices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Vertex& v = mesh.vertices[i];
        v.position = Vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
        if (nn == 3 && normals.size() == 3 * count)
            v.normal = Vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
        // Colours may have three components or four; with three, alpha becomes 1.
        if ((nc == 3 || nc == 4) && colors.size() == static_cast<size_t>(nc) * count)
            v.color = Vec4(colors[nc * i], colors[nc * i + 1], colors[nc * i + 2],
                           nc == 4 ? colors[nc * i + 3] : 1.f);
        if (nt == 2 && uvs.size() == 2 * count) v.uv = Vec2(uvs[2 * i], uvs[2 * i + 1]);
    }
    // Has to come before the face normals, which use these indices to reach into the vertices.
    if (!ReadIndices(m, prim.indices, count, mesh.indices)) {
        if (error) *error = "a primitive with bad indices";
        return false;
    }
    if (nn != 3) {
        // Per-face normals: each face's corners get its normal (shared corners, the last face's).
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            Vertex& a = mesh.vertices[mesh.indices[t]];
            Vertex& b = mesh.vertices[mesh.indices[t + 1]];
            Vertex& c = mesh.vertices[mesh.indices[t + 2]];
            // The corner order decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A
            // triangle without area has a zero cross product and gets the up vector instead of a
            // division by zero.
            const Vec3 normal = glm::cross(b.position - a.position, c.position - a.position);
            const float length = glm::length(normal);
            a.normal = b.normal = c.normal = length > 0 ? normal / length : Vec3(0.f, 1.f, 0.f);
        }
    }
    out.material = prim.material;
    return true;
}

bool Convert(const tinygltf::Model& m, ModelData& out, std::string* error) {
    out = ModelData{};
    for (const tinygltf::Material& mat : m.materials) {
        ModelMaterial material;
        material.name = mat.name;
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) material.baseColor = Vec4(f[0], f[1], f[2], f[3]);
        const int texture = mat.pbrMetallicRoughness.baseColorTexture.index;
        // A material names a texture, and the texture names the image. The image index is checked
        // further down, once the images have been converted.
        if (texture >= 0 && texture < static_cast<int>(m.textures.size()))
            material.image = m.textures[static_cast<size_t>(texture)].source;
        material.blend = mat.alphaMode == "BLEND";
        out.materials.push_back(material);
    }
    for (const tinygltf::Image& image : m.images) {
        ModelImage decoded;
        // Only 8-bit images with 3 or 4 channels are converted. Others still add an empty entry,
        // so that image indices keep matching the file's.
        if (image.bits == 8 && (image.component == 3 || image.component == 4) &&
            image.image.size() == static_cast<size_t>(image.width * image.height * image.component)) {
            decoded.width = image.width;
            decoded.height = image.height;
            decoded.rgba.reserve(static_cast<size_t>(image.width * image.height * 4));
            // Every pixel becomes four bytes: (10, 20, 30) is stored as (10, 20, 30, 255).
            for (size_t i = 0; i < image.image.size(); i += static_cast<size_t>(image.component)) {
                decoded.rgba.insert(decoded.rgba.end(), image.image.begin() + static_cast<long>(i),
                                    image.image.begin() + static_cast<long>(i) + 3);
                decoded.rgba.push_back(image.component == 4 ? image.image[i + 3] : 255);
            }
        }
        out.images.push_back(std::move(decoded));
    }
    // Materials that point to a missing or empty image lose the link here, so an index of 0 or
    // more leads to pixels.
    for (ModelMaterial& material : out.materials)
        if (material.image >= static_cast<int>(out.images.size()) ||
            (material.image >= 0 && out.images[static_cast<size_t>(material.image)].rgba.empty()))
            material.image = -1;

    // With no default scene the first one is used; if the scene does not exist, every node is
    // taken as a root.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    std::vector<int> roots;
    if (sceneIndex < static_cast<int>(m.scenes.size()))
        roots = m.scenes[static_cast<size_t>(sceneIndex)].nodes;
    else
        for (size_t i = 0; i < m.nodes.size(); ++i) roots.push_back(static_cast<int>(i));

    // The box starts inside out, so that the first vertex sets both corners.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // Depth first, parents before children; a node reached twice (a cycle) is an error.
    std::vector<char> seen(m.nodes.size(), 0);
    struct Pending {
        int node, parent;
    };
    std::vector<Pending> stack;
    // Pushed in reverse, because the stack hands back the last entry first; roots and children are
    // thus visited in the file's order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        // Since a second visit fails, each node yields at most one part and the loop ends even if
        // the links form a ring.
        if (p.node < 0 || p.node >= static_cast<int>(m.nodes.size()) || seen[static_cast<size_t>(p.node)]) {
            if (error) *error = "a node hierarchy that is not a tree";
            return false;
        }
        seen[static_cast<size_t>(p.node)] = 1;
        const tinygltf::Node& node = m.nodes[static_cast<size_t>(p.node)];
        ModelPart part;
        part.name = node.name;
        part.parent = p.parent;
        part.local = NodeMatrix(node);
        // The parent index counts parts in out, not nodes in the file. The parent's part is
        // already there, as children are pushed only after it was appended.
        part.rest = p.parent >= 0 ? out.parts[static_cast<size_t>(p.parent)].rest * part.local : part.local;
        if (node.mesh >= 0 && node.mesh < static_cast<int>(m.meshes.size())) {
            for (const tinygltf::Primitive& prim : m.meshes[static_cast<size_t>(node.mesh)].primitives) {
                // Points, lines, strips and fans are skipped; a mode of -1, meaning unset, is read
                // as triangles.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
                ModelPrimitive primitive;
                if (!ReadPrimitive(m, prim, primitive, error)) return false;
                if (primitive.material >= static_cast<int>(out.materials.size())) primitive.material = -1;
                // The bounds cover the whole model at rest, so vertices are transformed for them,
                // while the stored mesh stays in its node's own space.
                for (const Vertex& v : primitive.mesh.vertices) {
                    const Vec3 w(part.rest * Vec4(v.position, 1.f));
                    lo = glm::min(lo, w);
                    hi = glm::max(hi, w);
                }
                part.primitives.push_back(std::move(primitive));
            }
        }
        // Read before the part is appended, when the list's size is the index the part is about to
        // get.
        const int self = static_cast<int>(out.parts.size());
        out.parts.push_back(std::move(part));
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.push_back({*it, self});
    }
    // Still inside out if no vertex was read; the bounds then keep their defaults. One axis is
    // enough to test, since all three are updated together.
    if (lo.x <= hi.x) {
        out.boundsMin = lo;
        out.boundsMax = hi;
    }
    return true;
}

// Ends both ways of loading: a parse failure reports the parser's message, or a general one if it
// gave none.
bool Finish(bool loaded, const tinygltf::Model& model, const std::string& err, ModelData& out,
            std::string* error) {
    if (!loaded) {
        if (error) *error = err.empty() ? "not a binary glTF file" : err;
        return false;
    }
    return Convert(model, out, error);
}

}  // namespace

bool LoadGlb(const std::string& path, ModelData& out, std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    const bool loaded = loader.LoadBinaryFromFile(&model, &err, &warn, path);
    return Finish(loaded, model, err, out, error);
}

bool LoadGlbFromMemory(const uint8_t* bytes, size_t size, ModelData& out, std::string* error) {
    // The parser takes the length as an unsigned int, so a larger size would be cut short by the
    // cast below.
    if (size > std::numeric_limits<unsigned int>::max()) {
        if (error) *error = "file too large";
        return false;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    const bool loaded =
        loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, static_cast<unsigned int>(size));
    return Finish(loaded, model, err, out, error);
}

}  // namespace qv::render
