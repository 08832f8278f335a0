#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::app {

// The data folder cannot hold the game's files; the message says which folder or file and why.
class DataFolderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The folder the game keeps its save, preferences and log in, checked at start so that a bad folder is
// reported before anything is played rather than at the first save: it is created when missing and must
// take new files, each of the game's files in it must be a file if it exists, and only one game runs on
// it at a time (a second one racing on the same save is refused). Holds the folder's lock while it lives.
class DataFolder {
  public:
    // Throws DataFolderError.
    DataFolder(const std::string& path, const std::vector<std::string>& fileNames);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& Path() const { return _path; }
    static constexpr const char* kLockName = "quorvia.lock";

  private:
    void CheckWritable() const;
    void Lock();

    std::string _path;
    int _lock = -1;
};

}  // namespace qv::app
