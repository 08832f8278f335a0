/*
 * Accepts TCP or TLS connections and serves HTTP on several event loops of one thread each. A
 * connection stays on one loop, which reads its requests and writes its replies. A request is
 * answered on the loop, through the handler's asynchronous path or on a shared thread pool;
 * results made on other threads return through the loop's Inbox. Connection counts and the idle
 * list are shared by all loops under one mutex. Stop halts the loops, then waits for the answers
 * and jobs still out, and a stopped listener does not start again.
 */
#include "publisher/server/HttpListener.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace Velmet::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Limit = HttpHandler::Limit;

class Session;

// A loop's watch on sockets of others (a database connection's): a wait per socket at a time, the socket
// left open when forgotten. The readiness is checked first, since a wait sees only changes to come.
class LoopSockets final : public SocketWatch {
  public:
    explicit LoopSockets(asio::io_context& context) : _context(context) {}
    // A stream_descriptor closes its socket when destroyed; release() gives the socket back first,
    // since it belongs to someone else.
    ~LoopSockets() {
        for (auto& [socket, descriptor] : _watched) descriptor->release();
    }

    void Await(int socket, Ready what, std::function<void()> ready) override {
        pollfd p{socket, static_cast<short>(what == Ready::Read ? POLLIN : POLLOUT), 0};
        // A time-out of 0 asks for the present state without waiting. An error or hang-up also
        // counts as ready. The callback is posted, not called, so it does not run inside the
        // caller's own step.
        if (::poll(&p, 1, 0) > 0) return asio::post(_context, std::move(ready));
        // The descriptor is kept for later waits on the same socket, so the socket is registered
        // with the loop once, until Forget.
        auto& descriptor = _watched[socket];
        if (!descriptor) descriptor = std::make_unique<asio::posix::stream_descriptor>(_context, socket);
        descriptor->async_wait(what == Ready::Read ? asio::posix::descriptor_base::wait_read
                                                   : asio::posix::descriptor_base::wait_write,
                               [ready = std::move(ready)](beast::error_code ec) {
                                   // A wait cancelled by Forget or the destructor stays silent.
                                   // Other errors do call `ready`, so the owner gets to look at
                                   // its socket.
                                   if (ec != asio::error::operation_aborted) ready();
                               });
    }

    // Owners must call this before they close a socket: the system may give its number to a new
    // one, which would then meet the old descriptor in the map.
    void Forget(int socket) override {
        const auto it = _watched.find(socket);
        if (it == _watched.end()) return;
        it->second->release();  // cancels its waits; the socket stays its owner's
        _watched.erase(it);
    }

  private:
    asio::io_context& _context;
    std::unordered_map<int, std::unique_ptr<asio::posix::stream_descriptor>> _watched;
};

// Work that other threads hand to one loop (replies from the pool, answers of batched lookups), run there
// in one go: only the first job into an empty inbox posts, so a batch of answers wakes the loop once.
class Inbox {
  public:
    explicit Inbox(asio::io_context& context) : _context(context) {}

    void Put(std::function<void()> job) {
        bool first = false;
        {
            std::lock_guard lock(_mutex);
            // A job that finds others waiting relies on the post already on its way: three jobs
            // put before the loop wakes cost one post. The emptiness test and the insertion share
            // the lock, so two threads cannot both be first.
            first = _jobs.empty();
            _jobs.push_back(std::move(job));
        }
        if (first) asio::post(_context, [this] { Drain(); });
    }

  private:
    void Drain() {
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard lock(_mutex);
            // The swap leaves the inbox empty before any job runs. Jobs therefore run without the
            // lock and may call Put themselves, which then posts a new Drain.
            jobs.swap(_jobs);
        }
        for (auto& job : jobs) job();
    }

    asio::io_context& _context;
    std::mutex _mutex;
    std::vector<std::function<void()>> _jobs;
};

