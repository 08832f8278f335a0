/*
 * Sends each entry to a spdlog logger built on first use, and to the live captures. Info, Warning
 * and Error go through Write, while the setters adjust the one LogState. Console and optional file
 * are sinks of the same logger, so its level applies before a sink's own. Captures sit outside
 * spdlog and also receive entries that the levels drop.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Object.h"

namespace qv {
namespace {

constexpr size_t kFileBytes = 1 << 20;
constexpr size_t kOlderFiles = 3;

struct LogState {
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

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = state();
    std::string ctx = context ? context->DescribeForLog() : std::string();
    if (ctx.empty()) {
        // The message is passed as an argument, not as the format string, so braces in it print
        // literally.
        s.logger->log(toSpd(level), "{}", message);
    } else {
        s.logger->log(toSpd(level), "{} [{}]", message, ctx);
    }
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
    auto& sinks = s.logger->sinks();
    // The old sink leaves the logger before the new file opens, so its file is closed first and
    // the same path can be opened again. A failed open therefore leaves no file output at all, not
    // the old file.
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
    state().logger->flush();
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
