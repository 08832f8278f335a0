#pragma once
#include "engine/core/MathUtil.h"

namespace qv {
class Component;
class Engine;
class GameObject;
}  // namespace qv

namespace qv::render {

class TextureCache;
struct RenderFrame;

// Gathers what the 3D pass draws from the loaded scenes: every mesh renderer on an active object, the
// main camera's view and projection (the same ones its world <-> screen conversion uses), the main
// light, and the flat upward-facing planes and slabs that shadows fall on. An animator's pose moves the
// meshes below it: its bob and lean (or fall) turn the whole model about the animator's origin, and its
// swing turns the parts named "Arm...", "Hand..." or "Tool..." about their own origin, together with
// everything below them (a tool in a hand swings with the arm).
class SceneCollector {
  public:
    explicit SceneCollector(TextureCache& textures) : _textures(textures) {}
    void Collect(Engine& engine, RenderFrame& frame);

  private:
    struct PoseState {
        const Component* animator = nullptr;
        Mat4 body{1.f};         // world transform of the posed body relative to the unposed one
        Mat4 swing{1.f};        // rotation applied to swinging parts, in their own space
        Mat4 swingAbout{1.f};   // the outermost swinging part's turn, in world space
        bool swinging = false;  // below (or at) a swinging part
    };
    void Visit(const GameObject& object, RenderFrame& frame, PoseState pose);
    void AddReceiver(const Mat4& model, bool isPlane, RenderFrame& frame);

    TextureCache& _textures;
};

}  // namespace qv::render