// What every connection of one listener shares: the options, the handler, the TLS context, the blocking
// pool, and the connection counts with the list of idle keep-alive connections (oldest first).
struct Shared {
    // The pool's size is read from `options`, not from `o`, which has been moved from by then.
    // This needs `options` to be declared before `pool`.
    Shared(ListenerOptions o, HttpHandler& h)
        : options(std::move(o)),
          handler(h),
          tls(ssl::context::tls_server),
          pool(ToSize(options.pool_threads)) {}

    // At least one thread: 0 and -3 both give 1, where a bare cast of -3 would ask for a huge
    // number.
    static size_t ToSize(int n) { return static_cast<size_t>(n < 1 ? 1 : n); }

    ListenerOptions options;
    HttpHandler& handler;
    ssl::context tls;
    // Atomic because loops and pool threads touch these counters without the mutex.
    std::atomic<int> pool_busy{0};
    std::atomic<int64_t> pool_jobs{0}, pool_waits{0}, pool_wait_micros{0};

    // Requests out with the handler's asynchronous path: the loops' objects must outlive their answers.
    std::atomic<int> later_out{0};
    // Counts the requests answered on the asynchronous path; those sent on to the pool after all
    // are left out.
    std::atomic<int64_t> later_requests{0};
    std::mutex later_mutex;
    std::condition_variable later_done;
    void LaterEnds() {
        if (--later_out > 0) return;
        // Taking the mutex before notifying closes a gap: a waiter that has just seen a count
        // above zero is asleep by the time the lock is free, so it cannot miss the call.
        std::lock_guard lock(later_mutex);
        later_done.notify_all();
    }
    void AwaitLater() {
        std::unique_lock lock(later_mutex);
        later_done.wait(lock, [this] { return later_out.load() == 0; });
    }

    // Guards `open`, `per_address` and `idle`, and each session's own entry in that list.
    std::mutex mutex;
    int open = 0;
    std::unordered_map<std::string, int> per_address;
    // Weak pointers, so that being listed does not keep a connection alive.
    std::list<std::weak_ptr<Session>> idle;
    // Last, so that it goes first: jobs it still holds end their sessions while the counts exist.
    asio::thread_pool pool;
};

// One connection, from its handshake to its close; every step runs on its loop's thread.
class Session : public std::enable_shared_from_this<Session> {
  public:
    using Plain = beast::tcp_stream;
    using Tls = beast::ssl_stream<beast::tcp_stream>;

    Session(Shared& shared, Inbox& inbox, SocketWatch& sockets, tcp::socket socket, std::string address)
        : _shared(shared), _inbox(inbox), _sockets(sockets), _address(std::move(address)) {
        if (shared.options.tls) {
            _stream.emplace<Tls>(std::move(socket), shared.tls);
        } else {
            _stream.emplace<Plain>(std::move(socket));
        }
    }

    // Gives back what Admit counted, so each admitted socket must get exactly one Session. It can
    // run on whichever thread drops the last reference, and that thread must not hold the mutex.
    ~Session() {
        std::lock_guard lock(_shared.mutex);
        if (_idle_entry) _shared.idle.erase(*_idle_entry);
        --_shared.open;
        // An address with no connection left is erased, or the map would grow with every address
        // seen.
        if (--_shared.per_address[_address] <= 0) _shared.per_address.erase(_address);
    }

