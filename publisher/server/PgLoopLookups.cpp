/*
 * Answers user lookups for one event loop without blocking it. Find queues a lookup, Send moves a
 * batch from _queue to _out as one query, Flush pushes it out, Receive gathers rows in _found, and
 * Answer runs the callbacks and sends what has queued meanwhile. Between steps the code waits on
 * the socket, and a single query is out at a time. An error on the connection leads to Fail, which
 * closes it and answers both lists as failed.
 */
#include "publisher/server/PgLoopLookups.h"

#include <libpq-fe.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"

namespace Velmet::server {
namespace {

// One index lookup per id, whatever the table's size: the fence (OFFSET 0) keeps the planner from
// scanning a small table whole and testing every row against the whole list.
constexpr const char* kFindUsers =
    "SELECT u.user_id, u.package_id, u.real_name_passed FROM unnest($1::text[]) AS k(id)"
    " CROSS JOIN LATERAL (SELECT user_id, package_id, real_name_passed FROM users WHERE user_id = k.id"
    " OFFSET 0) AS u";

constexpr auto kReconnectPause = std::chrono::seconds(1);

// The ids as a text[] literal: each quoted, with its quotes and backslashes escaped.
template <class Lookups>
std::string ArrayLiteral(const Lookups& lookups) {
    // The ids a and b"c give {"a","b\"c"}. The quotes also keep an empty id, or one spelled NULL,
    // an ordinary string.
    std::string out = "{";
    for (const auto& l : lookups) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (const char c : l.user_id) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

}  // namespace

PgLoopLookups::PgLoopLookups(std::string conninfo, SocketWatch& loop)
    : _conninfo(std::move(conninfo)), _loop(loop) {}

PgLoopLookups::~PgLoopLookups() {
    Fail("");
}

void PgLoopLookups::Find(std::string user_id, Storage::UserFound found) {
    // A text parameter ends at its first zero byte: such an id names no user.
    if (user_id.find('\0') != std::string::npos) return found(std::nullopt, false);
    // If an attempt begun at 10.0 s fails at 10.2 s, a lookup at 10.5 s is answered as failed at
    // once, and one at 11.0 s connects again.
    if (_state == State::Closed && Clock::now() < _next_connect) return found(std::nullopt, true);
    // Queued before connecting, so that a failure in Connect answers this lookup too. While
    // connecting or busy, it waits here for a later Send.
    _queue.push_back({std::move(user_id), std::move(found)});
    if (_state == State::Closed) return Connect();
    if (_state == State::Idle) Send();
}

void PgLoopLookups::Connect() {
    _next_connect = Clock::now() + kReconnectPause;
    _c = PQconnectStart(_conninfo.c_str());
    if (!_c || PQstatus(_c) == CONNECTION_BAD || PQsetnonblocking(_c, 1) != 0)
        return Fail(_c ? PQerrorMessage(_c) : "out of memory");
    PQsetNoticeProcessor(
        _c, [](void*, const char*) {}, nullptr);
    _state = State::Connecting;
    _socket = PQsocket(_c);
    // libpq requires the first wait after PQconnectStart to be for writing.
    Await(SocketWatch::Ready::Write, &PgLoopLookups::Connecting);
}

void PgLoopLookups::Connecting() {
    const PostgresPollingStatusType status = PQconnectPoll(_c);
    // libpq may close its socket and open another (of the same number, even) while it tries the
    // addresses and modes it was given: the watch starts afresh at every step.
    _loop.Forget(_socket);
    _socket = PQsocket(_c);
    switch (status) {
        case PGRES_POLLING_READING:
            return Await(SocketWatch::Ready::Read, &PgLoopLookups::Connecting);
        case PGRES_POLLING_WRITING:
            return Await(SocketWatch::Ready::Write, &PgLoopLookups::Connecting);
        case PGRES_POLLING_OK:
            _state = State::Idle;
            if (!_queue.empty()) Send();
            return;
        default:
            return Fail(PQerrorMessage(_c));
    }
}

void PgLoopLookups::Send() {
    // With 300 queued, 256 go now and 44 wait until this batch is answered.
    const size_t n = std::min(_queue.size(), kMaxBatch);
    _out.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.begin() + n));
    _queue.erase(_queue.begin(), _queue.begin() + n);
    const std::string ids = ArrayLiteral(_out);
    const char* values[] = {ids.c_str()};
    if (PQsendQueryParams(_c, kFindUsers, 1, nullptr, values, nullptr, nullptr, 0) != 1)
        return Fail(PQerrorMessage(_c));
    _state = State::Busy;
    Flush();
}

