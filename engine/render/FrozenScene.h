#pragma once
#include "engine/render/RenderFrame.h"

namespace qv::render {

// Remembers what the last kept 3D picture shows, so that while time stands still (behind the pause
// menu) the scene is drawn once and then shown again from that picture until anything drawn changes:
// the camera, a mesh, the light, the size of the view. No GL: the caller keeps the picture itself.
class FrozenScene {
  public:
    // True when the kept picture shows this frame. Otherwise, while frozen, this frame becomes the
    // one kept (the caller draws it into the picture); while not frozen, nothing is kept.
    bool Reuse(bool frozen, const RenderFrame& frame, int width, int height);
    void Forget() { _valid = false; }
    bool Keeps() const { return _valid; }

  private:
    RenderFrame _kept;  // copied into without allocating once its vectors have grown
    int _width = 0, _height = 0;
    bool _valid = false;
};

}  // namespace qv::render