    void Start() {
        // One deadline covers the TLS handshake and the first request head together, since
        // ReadHead sets a new one only after a reply has been sent.
        Lowest().expires_after(std::chrono::seconds(_shared.options.head_seconds));
        if (Tls* tls = std::get_if<Tls>(&_stream)) {
            // The captured pointer keeps the session alive while the operation is pending. This
            // holds for every asynchronous step here: a session that starts no further step is
            // destroyed.
            tls->async_handshake(ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
                if (ec) return self->Dropped(ec);
                self->ReadHead();
            });
        } else {
            ReadHead();
        }
    }

    asio::any_io_executor Executor() { return Lowest().get_executor(); }
    // Its place on the idle list has been taken by the listener (which holds the mutex).
    void ForgetIdleEntry() { _idle_entry.reset(); }

    // Closes the connection from another thread (an idle one, when connections run short).
    void CloseSoon() {
        // The stream may be used on its own loop only, so the close is posted there. The pending
        // read then fails as aborted and ends the session through Dropped.
        asio::post(Lowest().get_executor(), [self = shared_from_this()] { self->Lowest().close(); });
    }

  private:
    beast::tcp_stream& Lowest() {
        if (Tls* tls = std::get_if<Tls>(&_stream)) return beast::get_lowest_layer(*tls);
        return std::get<Plain>(_stream);
    }

    // `op` is compiled for both stream types, so it has to be a generic callable.
    template <class Operation>
    void OnStream(Operation&& op) {
        if (Tls* tls = std::get_if<Tls>(&_stream)) return op(*tls);
        op(std::get<Plain>(_stream));
    }

    // Repeated calls with the same value change nothing. Adding at the end keeps the list oldest
    // first. The entry is tested under the mutex because the accepting thread may have cleared it.
    void SetIdle(bool idle) {
        std::lock_guard lock(_shared.mutex);
        if (idle && !_idle_entry) {
            _idle_entry = _shared.idle.insert(_shared.idle.end(), weak_from_this());
        } else if (!idle && _idle_entry) {
            _shared.idle.erase(*_idle_entry);
            _idle_entry.reset();
        }
    }

    void ReadHead() {
        // A parser reads a single message, so each request gets a new one. The buffer is kept, as
        // it may already hold the start of the next request.
        _parser.emplace();
        _parser->header_limit(static_cast<uint32_t>(_shared.options.header_limit));
        _parser->body_limit(_shared.options.body_limit);
        if (_served > 0) {
            // A keep-alive connection waits for its next request head under a deadline of its own.
            Lowest().expires_after(std::chrono::seconds(_shared.options.head_seconds));
            SetIdle(true);
        }
        OnStream([this](auto& stream) {
            http::async_read_header(
                stream, _buffer, *_parser,
                [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHead(ec); });
        });
    }

    void OnHead(beast::error_code ec) {
        // Comes before anything else, so that the listener does not pick a connection with a
        // request in progress as an idle one to close.
        SetIdle(false);
        if (ec == http::error::header_limit) {
            _shared.handler.LimitHit(Limit::HeaderSize, _address);
            return Refuse(RequestLineEnded() ? 431 : 414);
        }
        if (ec == http::error::body_limit) {  // a Content-Length past the limit, seen in the head
            _shared.handler.LimitHit(Limit::BodySize, _address);
            return Refuse(413);
        }
        if (ec) {
            // A peer that has gone or run out of time gets no reply; what remains is a malformed
            // request, answered 400.
            if (IsClosing(ec)) return Dropped(ec);
            return Refuse(400);
        }
        // The time reported to Served starts here, so waiting for a request on an idle connection
        // is not counted.
        _head_done = Clock::now();
        // A declared length past the limit is refused before the body is awaited. A chunked body
        // declares none and is caught by the parser's limit while it is read.
        const auto length = _parser->content_length();
        if (length && *length > _shared.options.body_limit) {
            _shared.handler.LimitHit(Limit::BodySize, _address);
            return Refuse(413);
        }
        // True when the head was the whole message, as for a GET without a body.
        if (_parser->is_done()) return Dispatch();
        Lowest().expires_after(std::chrono::seconds(_shared.options.body_seconds));
        OnStream([this](auto& stream) {
            http::async_read(stream, _buffer, *_parser,
                             [self = shared_from_this()](beast::error_code ec, size_t) {
                                 if (ec == http::error::body_limit) {
                                     self->_shared.handler.LimitHit(Limit::BodySize, self->_address);
                                     return self->Refuse(413);
                                 }
                                 if (ec) return self->Dropped(ec);
                                 self->Dispatch();
                             });
        });
    }

    // Whether what was read of an oversized head holds the end of its first line: then the headers, not
    // the target, are too long.
    bool RequestLineEnded() const {
        const auto data = _buffer.cdata();
        const std::string_view text(static_cast<const char*>(data.data()), data.size());
        return text.find("\r\n") != std::string_view::npos;
    }

    // TLS errors all count as closing: without a working TLS stream no reply can be sent.
    static bool IsClosing(const beast::error_code& ec) {
        return ec == http::error::end_of_stream || ec == asio::error::eof || ec == beast::error::timeout ||
               ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
               ec == ssl::error::stream_truncated || ec == asio::error::bad_descriptor ||
               ec.category() == asio::error::get_ssl_category();
    }

    // The connection ends without a reply (closed, reset, timed out).
    void Dropped(const beast::error_code& ec) {
        // A keep-alive connection that times out after a reply is ordinary and goes unreported; a
        // time-out before the first reply, in the handshake too, is reported.
        if (ec == beast::error::timeout && _served == 0)
            _shared.handler.LimitHit(Limit::HeadDeadline, _address);
        beast::error_code ignored;
        Lowest().socket().close(ignored);
    }

    // Moves the body out of the parser, so it is called once for a request. Names and values are
    // copied because the context may go to another thread.
    WebContext Context() {
        auto& req = _parser->get();
        WebContext::Headers headers;
        for (const auto& field : req)
            headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        return WebContext::Create(std::string(req.method_string()), req.target(), std::move(headers),
                                  std::move(req.body()), _address);
    }

    void Dispatch() {
        auto& req = _parser->get();
        // Stored in the session because Reply also serves Refuse, which sets its own values in
        // place of the request's.
        _keep_alive = req.keep_alive();
        _head = req.method() == http::verb::head;
        _version = req.version();
        WebContext context = Context();
        // Answered at once on the loop; a handler that waited here would hold up every connection
        // of this loop.
        if (!_shared.handler.Blocking(context)) {
            WebReply reply = Handle(context);
            return Reply(context, std::move(reply));
        }
        auto request = std::make_shared<WebContext>(std::move(context));
        // A declined request has not been answered, so it can still be moved to the pool.
        if (!Later(request)) ToPool(std::move(*request));
    }

    // Offers the request to the handler's asynchronous path; its answer is written from this loop.
    bool Later(const std::shared_ptr<WebContext>& request) {
        // Raised before the call, because the answer may arrive on another thread before
        // HandleLater returns. It is lowered once: by the callback when the request is taken,
        // otherwise below.
        ++_shared.later_out;
        const bool taken = _shared.handler.HandleLater(
            *request, _sockets, [self = shared_from_this(), request](HttpHandler::Finish finish) mutable {
                // Both references are taken from `self` while it is still set, as it is moved into
                // the job next. They refer to the listener's objects, not to the session's.
                Shared& shared = self->_shared;
                Inbox& inbox = self->_inbox;
                // Nothing of the session stays here once handed over: the loops may go as soon as it ends.
                inbox.Put([self = std::move(self), request = std::move(request),
                           finish = std::move(finish)]() mutable {
                    // Runs on the session's loop, so the reply can be written directly. An empty
                    // result sends the request to the pool, where Handle starts it from the
                    // beginning.
                    std::optional<WebReply> reply = self->Guarded([&finish] { return finish(); });
                    if (reply) {
                        ++self->_shared.later_requests;
                        return self->Reply(*request, std::move(*reply));
                    }
                    self->ToPool(std::move(*request));
                });
                shared.LaterEnds();
            });
        if (!taken) _shared.LaterEnds();
        return taken;
    }

    void ToPool(WebContext context) {
        const auto posted = Clock::now();
        _shared.pool_jobs++;
        // An estimate: a job counts as busy once it begins, so jobs still queued are not seen.
        // With 4 threads and 4 running jobs, a fifth is counted as waiting.
        if (_shared.pool_busy.load() >= static_cast<int>(Shared::ToSize(_shared.options.pool_threads)))
            _shared.pool_waits++;
        asio::post(_shared.pool, [self = shared_from_this(), context = std::move(context), posted]() mutable {
            self->_shared.pool_busy++;
            self->_shared.pool_wait_micros +=
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - posted).count();
            WebReply reply = self->Handle(context);
            self->_shared.pool_busy--;
            // Fetched before `self` is moved into the job. The pool thread hands the reply over
            // and leaves the writing to the loop.
            Inbox& inbox = self->_inbox;
            inbox.Put([self = std::move(self), context = std::move(context),
                       reply = std::move(reply)]() mutable { self->Reply(context, std::move(reply)); });
        });
    }

    WebReply Handle(const WebContext& context) {
        // Cannot be empty: the step returns a value, and a failure gives the 500 reply.
        return *Guarded([&] { return std::optional<WebReply>(_shared.handler.Handle(context)); });
    }

    // A handler's step, with a failure logged and answered 500.
    template <class Step>
    std::optional<WebReply> Guarded(Step&& step) {
        // An exception that escaped from a loop's or the pool's thread would end the whole
        // process.
        try {
            return step();
        } catch (const std::exception& e) {
            qv::Log::Error(std::string("Publisher server: a handler failed: ") + e.what());
        } catch (...) {
            qv::Log::Error("Publisher server: a handler failed");
        }
        return _shared.handler.Refusal(500);
    }

    // A request the listener itself refuses; the connection closes after the reply.
    void Refuse(int status) {
        // The rest of the refused request may still be unread, so the start of a next one could
        // not be found; the connection has to close.
        _keep_alive = false;
        _head = false;
        _head_done = Clock::now();
        WebContext context;
        if (_parser) {
            const auto& req = _parser->get();
            context.method = std::string(req.method_string());
            const std::string_view target = req.target();
            // The test is needed because substr(1) throws on an empty target, which a head that
            // broke off early can leave. The leading '/' is dropped, as the context's path has
            // none.
            if (!target.empty()) context.path = std::string(target.substr(1));
            // Versions are written as major times ten plus minor, so 11 is HTTP/1.1, used when no
            // version was read.
            _version = req.version() ? req.version() : 11;
        }
        context.ip = _address;
        Reply(context, _shared.handler.Refusal(status));
    }

    void Reply(const WebContext& context, WebReply reply) {
        // Covers reading the body, any wait in a queue and the handler's work, but not the
        // sending.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - _head_done).count();
        _shared.handler.Served(context, reply, ms);
        // The response is a member because it must live until the asynchronous write ends. It is
        // reset so that no header of the previous reply stays.
        _res = {};
        _res.version(_version);
        _res.result(static_cast<unsigned>(reply.status));
        // Set before the reply's own headers, since set() replaces an earlier value: a handler can
        // override one of these.
        for (const auto& [name, value] : WebReply::kCrossOrigin) _res.set(name, value);
        for (const auto& [name, value] : reply.headers) _res.set(name, value);
        if (!reply.content_type.empty()) _res.set(http::field::content_type, reply.content_type);
        _res.body() = std::move(reply.body);
        _res.keep_alive(_keep_alive);
        // Works out Content-Length from the body, so the body must be in place by now.
        _res.prepare_payload();
        if (_head) {
            // A HEAD reply announces the length a GET would have had and sends no bytes: for a
            // body of 500 bytes, Content-Length is 500 and the body is empty.
            const size_t size = _res.body().size();
            _res.body().clear();
            _res.content_length(size);
        }
        Lowest().expires_after(std::chrono::seconds(_shared.options.write_seconds));
        OnStream([this](auto& stream) {
            http::async_write(stream, _res, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) return self->Dropped(ec);
                if (!self->_res.keep_alive()) return self->Finish();
                // Raised once the reply is fully written; from then on ReadHead lists the
                // connection as idle while it waits.
                ++self->_served;
                self->ReadHead();
            });
        });
    }

    // Ends a connection after its last reply: a TLS close notice, then the socket.
    void Finish() {
        // Limits the wait for the peer's own TLS close notice to one second, after which the
        // socket is closed anyway.
        Lowest().expires_after(std::chrono::seconds(1));
        if (Tls* tls = std::get_if<Tls>(&_stream)) {
            tls->async_shutdown([self = shared_from_this()](beast::error_code) {
                beast::error_code ignored;
                self->Lowest().socket().close(ignored);
            });
            return;
        }
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        Lowest().socket().close(ignored);
    }

    Shared& _shared;
    Inbox& _inbox;
    SocketWatch& _sockets;
    std::string _address;
    // Starts as monostate because neither stream can be made without a socket; the constructor's
    // body puts in the right one.
    std::variant<std::monostate, Plain, Tls> _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _res;
    // Set while the session is on the idle list. A std::list iterator stays valid when other
    // entries are erased, so a session can take itself off without a search.
    std::optional<std::list<std::weak_ptr<Session>>::iterator> _idle_entry;
    Clock::time_point _head_done = Clock::now();
    unsigned _version = 11;
    bool _keep_alive = false;
    bool _head = false;
    int _served = 0;
};

