#pragma once
#include <memory>
#include <string>

namespace Velmet::server {

class RequestLog;
class Storage;
struct ServerSettings;

// The account server: HTTPS (plain HTTP only when asked, on a loopback address) on one event loop per
// core, the four account endpoints, the banner pictures under /pictures/, /health, cross-origin
// preflights, error replies in the envelope for everything refused, one request-log line per request,
// and /metrics on a listener of its own (loopback by default).
class PublisherServer {
  public:
    // The storage and the log are not owned; the log may be null.
    PublisherServer(const ServerSettings& settings, Storage& storage, RequestLog* log);
    ~PublisherServer();
    PublisherServer(const PublisherServer&) = delete;
    PublisherServer& operator=(const PublisherServer&) = delete;

    // Binds the address and port of the settings (port 0: any free one), and the metrics listener's,
    // and returns the port. Throws std::runtime_error when the certificate cannot be used, a port is in
    // use ("port in use") or the address is not this machine's.
    int Bind();
    // Serves until Stop() (from another thread or a signal watcher). Binds first if needed.
    void Run();
    // Bind() and Run() on a thread of the server's own.
    void Start();
    void Stop();

    int Port() const;
    int MetricsPort() const;
    // "https://127.0.0.1:PORT" (or http://), with the address the settings listen on.
    std::string Origin() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Velmet::server
