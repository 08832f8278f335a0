#pragma once
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"

namespace qv {
class Component;
class Engine;
class GameObject;
}  // namespace qv

namespace qv::render {

class TextureCache;
class ModelCache;
struct LoadedModel;
struct RenderFrame;

// Gathers what the 3D pass draws from the loaded scenes: every mesh renderer on an active object, the
// main camera's view and projection (the same ones its world <-> screen conversion uses), the main
// light, and the flat upward-facing planes and slabs that shadows fall on. Every model renderer adds
// the pieces of its model's parts. An animator's pose moves the meshes below it: its bob and lean (or
// fall) turn the whole model about the animator's origin; legs stride and arms swing (see PartRole),
// objects and model nodes alike, each about its own origin together with everything below it (a tool
// in a hand swings with the arm).
class SceneCollector {
  public:
    explicit SceneCollector(TextureCache& textures);
    ~SceneCollector();
    void Collect(Engine& engine, RenderFrame& frame);
    // The models drawn so far, read from the texture cache's content folder.
    ModelCache& Models();

  private:
    struct PoseState {
        const Component* animator = nullptr;
        Mat4 body{1.f};         // world transform of the posed body relative to the unposed one
        Mat4 partAbout{1.f};    // the outermost moving part's turn, in world space
        bool inPart = false;    // below (or at) a moving part
        bool swinging = false;  // below (or at) a swinging part
    };
    void Visit(const GameObject& object, RenderFrame& frame, PoseState pose);
    void AddModel(const LoadedModel& model, const Mat4& world, const Vec4& tint, bool shadows,
                  const PoseState& pose, uint64_t key, RenderFrame& frame);
    void AddReceiver(const Mat4& model, bool isPlane, RenderFrame& frame);

    TextureCache& _textures;
    std::unique_ptr<ModelCache> _models;
    std::vector<Mat4> _partWorld;  // scratch: a model's parts in world space
};

}  // namespace qv::render