// One event loop and its thread. The work guard keeps run() from returning while there is nothing
// to do. The context is declared first, as the members after it refer to it and must be destroyed
// before it.
struct Loop {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
    Inbox inbox{context};
    LoopSockets sockets{context};
    std::thread thread;
};

// Names are not looked up: apart from "localhost" and the empty string, which means all IPv4
// addresses, the host must be a numeric address such as ::1. The port is cut to 16 bits, so it
// must lie within 0 to 65535.
tcp::endpoint EndpointOf(const std::string& host, int port) {
    const std::string name = host == "localhost" ? "127.0.0.1" : host.empty() ? "0.0.0.0" : host;
    beast::error_code ec;
    const auto address = asio::ip::make_address(name, ec);
    if (ec) throw std::runtime_error("cannot listen on '" + host + "': not an address of this machine");
    return {address, static_cast<unsigned short>(port)};
}

}  // namespace

struct HttpListener::Impl {
    Impl(ListenerOptions options, HttpHandler& handler) : shared(std::move(options), handler) {
        const int count = shared.options.loops < 1 ? 1 : shared.options.loops;
        // The loops exist from here on, but their threads begin in Start, so Bind can open the
        // port before anything runs.
        for (int i = 0; i < count; ++i) loops.push_back(std::make_unique<Loop>());
        acceptor.emplace(loops[0]->context);
        // Throws on an unusable certificate, so such a listener fails when it is made, before it
        // takes a port.
        if (shared.options.tls) ConfigureTls();
    }

