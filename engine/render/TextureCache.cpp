/*
 * Loads an image on the first request for its path and answers later requests from the map.
 * Entries are keyed by the path as passed in, so changing the content root does not reload them.
 */
#include "engine/render/TextureCache.h"

#include <stb_image.h>

#include "engine/core/Log.h"

namespace qv::render {

const GlTexture* TextureCache::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = _textures.find(path);
    if (it == _textures.end()) {
        const std::string file = (path.front() == '/' || _root.empty()) ? path : _root + "/" + path;
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        GlTexture texture;
        if (pixels) {
            texture.Upload(w, h, pixels);
            stbi_image_free(pixels);
        } else {
            Log::Error("Cannot load texture \"" + file + "\": " + stbi_failure_reason());
        }
        // Failures are stored too, as a texture without an upload, which keeps later calls from
        // reading and logging again.
        it = _textures.emplace(path, std::move(texture)).first;
    }
    return it->second.Valid() ? &it->second : nullptr;
}

}  // namespace qv::render
