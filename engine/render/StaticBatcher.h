#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GlMesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"

namespace qv::render {

// Merges what stands still. A mesh that is opaque, untextured and has kept its place, colour and shadow
// for `settleFrames` frames joins the batch of its cell of a grid over the ground (solids and flat
// planes apart), which holds every member's triangles with their places and colours baked in, and the
// triangles of their shadows already flattened onto their receivers (only the faces turned to the
// light: each shadow pixel is covered once, with nothing to cull). A member that moves, changes or
// goes leaves its batch, and the batch is rebuilt. So a town of a few hundred still meshes costs a
// few dozen draw calls, and nothing is rebuilt or allocated while nothing changes.
class StaticBatcher {
  public:
    struct Settings {
        int settleFrames = 20;
        float cellSize = 12.f;
        float shadowLift = 0.01f;
    };
    struct Batch {
        bool flat = false;
        MeshData lit;                         // world space, colours baked
        MeshData shadow;                      // world space, flattened
        Vec3 min{0.f}, max{0.f};              // of the lit triangles
        Vec3 shadowMin{0.f}, shadowMax{0.f};  // of the shadow's
        uint64_t version = 0;                 // changes with every rebuild
        int members = 0;
        // The GPU copies, uploaded by the renderer when `version` moves on.
        mutable GlMesh gpuLit, gpuShadow;
        mutable uint64_t uploaded = 0;
    };
    // The triangles of an item (its shape's or its piece's).
    using MeshOf = std::function<const MeshData&(const DrawItem&)>;

    StaticBatcher() = default;
    explicit StaticBatcher(Settings settings) : _settings(settings) {}

    // Takes this frame's items. `receiverHeights[i]` is where item i's shadow falls (NaN: nowhere).
    void Update(const RenderFrame& frame, const std::vector<float>& receiverHeights, const MeshOf& meshOf);
    // Whether item i of the last Update is drawn by a batch.
    bool Batched(size_t item) const { return item < _batched.size() && _batched[item]; }
    const std::vector<std::unique_ptr<Batch>>& Batches() const { return _batches; }
    int Rebuilds() const { return _rebuilds; }
    void Clear();

    // A stable identity of a drawn mesh across frames.
    static uint64_t KeyOf(const DrawItem& item);

  private:
    struct Track {
        DrawItem item;
        float receiver = 0;
        int stableFrames = 0;
        int batch = -1;  // index into _batches, or -1
        uint32_t order = 0;
        uint64_t seen = 0;
    };
    static bool Eligible(const DrawItem& item);
    static bool Same(const Track& t, const DrawItem& item, float receiver);
    int BatchFor(const DrawItem& item);
    void Leave(Track& t);
    void Rebuild(int batch, const MeshOf& meshOf, const Vec3& light);

    Settings _settings;
    std::unordered_map<uint64_t, Track> _tracks;
    std::unordered_map<int64_t, int> _cells;  // cell key -> batch index
    std::vector<std::unique_ptr<Batch>> _batches;
    std::vector<char> _dirty;
    std::vector<char> _batched;
    std::vector<const Track*> _members;  // scratch for a rebuild
    uint64_t _frame = 0;
    Vec3 _light{0.f};
    int _rebuilds = 0;
};

}  // namespace qv::render