    void ConfigureTls() {
        ssl::context& tls = shared.tls;
        // Leaves TLS 1.2 and newer.
        tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                        ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        beast::error_code ec;
        tls.use_certificate_chain_file(shared.options.certificate, ec);
        if (!ec) tls.use_private_key_file(shared.options.private_key, ssl::context::pem, ec);
        // Both files may load and still not belong together, hence the separate check of the pair.
        if (ec || SSL_CTX_check_private_key(tls.native_handle()) != 1)
            throw std::runtime_error(
                "the TLS certificate " + shared.options.certificate + " or its key " +
                shared.options.private_key +
                " cannot be used (missing, unreadable or not a pair); 'dev-ca' makes a pair");
        // Returning clients resume their sessions (ids kept by the server, tickets in TLS 1.3).
        SSL_CTX* native = tls.native_handle();
        SSL_CTX_set_session_cache_mode(native, SSL_SESS_CACHE_SERVER);
        static const unsigned char kContext[] = "quorvia-publisher";
        // A cached session is resumed only under the same context id. The length leaves out the
        // closing zero, giving 17 bytes, within OpenSSL's limit of 32.
        SSL_CTX_set_session_id_context(native, kContext, sizeof kContext - 1);
        SSL_CTX_sess_set_cache_size(native, 20000);
    }

