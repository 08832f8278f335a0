/*
 * Creates a temporary content folder, points the engine at it and lets a test write files there;
 * the destructor unloads the assets and deletes the folder.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"

namespace qv::test {

// A content root in a fresh temporary folder for the life of a test.
class TempContentDir {
  public:
    TempContentDir() {
        static int counter = 0;
        // The process id keeps parallel test processes apart, and the counter keeps instances
        // within one process apart.
        _root = std::filesystem::temp_directory_path() /
                ("qv_physics_content_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(_root);
        Content::SetRoot(_root.string());
    }
    ~TempContentDir() {
        Assets::UnloadAll();
        Content::SetRoot("");
        std::error_code ec;
        // With the error code overload, a failed delete is not thrown out of the destructor.
        std::filesystem::remove_all(_root, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

  private:
    std::filesystem::path _root;
};

}  // namespace qv::test
