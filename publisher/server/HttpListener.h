#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "publisher/server/SocketWatch.h"
#include "publisher/server/WebContext.h"
#include "publisher/server/WebReply.h"

namespace Velmet::server {

// What the listener asks of the server it serves: answers, where to compute them, and what to record.
class HttpHandler {
  public:
    enum class Limit : uint8_t { HeadDeadline, BodySize, HeaderSize, PerAddress, Connections, IdleClosed };
    static constexpr int kLimitCount = 6;

    // The reply to one request. Runs on an event loop unless Blocking() says otherwise.
    virtual WebReply Handle(const WebContext& request) = 0;
    // Whether the request waits on storage long enough to stall a loop: it is then handled on the
    // listener's small blocking pool and its reply written from the loop again.
    virtual bool Blocking(const WebContext& request) const = 0;
    // A request that waits on storage the handler can ask without holding a thread (a returning player's
    // login on a database a round trip away): true when the handler takes it so. `answer` is then called
    // once, from any thread, with what makes the reply on the request's loop: the reply, or nothing when
    // the request is to be handled on the blocking pool after all. False leaves the request to
    // Blocking(); `answer` is then never called.
    using Finish = std::function<std::optional<WebReply>()>;
    using Later = std::function<void(Finish)>;
    // `loop` is the request's loop, for a store that waits on its sockets.
    virtual bool HandleLater(const WebContext& /*request*/, SocketWatch& /*loop*/, Later /*answer*/) {
        return false;
    }
    // A loop has stopped for good (on its thread): what was kept for it can go.
    virtual void LoopEnded(SocketWatch& /*loop*/) {}
    // The reply to a request the listener refused itself (400, 405, 413, 414, 431, 500).
    virtual WebReply Refusal(int status) const = 0;
    // Every reply, on its way out; `ms` from the end of the request head to now.
    virtual void Served(const WebContext& request, const WebReply& reply, double ms) = 0;
    // A limit against hostile or careless clients has bitten.
    virtual void LimitHit(Limit limit, const std::string& address) = 0;

  protected:
    ~HttpHandler() = default;
};

// How a listener runs; the defaults suit the account server.
struct ListenerOptions {
    std::string listen = "127.0.0.1";
    int port = 0;  // 0: any free one
    bool tls = true;
    std::string certificate;  // PEM files, for TLS
    std::string private_key;
    int loops = 1;          // event loops, one thread each
    int pool_threads = 4;   // the blocking pool
    int head_seconds = 10;  // TLS handshake and the whole request head, from the first byte awaited
    int body_seconds = 10;
    int write_seconds = 30;
    size_t header_limit = 16 * 1024;  // request line and headers
    size_t body_limit = 64 * 1024;    // every method
    int max_connections = 10000;      // past this the longest idle keep-alive connection is closed
    int connections_per_address = 256;
    bool reuse_port = false;  // share the port with other processes (only when asked for)
};

// An HTTP/1.1 listener on Asio event loops (HTTPS with session resumption, or plain HTTP): keep-alive,
// one deadline for the handshake and each request head, body and connection limits, each loop serving
// its connections from one thread and blocking work handed to a small pool.
class HttpListener {
  public:
    struct Stats {
        int64_t open_connections = 0;
        int64_t pool_jobs = 0;
        int64_t pool_waits = 0;  // jobs that found every pool thread busy
        double pool_wait_seconds = 0;
        int64_t later_requests = 0;  // answered through HandleLater, without the pool
    };

    HttpListener(ListenerOptions options, HttpHandler& handler);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and returns the port. Throws std::runtime_error when the certificate cannot be used, the
    // port is in use ("port in use") or the address is not this machine's.
    int Bind();
    // Serves on the loops' own threads until Stop(). Binds first if needed.
    void Start();
    // Start(), then waits until Stop() (from another thread).
    void Run();
    // Closes every connection and joins the threads; requests already answered have been recorded. From
    // any thread, also before or during Start(); a stopped listener does not start again.
    void Stop();

    int Port() const;
    Stats GetStats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Velmet::server
