#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

namespace qv {

// Where content files live and how the running engine gets its scenes from them.
class Content {
  public:
    // The content root: set here, else $QV_CONTENT_DIR, else ./content.
    static void SetRoot(std::string root);
    static std::string Root();
    // A path inside the content root.
    static std::string PathOf(std::string_view relative);

    // Installs the content scene preparer into the running engine's SceneManager and reads
    // <root>/build.json into its build list. Throws ContentError on a bad build list.
    static void Setup();
    // Only the preparer (for engines whose build list comes from code).
    static void InstallPreparer();
    // Parses a build list file (relative to the root).
    static std::vector<SceneEntry> ReadBuildList(std::string_view file = "build.json");
};

}  // namespace qv
