#pragma once
#include <optional>
#include <string>

namespace qv::file {

// Writes through a temporary file in the same folder that is flushed and renamed over the target,
// so a crash mid-write never leaves a half-written file. Returns false (target untouched) on failure.
bool WriteAtomic(const std::string& path, const std::string& contents, std::string* error = nullptr);
std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr);
bool Exists(const std::string& path);
// Renames an unreadable file to "<path>.corrupt-N" (first free N) and returns the new name.
std::string KeepAside(const std::string& path);
bool EnsureDirectory(const std::string& path);

}  // namespace qv::file
