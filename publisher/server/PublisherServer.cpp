#include "publisher/server/PublisherServer.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <regex>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "publisher/server/AccountApi.h"
#include "publisher/server/ApiError.h"
#include "publisher/server/HttplibAdapter.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"

namespace Velmet::server {
namespace {

using Clock = std::chrono::steady_clock;

// When the request being served on this thread started; the listener serves each connection on one
// thread from its first byte to the log line.
thread_local Clock::time_point t_started;

constexpr size_t kMaxBodyBytes = 64 * 1024;  // the API has no bodies; anything larger is refused

std::unique_ptr<httplib::Server> MakeListener(const ServerSettings& s) {
    if (s.plain_http) return std::make_unique<httplib::Server>();
    const std::string cert = s.Resolve(s.certificate);
    const std::string key = s.Resolve(s.private_key);
    auto server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!server->is_valid())
        throw std::runtime_error(
            "the TLS certificate " + cert + " or its key " + key +
            " cannot be used (missing, unreadable or not a pair); 'dev-ca' makes a pair");
    SSL_CTX_set_min_proto_version(server->ssl_context(), TLS1_2_VERSION);
    return server;
}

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
        case 500:
            return ApiError::Make(500, ApiError::kServerError, "the server failed to answer");
        default:
            return ApiError::Make(status, ApiError::kBadQuery, "the request could not be read");
    }
}

// Picture names are the SHA-256 of their bytes with the type's extension.
const std::regex kPicture(R"(/pictures/([0-9a-f]{64}\.(png|jpg)))");

}  // namespace

struct PublisherServer::Impl {
    Impl(const ServerSettings& s, Storage& store, RequestLog* requestLog)
        : settings(s), storage(store), log(requestLog), api(store, settings), http(MakeListener(settings)) {
        Configure();
        Routes();
    }

    void Configure() {
        const int threads = settings.threads;
        http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        http->set_read_timeout(5, 0);  // a client that stops sending loses its thread after this
        http->set_write_timeout(5, 0);
        http->set_keep_alive_timeout(5);
        http->set_keep_alive_max_count(1000);
        http->set_tcp_nodelay(true);
        http->set_payload_max_length(kMaxBodyBytes);
        http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            t_started = Clock::now();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http->set_error_handler(
            httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                (void)req;
                HttplibAdapter::Write(AccountApi::ErrorReply(ErrorFor(res.status)), res);
                return httplib::Server::HandlerResponse::Handled;
            }));
        http->set_exception_handler(
            [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
                try {
                    if (ep) std::rethrow_exception(ep);
                } catch (const std::exception& e) {
                    qv::Log::Error(std::string("Publisher server: a handler failed: ") + e.what());
                } catch (...) {
                    qv::Log::Error("Publisher server: a handler failed");
                }
                (void)req;
                res = httplib::Response();
                HttplibAdapter::Write(AccountApi::ErrorReply(ErrorFor(500)), res);
            });
        http->set_logger(
            [this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
    }

    // A handler's answer written to the response: its reply, or its error in the envelope.
    static void Answer(const server::Answer& answer, httplib::Response& res) {
        HttplibAdapter::Write(answer.ok() ? answer.reply() : AccountApi::ErrorReply(answer.error()), res);
    }

    template <class Handler>
    auto Api(Handler handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            Answer((api.*handler)(HttplibAdapter::ContextOf(req)), res);
        };
    }

    void Routes() {
        http->Get("/v1/user/login", Api(&AccountApi::Login));
        http->Get("/v1/user/setidcard", Api(&AccountApi::SetIdCard));
        http->Get("/v1/activity", Api(&AccountApi::Activity));
        http->Get("/v1/user/giftcode", Api(&AccountApi::GiftCode));
        http->Get("/pictures/.*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(Picture(HttplibAdapter::ContextOf(req)), res);
        });
        http->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
            HttplibAdapter::Write(Health(), res);
        });
        http->Options(".*", [](const httplib::Request&, httplib::Response& res) {
            HttplibAdapter::Write(WebReply::Empty(), res);
        });
        const auto notAllowed = [](const httplib::Request&, httplib::Response& res) {
            Answer(ErrorFor(405), res);
        };
        http->Post(".*", notAllowed);
        http->Put(".*", notAllowed);
        http->Patch(".*", notAllowed);
        http->Delete(".*", notAllowed);
    }

    server::Answer Picture(const WebContext& c) {
        std::smatch m;
        const std::string target = "/" + c.path.substr(0, c.path.find('?'));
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

    void Log(const httplib::Request& req, const httplib::Response& res) {
        if (!log) return;
        RequestLog::Entry e;
        e.ip = req.remote_addr;
        e.method = req.method;
        e.path = req.path;
        e.status = res.status;
        e.errno_ = RequestLog::ErrnoOf(res.body);
        if (t_started != Clock::time_point{})
            e.ms = std::chrono::duration<double, std::milli>(Clock::now() - t_started).count();
        t_started = {};
        e.bytes = res.body.size();
        if (req.path.starts_with("/v1/")) {
            e.package_id = req.get_param_value("package_id");
            e.user_id = req.get_param_value("user_id");
        }
        log->Write(e);
    }

    ServerSettings settings;
    Storage& storage;
    RequestLog* log;
    AccountApi api;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> ended{false};
    int port = -1;
};

PublisherServer::PublisherServer(const ServerSettings& settings, Storage& storage, RequestLog* log)
    : _impl(std::make_unique<Impl>(settings, storage, log)) {}

PublisherServer::~PublisherServer() {
    Stop();
}

int PublisherServer::Bind() {
    if (_impl->port > 0) return _impl->port;
    // A client gone in the middle of a reply must not end the process: a TLS write to its closed
    // connection would raise SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const ServerSettings& s = _impl->settings;
    if (s.port == 0) {
        _impl->port = _impl->http->bind_to_any_port(s.listen);
    } else if (_impl->http->bind_to_port(s.listen, s.port)) {
        _impl->port = s.port;
    }
    if (_impl->port <= 0)
        throw std::runtime_error("cannot listen on " + s.listen + ":" + std::to_string(s.port) +
                                 " (taken, or not an address of this machine)");
    return _impl->port;
}

void PublisherServer::Run() {
    Bind();
    _impl->http->listen_after_bind();
}

void PublisherServer::Start() {
    Bind();
    _impl->ended = false;
    _impl->thread = std::thread([this] {
        _impl->http->listen_after_bind();
        _impl->ended = true;
    });
    while (!_impl->http->is_running() && !_impl->ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (_impl->ended) {
        _impl->thread.join();
        throw std::runtime_error("the listener stopped as soon as it started");
    }
}

void PublisherServer::Stop() {
    _impl->http->stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

int PublisherServer::Port() const {
    return _impl->port;
}

std::string PublisherServer::Origin() const {
    std::string host = _impl->settings.listen;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(_impl->settings.plain_http ? "http" : "https") + "://" + host + ":" +
           std::to_string(_impl->port);
}

}  // namespace Velmet::server
