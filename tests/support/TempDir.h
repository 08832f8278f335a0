#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace qv::test {

// A fresh folder under the system's temporary folder for the life of a test, unique to this process and
// this object, so test processes running side by side (or other builds' tests) never share one.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "qv_test") {
        static std::atomic<int> counter = 0;
        _path = std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string String() const { return _path.string(); }
    // The full path of a file or folder inside.
    std::string operator/(const std::string& relative) const { return (_path / relative).string(); }
    // Writes a file (and the folders above it) inside.
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = _path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

  private:
    std::filesystem::path _path;
};

}  // namespace qv::test
