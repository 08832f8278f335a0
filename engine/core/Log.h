#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, empty when none
};

// The engine log: spdlog underneath, kept out of this header so that it stays cheap to include. An entry
// repeated word for word (same level and context) reaches the console and the file the first three
// times in a row, then as one line with the count when another entry comes, at Flush or when the file
// changes. LogSummary does the same for a run of like entries that differ in their details.
class Log {
  public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
    // The least important entries written, to the console and to the file.
    static void SetLevel(LogLevel minimum);
    static void SetConsoleLevel(LogLevel minimum);
    // Also writes the log to a file that rotates at 1 MiB, keeping three older ones ("name.1.ext"...),
    // replacing the file set before; an empty path stops writing to a file. False (error set) when the
    // file cannot be opened.
    static bool SetFile(const std::string& path, std::string* error = nullptr);
    static void Flush();
};

// Collects every entry written while it lives, also repeats that the console and the file only count;
// tests read it.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view text, LogLevel level = LogLevel::Error) const;
    void Clear() { _entries.clear(); }

  private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace qv
