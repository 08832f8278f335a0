#pragma once
#include <optional>
#include <string>

namespace qv::file {

// Writes through a temporary file next to the target that is flushed and renamed over it, then syncs the
// folder, so a crash never leaves a half-written file and a finished write survives a power loss. A target
// that is a symbolic link is written through (the file it names is replaced, the link stays). Returns
// false (target untouched) on failure, and refuses a target that is a folder, a pipe or a device.
bool WriteAtomic(const std::string& path, const std::string& contents, std::string* error = nullptr);
// Refuses anything but a regular file, without blocking on a pipe.
std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr);
bool Exists(const std::string& path);
// What path names when it is neither missing nor a regular file (after symbolic links): "a directory",
// "a named pipe", "a character device"...; null otherwise.
const char* SpecialKind(const std::string& path);
// The temporary file WriteAtomic uses for path.
std::string TemporaryPathFor(const std::string& path);
// Removes a temporary file left by a write that was interrupted before its rename; true if there was one.
bool RemoveStaleTemporary(const std::string& path);
// Renames an unreadable file to "<path>.corrupt-N" (first free N) and returns the new name; through a
// symbolic link, the file it names.
std::string KeepAside(const std::string& path);
// Writes contents to "<path>.corrupt-N" (first free N) and returns that name; when such a file already
// holds exactly these contents, returns its name instead of keeping a second copy. Empty on failure.
std::string KeepCopyAside(const std::string& path, const std::string& contents);
bool EnsureDirectory(const std::string& path);

}  // namespace qv::file