    int Bind() {
        // A port above 0 means already bound, so a caller may bind early to learn the port and
        // Start can call this again.
        if (port > 0) return port;
        // Writing to a connection the peer has closed raises SIGPIPE, which ends a process by
        // default; ignored, it becomes an ordinary write error. The setting holds for the whole
        // process.
        std::signal(SIGPIPE, SIG_IGN);
        const ListenerOptions& o = shared.options;
        const tcp::endpoint endpoint = EndpointOf(o.listen, o.port);
        const std::string where = o.listen + ":" + std::to_string(o.port);
        beast::error_code ec;
        acceptor->open(endpoint.protocol(), ec);
        // Lets a restarted server bind while closed connections of the previous run still linger
        // on the port.
        if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec && o.reuse_port) {
            const int on = 1;
            if (::setsockopt(acceptor->native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0)
                ec = beast::error_code(errno, boost::system::system_category());
        }
        if (!ec) acceptor->bind(endpoint, ec);
        if (ec == asio::error::address_in_use)
            throw std::runtime_error("cannot listen on " + where +
                                     ": port in use (another server listens there)");
        if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) throw std::runtime_error("cannot listen on " + where + " (" + ec.message() + ")");
        // Port 0 makes the system choose a free one, so the real number is asked for here.
        port = acceptor->local_endpoint().port();
        return port;
    }

    void Accept() {
        // Connections go round the loops: with three, 0, 1, 2, then 0 again. This runs on the
        // first loop only, so `next` needs no lock.
        Loop& target = *loops[next];
        next = (next + 1) % loops.size();
        acceptor->async_accept(target.context, [this, &target](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
            if (ec) {
                // Out of descriptors, for instance: try again shortly rather than spin.
                qv::Log::Warning("Publisher server: accepting a connection failed: " + ec.message());
                // The timer is a member because it must outlive this handler; emplace replaces the
                // one of an earlier failure.
                retry.emplace(loops[0]->context, std::chrono::milliseconds(50));
                retry->async_wait([this](beast::error_code e) {
                    if (!e) Accept();
                });
                return;
            }
            Admit(std::move(socket), target);
            Accept();
        });
    }

    // The longest idle keep-alive connection, taken off the idle list; null when there is none. A session
    // already on its way out is left for its destructor to take off. The caller holds the mutex.
    std::shared_ptr<Session> TakeOldestIdle() {
        for (auto it = shared.idle.begin(); it != shared.idle.end(); ++it) {
            if (auto session = it->lock()) {
                // Done together with the erase below: a session that kept its iterator would erase
                // the same entry again in its destructor.
                session->ForgetIdleEntry();
                shared.idle.erase(it);
                return session;
            }
        }
        return nullptr;
    }

    void Admit(tcp::socket socket, Loop& loop) {
        beast::error_code ec;
        const auto remote = socket.remote_endpoint(ec);
        // The peer has already gone; nothing has been counted yet, so there is nothing to undo.
        if (ec) return;
        std::string address = remote.address().to_string();
        // Small replies go out at once instead of waiting to be joined with later data.
        socket.set_option(tcp::no_delay(true), ec);
        // Declared outside the locked block: if this became the last reference, the session's
        // destructor would lock the same mutex again and hang.
        std::shared_ptr<Session> idle;
        std::optional<Limit> refused;
        {
            std::lock_guard lock(shared.mutex);
            // The address is tested first, so one at its own limit cannot push out the idle
            // connections of others. The lookup creates an entry of 0 for a new address, which a
            // refusal removes again below.
            if (shared.per_address[address] >= shared.options.connections_per_address) {
                refused = Limit::PerAddress;
            } else if (shared.open >= shared.options.max_connections) {
                // The closed session lowers `open` when it is destroyed, a little later, so with a
                // limit of 100 the count can stand at 101 for a moment.
                idle = TakeOldestIdle();
                if (!idle) refused = Limit::Connections;
            }
            if (!refused) {
                // Counted under the same lock as the tests, so two admissions cannot take the same
                // last place.
                ++shared.open;
                ++shared.per_address[address];
            } else if (shared.per_address[address] == 0) {
                shared.per_address.erase(address);
            }
        }
        if (idle) {
            shared.handler.LimitHit(Limit::IdleClosed, address);
            idle->CloseSoon();
        }
        if (refused) {
            shared.handler.LimitHit(*refused, address);
            socket.close(ec);
            return;
        }
        auto session = std::make_shared<Session>(shared, loop.inbox, loop.sockets, std::move(socket),
                                                 std::move(address));
        // Its first step on its own loop.
        asio::post(session->Executor(), [session] { session->Start(); });
    }

    // Start and Stop exclude each other; a Stop that comes first (a signal at start-up) keeps the
    // listener from starting at all.
    void Start() {
        std::lock_guard starting(stop_mutex);
        if (stop_requested) return;
        Bind();
        {
            std::lock_guard lock(run_mutex);
            stopped = false;
        }
        // Posted, so that the first accept, like those after it, runs on the first loop's thread.
        asio::post(loops[0]->context, [this] { Accept(); });
        for (auto& loop : loops)
            loop->thread = std::thread([this, &loop = *loop] {
                loop.context.run();
                // Called on the loop's own thread once it has stopped, while its sockets object
                // still exists.
                shared.handler.LoopEnded(loop.sockets);
            });
    }

    void Stop() {
        std::lock_guard stopping(stop_mutex);
        stop_requested = true;
        // Reached when the listener never started or has stopped before, as when the destructor
        // follows an explicit Stop.
        if (stopped) return;
        for (auto& loop : loops) {
            loop->work.reset();
            // run() returns after the handler in progress; handlers still queued are not run.
            loop->context.stop();
        }
        // A thread cannot join itself, so Stop must not be called from a loop's thread, nor from a
        // pool job, which the join of the pool below would wait for.
        for (auto& loop : loops)
            if (loop->thread.joinable()) loop->thread.join();
        // The loops are still, so their objects may be touched from here.
        beast::error_code ec;
        acceptor->close(ec);
        retry.reset();
        // Replies finished elsewhere now are posted to stopped loops and dropped with them.
        shared.AwaitLater();
        // Jobs already given to the pool run to their end, so Stop can take as long as the slowest
        // of them.
        shared.pool.join();
        {
            std::lock_guard lock(run_mutex);
            stopped = true;
        }
        ended.notify_all();
    }

    // Declared before the loops so that it is destroyed after them: sessions still held by a
    // loop's dropped handlers lower the counts in here.
    Shared shared;
    std::vector<std::unique_ptr<Loop>> loops;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry;
    size_t next = 0;
    int port = -1;
    // stop_mutex keeps Start and Stop apart for their whole length; run_mutex is held briefly
    // around `stopped`, so that Run can wait without blocking Stop.
    std::mutex stop_mutex, run_mutex;
    std::condition_variable ended;
    bool stopped = true;
    bool stop_requested = false;
};

