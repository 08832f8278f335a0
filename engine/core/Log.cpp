#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Object.h"

namespace qv {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("quorvia", console);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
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
        s.logger->log(toSpd(level), "{}", message);
    } else {
        s.logger->log(toSpd(level), "{} [{}]", message, ctx);
    }
    for (LogCapture* capture : s.captures) {
        capture->_entries.push_back({level, std::string(message), ctx});
    }
}

void Log::SetConsoleLevel(LogLevel minimum) {
    state().logger->set_level(toSpd(minimum));
}

void Log::SetFile(const std::string& path) {
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    state().logger->sinks().push_back(file);
}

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

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

}  // namespace qv
