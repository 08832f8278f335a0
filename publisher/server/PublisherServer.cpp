#include "publisher/server/PublisherServer.h"

#include <atomic>
#include <chrono>
#include <regex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "publisher/server/AccountApi.h"
#include "publisher/server/ApiError.h"
#include "publisher/server/HttpListener.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerMetrics.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"

namespace Velmet::server {
namespace {

using Clock = std::chrono::steady_clock;

ApiError ErrorFor(int status) {
    switch (status) {
        case 404:
            return ApiError::Make(404, ApiError::kNotFound, "no such address on this server");
        case 405:
            return ApiError::Make(405, ApiError::kMethodNotAllowed, "this server answers GET requests only");
        case 413:
            return ApiError::Make(413, ApiError::kBadQuery, "the request body is too large");
        case 414:
            return ApiError::Make(414, ApiError::kBadQuery, "the request target is too long");
        case 431:
            return ApiError::Make(431, ApiError::kBadQuery, "the request headers are too large");
        case 500:
            return ApiError::Make(500, ApiError::kServerError, "the server failed to answer");
        default:
            return ApiError::Make(status, ApiError::kBadQuery, "the request could not be read");
    }
}

// Picture names are the SHA-256 of their bytes with the type's extension.
const std::regex kPicture(R"(/pictures/([0-9a-f]{64}\.(png|jpg)))");

// The request's path without its query and without its leading '/' (as the context keeps it).
std::string_view PathOf(const WebContext& c) {
    return std::string_view(c.path).substr(0, c.path.find('?'));
}

// At most one log line a second for each kind of limit, with how many were not logged.
class LimitLog {
  public:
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

struct PublisherServer::Impl : HttpHandler {
    Impl(const ServerSettings& s, Storage& store, RequestLog* requestLog)
        : settings(s),
          storage(store),
          sqlite(std::string_view(store.Kind()) == "sqlite"),
          log(requestLog),
          api(store, settings),
          http(OptionsOf(settings), *this),
          metricsHandler(*this),
          metricsHttp(MetricsOptions(), metricsHandler) {}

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

    WebReply Handle(const WebContext& c) override {
        const std::string_view path = PathOf(c);
        if (c.method == "OPTIONS") return WebReply::Empty();
        if (c.method != "GET" && c.method != "HEAD") return AccountApi::ErrorReply(ErrorFor(405));
        if (path == "v1/user/login") return Answer(api.Login(c));
        if (path == "v1/user/setidcard") return Answer(api.SetIdCard(c));
        if (path == "v1/activity") return Answer(api.Activity(c));
        if (path == "v1/user/giftcode") return Answer(api.GiftCode(c));
        if (path.starts_with("pictures/")) return Answer(Picture(c));
        if (path == "health") return Health();
        return AccountApi::ErrorReply(ErrorFor(404));
    }

    // SQLite reads take microseconds and stay on the loop; its writes (new users, real names,
    // redemptions) and every PostgreSQL round trip go to the pool.
    bool Blocking(const WebContext& c) const override {
        const std::string_view path = PathOf(c);
        const bool stored = path.starts_with("v1/") || path.starts_with("pictures/") || path == "health";
        if (!stored || (c.method != "GET" && c.method != "HEAD")) return false;
        if (!sqlite) return true;
        if (path == "v1/activity" || path.starts_with("pictures/") || path == "health") return false;
        if (path == "v1/user/login") return c.GetQuery("user_id").value_or("").empty();
        return true;
    }

    WebReply Refusal(int status) const override { return AccountApi::ErrorReply(ErrorFor(status)); }

    void Served(const WebContext& c, const WebReply& reply, double ms) override {
        metrics.Served("/" + c.path, reply.status, ms);
        if (!log) return;
        RequestLog::Entry e;
        e.ip = c.ip;
        e.method = c.method;
        e.path = "/" + std::string(PathOf(c));
        e.status = reply.status;
        e.errno_ = RequestLog::ErrnoOf(reply.body);
        e.ms = ms;
        e.bytes = reply.body.size();
        if (e.path.starts_with("/v1/")) {
            e.package_id = c.GetQuery("package_id").value_or("");
            e.user_id = c.GetQuery("user_id").value_or("");
        }
        log->Write(e);
    }

