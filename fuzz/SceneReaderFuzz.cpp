// Feeds arbitrary bytes to the content scene reader as a scene file beside the game's own assets and
// prefabs: it must prepare the scene or refuse it with a ContentError, and never crash, hang or throw
// anything else.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AssetCache.h"
#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentScenePreparer.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "publisher/RegisterPublisherTypes.h"

namespace {
namespace fs = std::filesystem;

// A content root whose assets and prefabs are the game's (linked, never written) and whose scenes folder
// holds the input.
struct FuzzContent {
    FuzzContent() {
        // The game's types, as the game registers them, so that its own scenes are valid seeds.
        qv::RegisterGameplayTypes();
        qv::RegisterPublisherTypes();
        root = fs::temp_directory_path() / ("qv-fuzz-scene-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        for (const char* folder : {"assets", "prefabs"})
            fs::create_directory_symlink(fs::path(QV_SOURCE_CONTENT_DIR) / folder, root / folder);
        qv::Content::SetRoot(root.string());
    }
    ~FuzzContent() { fs::remove_all(root); }  // the links go, not what they point to

    fs::path root;
    qv::AssetCache cache;  // prefab files stay parsed between inputs
    qv::ContentScenePreparer preparer{cache};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzContent content;
    const qv::SceneEntry entry{"Fuzz", "scenes/Fuzz.scene.json", {}};
    std::ofstream(content.root / entry.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        content.preparer.Prepare(entry);
    } catch (const qv::ContentError&) {
    }
    return 0;
}
