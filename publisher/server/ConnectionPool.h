/*
 * Keeps idle connections in a vector guarded by a mutex and lends them out as move-only leases.
 * Take() pops the last one or blocks until a lease's destructor pushes its connection back and
 * wakes a waiter. The pool must outlive its leases, since they hold a plain pointer to it.
 */
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Velmet::server {

// A fixed set of database connections shared by the request threads: Take() lends one (waiting while
// all are out) and the lease gives it back when it goes.
template <class Connection>
class ConnectionPool {
  public:
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : _pool(&pool), _c(std::move(c)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            // A moved-from lease holds null and returns nothing, so a connection is not given back
            // twice.
            if (_c) _pool->Return(std::move(_c));
        }
        Connection& operator*() const { return *_c; }
        Connection* operator->() const { return _c.get(); }

      private:
        ConnectionPool* _pool;
        std::unique_ptr<Connection> _c;
    };

    explicit ConnectionPool(std::vector<std::unique_ptr<Connection>> connections)
        : _free(std::move(connections)) {
        if (_free.empty()) throw std::invalid_argument("a connection pool needs at least one connection");
    }

    Lease Take() {
        std::unique_lock lock(_mutex);
        _available.wait(lock, [this] { return !_free.empty(); });
        auto c = std::move(_free.back());
        _free.pop_back();
        return Lease(*this, std::move(c));
    }

  private:
    void Return(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(_mutex);
            // Needs no allocation: the vector never holds more than it started with.
            _free.push_back(std::move(c));
        }
        _available.notify_one();
    }

    std::mutex _mutex;
    std::condition_variable _available;
    std::vector<std::unique_ptr<Connection>> _free;
};

}  // namespace Velmet::server