    void LimitHit(Limit limit, const std::string& address) override {
        metrics.LimitHit(limit);
        limitLog.Hit(limit, address);
    }

    static WebReply Answer(const server::Answer& answer) {
        return answer.ok() ? answer.reply() : AccountApi::ErrorReply(answer.error());
    }

    server::Answer Picture(const WebContext& c) {
        std::smatch m;
        const std::string target = "/" + std::string(PathOf(c));
        if (!std::regex_match(target, m, kPicture)) return ErrorFor(404);
        const std::string name = m[1];
        const std::string etag = '"' + name + '"';
        if (c.GetHeader("If-None-Match") == etag) {
            WebReply notModified = WebReply::Empty();
            notModified.status = 304;
            return notModified.Header("ETag", etag);
        }
        std::optional<StoredPicture> picture;
        try {
            picture = storage.GetPicture(name);
        } catch (const StorageError& e) {
            qv::Log::Error(std::string("Publisher server: storage failure: ") + e.what());
            return ApiError::Make(503, ApiError::kStorageUnavailable,
                                  "the account store is unavailable; try again later");
        }
        if (!picture) return ErrorFor(404);
        // Content-addressed, so a picture never changes under its name.
        return WebReply::Bytes(picture->bytes, 200, picture->content_type)
            .Header("Cache-Control", "public, max-age=31536000, immutable")
            .Header("ETag", etag)
            .Header("X-Content-Type-Options", "nosniff");
    }

    WebReply Health() {
        const bool up = storage.Healthy();
        const std::string body = std::string("{\"status\":\"") + (up ? "ok" : "unavailable") +
                                 "\",\"storage\":\"" + storage.Kind() + "\"}";
        return WebReply::Bytes(body, up ? 200 : 503, WebReply::kJson);
    }

    // The metrics listener's one address.
    struct MetricsHandler : HttpHandler {
        explicit MetricsHandler(Impl& server) : impl(server) {}
        WebReply Handle(const WebContext& c) override {
            if (PathOf(c) != "metrics") return WebReply::Bytes("not found\n", 404, WebReply::kText);
            return WebReply::Bytes(impl.metrics.Text(impl.http.GetStats()), 200,
                                   "text/plain; version=0.0.4; charset=utf-8");
        }
        bool Blocking(const WebContext&) const override { return false; }
        WebReply Refusal(int status) const override { return WebReply::Bytes("", status, WebReply::kText); }
        void Served(const WebContext&, const WebReply&, double) override {}
        void LimitHit(Limit, const std::string&) override {}
        Impl& impl;
    };

    ServerSettings settings;
    Storage& storage;
    bool sqlite;
    RequestLog* log;
    AccountApi api;
    ServerMetrics metrics;
    LimitLog limitLog;
    HttpListener http;
    MetricsHandler metricsHandler;
    HttpListener metricsHttp;
};

PublisherServer::PublisherServer(const ServerSettings& settings, Storage& storage, RequestLog* log)
    : _impl(std::make_unique<Impl>(settings, storage, log)) {}

PublisherServer::~PublisherServer() {
    Stop();
}

int PublisherServer::Bind() {
    const int port = _impl->http.Bind();
    _impl->metricsHttp.Bind();
    return port;
}

void PublisherServer::Run() {
    Bind();
    _impl->metricsHttp.Start();
    _impl->http.Run();
}

void PublisherServer::Start() {
    Bind();
    _impl->metricsHttp.Start();
    _impl->http.Start();
}

void PublisherServer::Stop() {
    _impl->http.Stop();
    _impl->metricsHttp.Stop();
}

int PublisherServer::Port() const {
    return _impl->http.Port();
}

int PublisherServer::MetricsPort() const {
    return _impl->metricsHttp.Port();
}

std::string PublisherServer::Origin() const {
    std::string host = _impl->settings.listen;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(_impl->settings.plain_http ? "http" : "https") + "://" + host + ":" +
           std::to_string(Port());
}

}  // namespace Velmet::server
