/*
 * Makes sure that a folder can hold the game's files and keeps other games off it. The constructor
 * creates the folder, tries a write, takes the lock and then looks at the named files, and a
 * failure at any of these steps throws DataFolderError. The lock belongs to an open descriptor
 * that is kept until destruction.
 */
#include "apps/quorvia/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/FileUtil.h"

namespace qv::app {
namespace fs = std::filesystem;

DataFolder::DataFolder(const std::string& path, const std::vector<std::string>& fileNames) : _path(path) {
    if (path.empty()) throw DataFolderError("the data folder path is empty");
    std::error_code ec;
    // With an error code this call does not throw. The directory test below decides, and the code
    // only supplies the reason for the message.
    fs::create_directories(path, ec);
    if (!fs::is_directory(path)) {
        const char* kind = file::SpecialKind(path);
        const std::string why = ec ? ec.message() : std::string("it is ") + (kind ? kind : "a file");
        throw DataFolderError("the data folder " + path + " cannot be used: " + why);
    }
    CheckWritable();
    Lock();
    for (const std::string& name : fileNames) {
        const std::string file = (fs::path(path) / name).string();
        if (const char* kind = file::SpecialKind(file))
            throw DataFolderError(file + " is " + kind +
                                  ", not a file: the game can neither read nor write it there; move it away");
    }
}

DataFolder::~DataFolder() {
    if (_lock >= 0) ::close(_lock);  // releases the lock; the file stays, so no other game races on it
}

void DataFolder::CheckWritable() const {
    const std::string probe = (fs::path(_path) / (".write-test-" + std::to_string(::getpid()))).string();
    // O_EXCL makes the open fail if the name exists, so the probe never touches an existing file.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw DataFolderError("the data folder " + _path + " is not writable: " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
}

void DataFolder::Lock() {
    const std::string file = (fs::path(_path) / kLockName).string();
    _lock = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lock < 0) throw DataFolderError("cannot create the lock file " + file + ": " + std::strerror(errno));
    // LOCK_NB returns at once with EWOULDBLOCK when another game holds the lock, instead of
    // waiting for it.
    if (::flock(_lock, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may change errno.
        const int why = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(_lock, holder, sizeof holder - 1, 0);
        ::close(_lock);
        _lock = -1;
        if (why != EWOULDBLOCK)
            throw DataFolderError("cannot lock the data folder " + _path + ": " + std::strerror(why));
        const std::string process =
            n > 0 ? " (process " + std::string(holder, static_cast<size_t>(n)) + ")" : "";
        throw DataFolderError("the data folder " + _path + " is in use by another running game" + process +
                              "; two games on one folder would overwrite each other's save");
    }
    const std::string pid = std::to_string(::getpid());
    // Emptied before writing: otherwise 678 written over 12345 would read as 67845.
    if (::ftruncate(_lock, 0) == 0 && ::pwrite(_lock, pid.data(), pid.size(), 0) < 0) {
        // The process number only makes the message of a refused second game clearer.
    }
}

}  // namespace qv::app
