/*
 * Tracks eligible items by key from one Update to the next and bakes those that hold still into
 * per-cell batches. Update first sorts each item into new, changed or settled, then takes unseen
 * tracks out of their batches, and only then rebuilds, so a batch touched several times is rebuilt
 * once. Joining and leaving just mark _dirty, which runs parallel to _batches; Rebuild gathers the
 * members from _tracks again. Batches are dropped only by Clear, so the indices kept in tracks and
 * _cells stay valid.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/ModelCache.h"
#include "engine/render/SceneRenderer.h"

namespace qv::render {
namespace {

// The determinant is negative when an odd number of axes is flipped: scale (-1, 1, 1) gives -1,
// but (-1, -1, 1) gives 1, a plain half turn.
bool Mirrors(const Mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0.f;
}

}  // namespace

uint64_t StaticBatcher::KeyOf(const DrawItem& item) {
    return item.key;
}

bool StaticBatcher::Eligible(const DrawItem& item) {
    // Key 0 gives nothing to follow across frames. A batch bakes colour but holds no texture, so
    // textured items stay out.
    if (item.key == 0 || item.color.a < 0.999f || item.texture) return false;
    return !item.piece || !item.piece->image;
}

bool StaticBatcher::Same(const Track& t, const DrawItem& item, float receiver) {
    // NaN never equals itself, so two NaN receivers are matched explicitly; otherwise an item
    // without a shadow would look changed every frame and never settle.
    const bool sameReceiver = (std::isnan(t.receiver) && std::isnan(receiver)) || t.receiver == receiver;
    return t.item.model == item.model && t.item.color == item.color && t.item.shape == item.shape &&
           t.item.piece == item.piece && t.item.castsShadow == item.castsShadow && sameReceiver;
}

int StaticBatcher::BatchFor(const DrawItem& item) {
    const bool flat = !item.piece && item.shape == MeshShape::Plane;
    const Vec3 at(item.model[3]);
    // floor rather than a bare cast: with cellSize 12, x = 25 gives cell 2 and x = -1 gives -1,
    // where a cast would give 0 and double the cell at the origin.
    const auto cx = static_cast<int64_t>(std::floor(at.x / _settings.cellSize));
    const auto cz = static_cast<int64_t>(std::floor(at.z / _settings.cellSize));
    // Bit 0 holds flat, bits 1 to 24 cz and bits 32 to 55 cx. The masks cut off the sign bits of
    // negative cells, which would otherwise spill into the other parts.
    const int64_t key = ((cx & 0xFFFFFF) << 32) ^ ((cz & 0xFFFFFF) << 1) ^ (flat ? 1 : 0);
    if (const auto it = _cells.find(key); it != _cells.end()) return it->second;
    _batches.push_back(std::make_unique<Batch>());
    _batches.back()->flat = flat;
    _dirty.push_back(1);
    const int index = static_cast<int>(_batches.size() - 1);
    _cells.emplace(key, index);
    return index;
}

void StaticBatcher::Leave(Track& t) {
    if (t.batch < 0) return;
    --_batches[static_cast<size_t>(t.batch)]->members;
    _dirty[static_cast<size_t>(t.batch)] = 1;
    t.batch = -1;
}

void StaticBatcher::Update(const RenderFrame& frame, const std::vector<float>& receiverHeights,
                           const MeshOf& meshOf) {
    ++_frame;
    // No light or no shadow strength becomes a zero vector, for which Rebuild bakes no shadows, so
    // switching shadows on or off also counts as a light change.
    const Vec3 light = frame.hasLight && frame.shadowStrength > 0 ? frame.lightDirection : Vec3(0.f);
    if (light != _light) {
        // Every baked shadow points the old way.
        _light = light;
        std::fill(_dirty.begin(), _dirty.end(), 1);
    }
    _batched.assign(frame.items.size(), 0);
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!Eligible(item)) continue;
        const float receiver =
            i < receiverHeights.size() ? receiverHeights[i] : std::numeric_limits<float>::quiet_NaN();
        auto [it, added] = _tracks.try_emplace(item.key);
        Track& t = it->second;
        if (added || t.seen == _frame || !Same(t, item, receiver)) {
            // New, changed, or a second item with the same key this frame (drawn on its own).
            if (t.seen == _frame && !added) continue;
            Leave(t);
            t.item = item;
            t.receiver = receiver;
            t.stableFrames = 0;
        } else if (t.stableFrames < _settings.settleFrames) {
            // With settleFrames 20, an item first seen in update 1 reaches 20 in update 21 and
            // joins a batch in that same update.
            ++t.stableFrames;
        }
        t.seen = _frame;
        t.order = static_cast<uint32_t>(i);
        if (t.batch < 0 && t.stableFrames >= _settings.settleFrames) {
            t.batch = BatchFor(item);
            ++_batches[static_cast<size_t>(t.batch)]->members;
            _dirty[static_cast<size_t>(t.batch)] = 1;
        }
        _batched[i] = t.batch >= 0;
    }
    // What was not drawn this frame leaves its batch (destroyed, hidden, or no longer eligible). Its
    // entry stays for when it shows again (pooled objects come back), unless entries pile up.
    const bool sweep = _tracks.size() > 4 * frame.items.size() + 256;
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        Track& t = it->second;
        if (t.seen != _frame) {
            // Must come before the erase, or the batch would keep counting a member that is gone.
            // With 100 items, the sweep starts above 656 entries.
            Leave(t);
            t.stableFrames = 0;
            if (sweep) {
                it = _tracks.erase(it);
                continue;
            }
        }
        ++it;
    }
    for (size_t b = 0; b < _batches.size(); ++b)
        if (_dirty[b]) Rebuild(static_cast<int>(b), meshOf, light);
}

void StaticBatcher::Rebuild(int index, const MeshOf& meshOf, const Vec3& light) {
    Batch& batch = *_batches[static_cast<size_t>(index)];
    _dirty[static_cast<size_t>(index)] = 0;
    ++_rebuilds;
    ++batch.version;
    batch.lit.vertices.clear();
    batch.lit.indices.clear();
    batch.shadow.vertices.clear();
    batch.shadow.indices.clear();
    batch.min = batch.shadowMin = Vec3(std::numeric_limits<float>::max());
    batch.max = batch.shadowMax = Vec3(-std::numeric_limits<float>::max());
    _members.clear();
    for (const auto& [key, t] : _tracks)
        if (t.batch == index) _members.push_back(&t);
    // In the frame's order, so that flat planes lying on each other keep their drawing order.
    std::sort(_members.begin(), _members.end(),
              [](const Track* a, const Track* b) { return a->order < b->order; });
    const Vec3 toLight = glm::length(light) > 0 ? -glm::normalize(light) : Vec3(0.f);
    for (const Track* t : _members) {
        const DrawItem& item = t->item;
        const MeshData& mesh = meshOf(item);
        const Mat4& model = item.model;
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), normal (1, 1, 0) becomes (0.5, 1, 0) before normalising.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool mirrored = Mirrors(model);
        // Mesh indices count from 0, so they are shifted by the vertices already present: index 3
        // after 24 vertices becomes 27.
        const auto base = static_cast<uint32_t>(batch.lit.vertices.size());
        for (const Vertex& v : mesh.vertices) {
            Vertex w = v;
            w.position = Vec3(model * Vec4(v.position, 1.f));
            const Vec3 n = normals * v.normal;
            const float length = glm::length(n);
            w.normal = length > 0 ? n / length : Vec3(0.f, 1.f, 0.f);
            w.color = v.color * item.color;
            batch.lit.vertices.push_back(w);
            batch.min = glm::min(batch.min, w.position);
            batch.max = glm::max(batch.max, w.position);
        }
        for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
            // A mirroring place turns the winding around: put it back, so that one culling state fits all.
            const uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
            batch.lit.indices.insert(batch.lit.indices.end(),
                                     {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
        }
        if (!item.castsShadow || std::isnan(t->receiver) || toLight == Vec3(0.f)) continue;
        const Mat4 flatten = SceneRenderer::ShadowMatrix(light, t->receiver + _settings.shadowLift);
        for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
            // These corners use the mesh's own order, not the swapped one, so a mirrored item
            // needs the sign turned in the test below. The references stay valid because only the
            // shadow's vertices grow here.
            const Vertex& a = batch.lit.vertices[base + mesh.indices[k]];
            const Vertex& b = batch.lit.vertices[base + mesh.indices[k + 1]];
            const Vertex& c = batch.lit.vertices[base + mesh.indices[k + 2]];
            const Vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(faceNormal, toLight) * (mirrored ? -1.f : 1.f) <= 0.f) continue;
            const auto s = static_cast<uint32_t>(batch.shadow.vertices.size());
            for (const Vertex* p : {&a, &b, &c}) {
                Vertex f = *p;
                f.position = Vec3(flatten * Vec4(p->position, 1.f));
                batch.shadowMin = glm::min(batch.shadowMin, f.position);
                batch.shadowMax = glm::max(batch.shadowMax, f.position);
                batch.shadow.vertices.push_back(f);
            }
            batch.shadow.indices.insert(batch.shadow.indices.end(), {s, s + 1, s + 2});
        }
    }
    // A batch without members keeps its slot, so a zero box replaces the inverted starting bounds.
    if (batch.lit.vertices.empty()) batch.min = batch.max = Vec3(0.f);
    if (batch.shadow.vertices.empty()) batch.shadowMin = batch.shadowMax = Vec3(0.f);
}

void StaticBatcher::Clear() {
    // Tracks and cells hold indices into _batches, so all three are emptied together.
    _tracks.clear();
    _cells.clear();
    _batches.clear();
    _dirty.clear();
    _batched.clear();
    _light = Vec3(0.f);
}

}  // namespace qv::render
