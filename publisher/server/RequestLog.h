#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

namespace Velmet::server {

// One JSON object per line for every request served: when, from where, what (the path without its
// query, which carries signatures, identity numbers, names and gift codes), the outcome and how long it
// took. Nothing secret is ever part of an entry.
class RequestLog {
  public:
    struct Entry {
        std::string ip;
        std::string method;
        std::string path;
        int status = 0;
        int errno_ = -1;  // the reply envelope's errno; -1 when the reply has none
        double ms = -1;   // -1 when unknown
        size_t bytes = 0;
        std::string package_id;
        std::string user_id;
    };

    using Sink = std::function<void(const std::string& line)>;

    // Writes to `out` (not owned; null writes nothing).
    explicit RequestLog(std::ostream* out);
    // Hands each line (without its line break) to `sink`, one call at a time.
    explicit RequestLog(Sink sink) : _sink(std::move(sink)) {}
    // Appends to a file, created readable by its owner only.
    static std::unique_ptr<RequestLog> ToFile(const std::string& path);

    void Write(const Entry& entry);
    static std::string Format(const Entry& entry);
    // The errno at the start of a reply envelope ({"errno":N,...}); -1 when the body is not one.
    static int ErrnoOf(const std::string& body);

  private:
    std::unique_ptr<std::ostream> _owned;
    Sink _sink;
    std::mutex _mutex;
};

}  // namespace Velmet::server
