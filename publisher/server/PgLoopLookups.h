#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "publisher/server/SocketWatch.h"
#include "publisher/server/Storage.h"

struct pg_conn;

namespace Velmet::server {

// The user lookups of one event loop, batched on a connection of its own that never blocks the loop
// (libpq's non-blocking mode, its socket watched by the loop): while a query is out, the loop's lookups
// queue and go together in the next one. A returning player's login then costs a share of one round
// trip and no thread. A connection that fails answers its lookups as failed (the requests then take the
// ordinary way) and is opened again at the next lookup, at most once a second.
class PgLoopLookups {
  public:
    static constexpr size_t kMaxBatch = 256;

    PgLoopLookups(std::string conninfo, SocketWatch& loop);
    // Lookups still out are answered as failed.
    ~PgLoopLookups();
    PgLoopLookups(const PgLoopLookups&) = delete;
    PgLoopLookups& operator=(const PgLoopLookups&) = delete;

    // On the loop's thread.
    void Find(std::string user_id, Storage::UserFound found);

  private:
    using Clock = std::chrono::steady_clock;
    using Step = void (PgLoopLookups::*)();
    enum class State { Closed, Connecting, Idle, Busy };
    struct Lookup {
        std::string user_id;
        Storage::UserFound found;
    };

    void Connect();
    void Connecting();
    void Send();
    void Flush();
    void Receive();
    void Answer(bool failed);
    void Fail(const std::string& why);
    void Close();
    // Waits on the connection's socket; a wait left over from a closed connection does nothing.
    void Await(SocketWatch::Ready what, Step step);

    const std::string _conninfo;
    SocketWatch& _loop;
    pg_conn* _c = nullptr;  // libpq's PGconn
    int _socket = -1;
    State _state = State::Closed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // one per connection
    Clock::time_point _next_connect{};
    std::vector<Lookup> _queue, _out;
    std::unordered_map<std::string, StoredUser> _found;
    std::string _error;
};

}  // namespace Velmet::server
