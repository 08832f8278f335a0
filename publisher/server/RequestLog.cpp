/*
 * Turns request entries into single JSON lines and hands them to a sink, which is a stream, a file
 * or a caller's function. Write() formats an entry and then calls the sink under a mutex, so lines
 * from several threads do not mix.
 */
#include "publisher/server/RequestLog.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace Velmet::server {
namespace {

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two parts belong together.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return text;
}

// Counts bytes and may cut a UTF-8 character in half; the dump in Format() copes with that.
std::string Clip(const std::string& text, size_t max) {
    return text.size() <= max ? text : text.substr(0, max);
}

}  // namespace

RequestLog::RequestLog(std::ostream* out) {
    if (!out) return;
    _sink = [out](const std::string& line) {
        *out << line << '\n';
        out->flush();
    };
}

std::unique_ptr<RequestLog> RequestLog::ToFile(const std::string& path) {
    // Creates the file with mode 0600 before the stream opens it, as ofstream cannot set a mode.
    // An existing file keeps its permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open the request log " + path);
    ::close(fd);
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) throw std::runtime_error("cannot open the request log " + path);
    auto log = std::make_unique<RequestLog>(file.get());
    // The sink holds a bare pointer to the stream, so the log has to own it.
    log->_owned = std::move(file);
    return log;
}

std::string RequestLog::Format(const Entry& e) {
    nlohmann::ordered_json j;
    j["time"] = UtcNow();
    j["ip"] = Clip(e.ip, 64);
    j["method"] = Clip(e.method, 16);
    j["path"] = Clip(e.path, 256);
    j["status"] = e.status;
    if (e.errno_ >= 0) j["errno"] = e.errno_;
    if (e.ms >= 0) j["ms"] = std::round(e.ms * 100) / 100;
    j["bytes"] = e.bytes;
    if (!e.package_id.empty()) j["package_id"] = Clip(e.package_id, 64);
    if (!e.user_id.empty()) j["user_id"] = Clip(e.user_id, 64);
    // Invalid UTF-8 is replaced instead of making dump() throw, and line breaks inside values are
    // escaped, which keeps an entry on one line.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void RequestLog::Write(const Entry& entry) {
    if (!_sink) return;
    const std::string line = Format(entry);
    std::lock_guard lock(_mutex);
    _sink(line);
}

int RequestLog::ErrnoOf(const std::string& body) {
    static constexpr std::string_view kStart = "{\"errno\":";
    if (body.compare(0, kStart.size(), kStart) != 0) return -1;
    int n = 0;
    size_t i = kStart.size();
    if (i >= body.size() || body[i] < '0' || body[i] > '9') return -1;
    // Stops after nine significant digits, at most 999999999, so n cannot overflow an int.
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9' && n < 100000000; ++i)
        n = n * 10 + (body[i] - '0');
    return n;
}

}  // namespace Velmet::server
