#pragma once
#include <string>
#include <unordered_map>

#include "engine/render/GlTexture.h"

namespace qv::render {

// Textures loaded from image files (PNG, JPEG, ...) once per path. A file that cannot be read is
// reported once and then drawn untextured.
class TextureCache {
  public:
    // Null when the path is empty or the file cannot be decoded. Relative paths resolve against the
    // content folder.
    const GlTexture* Get(const std::string& path);
    void SetContentRoot(std::string root) { _root = std::move(root); }
    const std::string& ContentRoot() const { return _root; }
    void Clear() { _textures.clear(); }

  private:
    std::string _root;
    std::unordered_map<std::string, GlTexture> _textures;
};

}  // namespace qv::render
