/*
 * Reads, replaces and sets aside whole files through POSIX and std::filesystem calls, reporting
 * failure by return value and, where the caller passes one, an error string. Writing resolves
 * symbolic links first, so the temporary file, the rename and the folder sync all concern the file
 * at the end of the chain. A completed write or rename aside ends by telling PersistentStorage
 * that something changed.
 */
#include "engine/core/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/PersistentStorage.h"

namespace qv::file {
namespace fs = std::filesystem;
namespace {

// Takes the cause from errno, so callers run it before the close or unlink that cleans up, which
// could overwrite it.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// For refusals that no failed system call caused, where errno would add a misleading reason.
bool refuse(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

const char* KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The file a chain of symbolic links ends at (the path itself when it is no link).
fs::path ResolveLinks(const std::string& path) {
    fs::path p = path;
    // The bound ends a cycle of links; the path reached by then is returned although it is still a
    // link.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

bool WriteFully(int fd, const std::string& contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // One write may take only part: of 10000 bytes with n = 4096, the next round starts at
        // byte 4096 with 5904 left.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename in the folder durable. Some file systems cannot sync a folder; the rename stands anyway.
void SyncFolderOf(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string TemporaryPathFor(const std::string& path) {
    return ResolveLinks(path).string() + ".tmp";
}

bool WriteAtomic(const std::string& path, const std::string& contents, std::string* error) {
    const fs::path target = ResolveLinks(path);
    // Checked before anything is created, because a rename would put a regular file in place of a
    // pipe or device. A missing target yields null and passes.
    if (const char* kind = SpecialKind(target.string()))
        return refuse(error, target.string() + " is " + kind + ", not a file");
    const std::string tmp = target.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + tmp);
    const auto abandon = [&](const std::string& what) {
        fail(error, what);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!WriteFully(fd, contents)) return abandon("cannot write " + tmp);
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on incomplete contents.
    if (::fsync(fd) != 0) return abandon("cannot flush " + tmp);
    ::close(fd);
    // Both names are in one folder, so the rename replaces the target in one step and readers see
    // the old file or the new one.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        fail(error, "cannot replace " + target.string());
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolderOf(target);
    PersistentStorage::Changed();
    return true;
}

std::optional<std::string> ReadAll(const std::string& path, std::string* error) {
    // Non-blocking, so that opening a pipe cannot wait for a writer; it is refused right after.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(error, "cannot open " + path);
        return std::nullopt;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    // Judged on the open descriptor, not the path, so the file checked is the very one that is
    // read.
    if (!known || !S_ISREG(st.st_mode)) {
        const char* kind = known ? KindOfMode(st.st_mode) : "of an unknown kind";
        ::close(fd);
        refuse(error, path + " is " + kind + ", not a file");
        return std::nullopt;
    }
    std::string out;
    // The size is only a hint for the allocation; the loop reads until read returns 0, even if the
    // file has grown.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(error, "cannot read " + path);
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

const char* SpecialKind(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a folder counts as a directory. A path that cannot be
    // examined gives null, as a regular file does.
    if (::stat(path.c_str(), &st) != 0) return nullptr;
    return KindOfMode(st.st_mode);
}

bool RemoveStaleTemporary(const std::string& path) {
    const std::string tmp = TemporaryPathFor(path);
    struct stat st {};
    // lstat does not follow links, so a link or folder that bears the temporary name is left
    // alone.
    if (::lstat(tmp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlink(tmp.c_str()) == 0;
}

std::string KeepAside(const std::string& path) {
    // Through a symbolic link the file it names goes aside; the link stays for the next write.
    const std::string file = ResolveLinks(path).string();
    for (int n = 1;; ++n) {
        const std::string candidate = file + ".corrupt-" + std::to_string(n);
        // A rename silently overwrites an existing file, so taken names are skipped: with 1 and 2
        // present, the file becomes number 3.
        if (Exists(candidate)) continue;
        std::error_code ec;
        fs::rename(file, candidate, ec);
        if (ec) return std::string();
        PersistentStorage::Changed();
        return candidate;
    }
}

std::string KeepCopyAside(const std::string& path, const std::string& contents) {
    for (int n = 1;; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (Exists(candidate)) {
            // A candidate that cannot be read gives nullopt, which equals no contents, so the
            // search moves to the next number.
            if (ReadAll(candidate) == contents) return candidate;
            continue;
        }
        return WriteAtomic(candidate, contents) ? candidate : std::string();
    }
}

bool EnsureDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // This answer alone decides: a folder that already existed counts as success, whatever
    // create_directories reported.
    return fs::is_directory(path, ec);
}

}  // namespace qv::file
