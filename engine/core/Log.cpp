#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/core/Object.h"

namespace qv {
namespace {

constexpr size_t kFileBytes = 1 << 20;
constexpr size_t kOlderFiles = 3;

// Entries written again and again, word for word: the first few reach the console and the file, then
// only a count, written when another entry comes (or the log is flushed).
constexpr int kShownRepeats = 3;

struct Repeats {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;
    int count = 0;  // times written in a row, shown or not
};

struct LogState {
    std::mutex mutex;
    Repeats repeats;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::vector<LogCapture*> captures;
    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger = std::make_shared<spdlog::logger>("quorvia", console);
        logger->set_level(spdlog::level::info);
        // Entries are rare (never per frame): each reaches the file at once, so a kill loses none.
        logger->flush_on(spdlog::level::info);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators.
    return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view m, const Object* c) {
    Write(LogLevel::Info, m, c);
}
void Log::Warning(std::string_view m, const Object* c) {
    Write(LogLevel::Warning, m, c);
}
void Log::Error(std::string_view m, const Object* c) {
    Write(LogLevel::Error, m, c);
}

namespace {

void WriteToSinks(LogState& s, LogLevel level, std::string_view message, const std::string& ctx) {
    if (ctx.empty()) {
        s.logger->log(toSpd(level), "{}", message);
    } else {
        s.logger->log(toSpd(level), "{} [{}]", message, ctx);
    }
}

// Writes how often the last entry came beyond those shown, and forgets it.
void EndRepeats(LogState& s) {
    Repeats& r = s.repeats;
    if (r.count > kShownRepeats)
        WriteToSinks(
            s, r.level,
            "The entry before came " + std::to_string(r.count - kShownRepeats) + " more times: " + r.message,
            r.context);
    r.count = 0;
    r.message.clear();
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = state();
    std::string ctx = context ? context->DescribeForLog() : std::string();
    {
        std::lock_guard lock(s.mutex);
        Repeats& r = s.repeats;
        if (r.count > 0 && r.level == level && r.message == message && r.context == ctx) {
            ++r.count;
        } else {
            EndRepeats(s);
            r = Repeats{level, std::string(message), ctx, 1};
        }
        if (r.count <= kShownRepeats) WriteToSinks(s, level, message, ctx);
    }
    // Tests see every entry asked for, also those the console and the file only count.
    for (LogCapture* capture : s.captures) {
        capture->_entries.push_back({level, std::string(message), ctx});
    }
}

void Log::SetLevel(LogLevel minimum) {
    state().logger->set_level(toSpd(minimum));
}

// Can only narrow what the logger lets through: with SetLevel at Warning, Info stays off the
// console even if this is set to Info.
void Log::SetConsoleLevel(LogLevel minimum) {
    state().console->set_level(toSpd(minimum));
}

bool Log::SetFile(const std::string& path, std::string* error) {
    LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        EndRepeats(s);  // the file it belongs to still gets the count
    }
    auto& sinks = s.logger->sinks();
    if (s.file) std::erase(sinks, s.file);
    s.file.reset();
    if (path.empty()) return true;
    try {
        s.file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, kOlderFiles);
    } catch (const spdlog::spdlog_ex& e) {
        if (error) *error = e.what();
        return false;
    }
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%P] [%l] %v");
    sinks.push_back(s.file);
    return true;
}

void Log::Flush() {
    LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        EndRepeats(s);
    }
    s.logger->flush();
}

// The list holds this raw address, so the destructor has to take it out again.
LogCapture::LogCapture() {
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(state().captures, this);
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

// Matches the exact level, not that level and above; an empty text matches any entry of the level.
bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

}  // namespace qv
