/*
 * Runs two HTTP listeners around one Impl: the main one takes account requests, the other serves
 * the metrics text. Impl is the main listener's handler: it passes requests to AccountRoutes, and
 * its Served and LimitHit feed the metrics, the request log and the throttled warnings.
 * MetricsHandler renders those metrics together with the main listener's statistics. Run and Start
 * both bind before they serve. The storage, and the log if there is one, must outlive the server.
 */
#include "publisher/server/PublisherServer.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "publisher/server/AccountRoutes.h"
#include "publisher/server/HttpListener.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerMetrics.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"

namespace Velmet::server {
namespace {

using Clock = std::chrono::steady_clock;

// At most one log line a second for each kind of limit, with how many were not logged.
class LimitLog {
  public:
    // Hits of one kind at 5000, 5300, 5900 and 6100 ms log the first, count the next two, and log
    // the fourth with "2 more". When several threads find the second over at once, the exchange
    // lets one of them log and the others are counted.
    void Hit(HttpHandler::Limit limit, const std::string& address) {
        Slot& slot = _slots[static_cast<size_t>(limit)];
        const int64_t now =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
        int64_t last = slot.last.load(std::memory_order_relaxed);
        if (now - last < 1000 || !slot.last.compare_exchange_strong(last, now)) {
            slot.unlogged.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        const int64_t more = slot.unlogged.exchange(0);
        qv::Log::Warning(std::string("Publisher server: limit '") + ServerMetrics::LimitName(limit) +
                         "' hit by " + address +
                         (more ? " (and " + std::to_string(more) + " more since the last line)" : ""));
    }

  private:
    struct Slot {
        // Far enough below zero that the first hit is logged even when the clock has barely
        // started.
        std::atomic<int64_t> last{-1000000};
        std::atomic<int64_t> unlogged{0};
    };
    std::array<Slot, HttpHandler::kLimitCount> _slots;
};

ListenerOptions OptionsOf(const ServerSettings& s) {
    ListenerOptions o;
    o.listen = s.listen;
    o.port = s.port;
    o.tls = !s.plain_http;
    o.certificate = s.Resolve(s.certificate);
    o.private_key = s.Resolve(s.private_key);
    o.loops = s.Loops();
    o.pool_threads = s.database_connections;
    o.head_seconds = s.request_head_seconds;
    o.max_connections = s.max_connections;
    o.connections_per_address = s.connections_per_address;
    return o;
}

}  // namespace

struct PublisherServer::Impl final : HttpHandler {
    Impl(const ServerSettings& s, Storage& store, RequestLog* requestLog)
        : settings(s),
          storage(store),
          log(requestLog),
          routes(store, settings),
          http(OptionsOf(settings), *this),
          metrics_handler(*this),
          metrics_http(MetricsOptions(), metrics_handler) {}

    ListenerOptions MetricsOptions() const {
        ListenerOptions o;
        o.listen = settings.metrics_listen;
        o.port = settings.metrics_port;
        o.tls = false;
        o.loops = 1;
        o.pool_threads = 1;
        o.max_connections = 64;
        o.connections_per_address = 16;
        return o;
    }

    WebReply Handle(const WebContext& c) override { return routes.Handle(c); }
    bool Blocking(const WebContext& c) const override { return routes.Blocking(c); }
    bool HandleLater(const WebContext& c, SocketWatch& loop, Later answer) override {
        return routes.HandleLater(c, loop, std::move(answer));
    }
    // With PostgresStorage this answers the loop's lookups still out and drops the reference to
    // the loop.
    void LoopEnded(SocketWatch& loop) override { storage.ForgetLoop(loop); }
    WebReply Refusal(int status) const override { return AccountRoutes::Refusal(status); }

    void Served(const WebContext& c, const WebReply& reply, double ms) override {
        // Comes before the null check, so requests are counted even without a request log.
        metrics.Served(c.path, reply.status, ms);
        if (!log) return;
        RequestLog::Entry e;
        e.ip = c.ip;
        e.method = c.method;
        e.path = "/" + std::string(AccountRoutes::PathOf(c));
        e.status = reply.status;
        e.errno_ = RequestLog::ErrnoOf(reply.body);
        e.ms = ms;
        e.bytes = reply.body.size();
        // The ids are taken only for these paths; a missing parameter is logged as an empty
        // string.
        if (e.path.starts_with("/v1/")) {
            e.package_id = c.GetQuery("package_id").value_or("");
            e.user_id = c.GetQuery("user_id").value_or("");
        }
        log->Write(e);
    }

    void LimitHit(Limit limit, const std::string& address) override {
        metrics.LimitHit(limit);
        limit_log.Hit(limit, address);
    }

    // The metrics listener's one address.
    struct MetricsHandler final : HttpHandler {
        explicit MetricsHandler(Impl& server) : impl(server) {}
        WebReply Handle(const WebContext& c) override {
            if (AccountRoutes::PathOf(c) != "metrics")
                return WebReply::Bytes("not found\n", 404, WebReply::kText);
            return WebReply::Bytes(impl.metrics.Text(impl.http.GetStats()), 200,
                                   "text/plain; version=0.0.4; charset=utf-8");
        }
        bool Blocking(const WebContext&) const override { return false; }
        WebReply Refusal(int status) const override { return WebReply::Bytes("", status, WebReply::kText); }
        // Empty, so that reading the metrics changes neither the server's counters nor its request
        // log.
        void Served(const WebContext&, const WebReply&, double) override {}
        void LimitHit(Limit, const std::string&) override {}
        Impl& impl;
    };

    // The order of these members matters. The settings come early because the routes and both
    // listeners are built from this copy. The listeners come after the routes, metrics and limit
    // log, so they are destroyed before what their handlers use, and metrics_http is last because
    // its handler reads http.
    ServerSettings settings;
    Storage& storage;
    RequestLog* log;
    AccountRoutes routes;
    ServerMetrics metrics;
    LimitLog limit_log;
    HttpListener http;
    MetricsHandler metrics_handler;
    HttpListener metrics_http;
};

PublisherServer::PublisherServer(const ServerSettings& settings, Storage& storage, RequestLog* log)
    : _impl(std::make_unique<Impl>(settings, storage, log)) {}

PublisherServer::~PublisherServer() {
    // Stop may have been called already, so both listeners must accept a second call.
    Stop();
}

int PublisherServer::Bind() {
    // With port 0 in the settings the number is known only after this call; MetricsPort() gives
    // the other listener's.
    const int port = _impl->http.Bind();
    _impl->metrics_http.Bind();
    return port;
}

void PublisherServer::Run() {
    Bind();
    // Started first, because the main listener's Run() keeps this thread until the server stops.
    _impl->metrics_http.Start();
    _impl->http.Run();
}

void PublisherServer::Start() {
    Bind();
    _impl->metrics_http.Start();
    _impl->http.Start();
}

void PublisherServer::Stop() {
    _impl->http.Stop();
    _impl->metrics_http.Stop();
}

int PublisherServer::Port() const {
    return _impl->http.Port();
}

int PublisherServer::MetricsPort() const {
    return _impl->metrics_http.Port();
}

// A wildcard or empty listen address is no destination for a client, so a loopback address takes
// its place. A host with colons is IPv6 and needs brackets to set it apart from the port. Port()
// is used rather than the settings, where 0 means any free port.
std::string PublisherServer::Origin() const {
    std::string host = _impl->settings.listen;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(_impl->settings.plain_http ? "http" : "https") + "://" + host + ":" +
           std::to_string(Port());
}

}  // namespace Velmet::server