void PgLoopLookups::Flush() {
    const int left = PQflush(_c);
    if (left < 0) return Fail(PQerrorMessage(_c));
    // A batch is a few kilobytes: it leaves at once unless the socket's buffer is full.
    if (left > 0) return Await(SocketWatch::Ready::Write, &PgLoopLookups::Flush);
    Await(SocketWatch::Ready::Read, &PgLoopLookups::Receive);
}

void PgLoopLookups::Receive() {
    if (PQconsumeInput(_c) != 1) return Fail(PQerrorMessage(_c));
    while (PQisBusy(_c) == 0) {
        PGresult* r = PQgetResult(_c);
        // libpq takes no new query until PQgetResult has returned null, so the batch is answered
        // only at that point.
        if (!r) return Answer(!_error.empty());
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            for (int i = 0; i < PQntuples(r); ++i) {
                StoredUser u{PQgetvalue(r, i, 0), PQgetvalue(r, i, 1),
                             std::string_view(PQgetvalue(r, i, 2)) != "0"};
                // An id asked for twice in a batch comes back as two rows; emplace keeps the
                // first.
                _found.emplace(u.user_id, std::move(u));
            }
        } else {
            _error = PQresultErrorMessage(r);
        }
        PQclear(r);
    }
    Await(SocketWatch::Ready::Read, &PgLoopLookups::Receive);
}

void PgLoopLookups::Answer(bool failed) {
    if (failed) qv::Log::Warning("Publisher server: a batch of user lookups failed: " + _error);
    // The lists move to locals and the state becomes Idle before the callbacks run, because a
    // callback may call Find, which can send a new batch and refill _out.
    std::vector<Lookup> out;
    out.swap(_out);
    std::unordered_map<std::string, StoredUser> found;
    found.swap(_found);
    _error.clear();
    _state = State::Idle;
    for (Lookup& l : out) {
        const auto it = failed ? found.end() : found.find(l.user_id);
        // The user is copied, not moved, since two lookups in a batch may share an id.
        l.found(it == found.end() ? std::nullopt : std::optional<StoredUser>(it->second), failed);
    }
    if (_state == State::Idle && !_queue.empty()) Send();
}

void PgLoopLookups::Fail(const std::string& why) {
    if (!why.empty()) qv::Log::Warning("Publisher server: the connection for user lookups failed: " + why);
    Close();
    std::vector<Lookup> failed;
    failed.swap(_out);
    for (Lookup& l : _queue) failed.push_back(std::move(l));
    _queue.clear();
    _found.clear();
    _error.clear();
    for (Lookup& l : failed) l.found(std::nullopt, true);
}

void PgLoopLookups::Close() {
    // The watch goes before PQfinish closes the descriptor, whose number the system may then give
    // to another socket.
    if (_socket >= 0) _loop.Forget(_socket);
    _socket = -1;
    if (_c) PQfinish(_c);
    _c = nullptr;
    _state = State::Closed;
    // Replacing the pointer expires the weak copies held by earlier waits, so a late one returns
    // without touching this object, even after its destruction.
    _alive = std::make_shared<bool>(true);
}

void PgLoopLookups::Await(SocketWatch::Ready what, Step step) {
    if (_socket < 0) return Fail("the connection has no socket");
    _loop.Await(_socket, what, [this, alive = std::weak_ptr<bool>(_alive), step] {
        if (!alive.expired()) (this->*step)();
    });
}

}  // namespace Velmet::server