HttpListener::HttpListener(ListenerOptions options, HttpHandler& handler)
    : _impl(std::make_unique<Impl>(std::move(options), handler)) {}

HttpListener::~HttpListener() {
    Stop();
}

int HttpListener::Bind() {
    return _impl->Bind();
}

void HttpListener::Start() {
    _impl->Start();
}

// Blocks until another thread calls Stop. If Stop came first, Start does nothing, `stopped` is
// still true and the wait ends at once.
void HttpListener::Run() {
    Start();
    std::unique_lock lock(_impl->run_mutex);
    _impl->ended.wait(lock, [this] { return _impl->stopped; });
}

void HttpListener::Stop() {
    _impl->Stop();
}

// Gives -1 until Bind has succeeded.
int HttpListener::Port() const {
    return _impl->port;
}

// The counters are read one after another while requests go on, so they may not belong to the same
// instant. The waiting time is kept in microseconds: 2500000 is returned as 2.5 seconds.
HttpListener::Stats HttpListener::GetStats() const {
    Stats s;
    {
        std::lock_guard lock(_impl->shared.mutex);
        s.open_connections = _impl->shared.open;
    }
    s.pool_jobs = _impl->shared.pool_jobs;
    s.pool_waits = _impl->shared.pool_waits;
    s.pool_wait_seconds = static_cast<double>(_impl->shared.pool_wait_micros) / 1e6;
    s.later_requests = _impl->shared.later_requests;
    return s;
}

}  // namespace Velmet::server
