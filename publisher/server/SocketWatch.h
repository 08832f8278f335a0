#pragma once
#include <functional>

namespace Velmet::server {

// What a store that talks to its database without blocking needs of the event loop that calls it: to
// be told, on that loop, when its socket can be read or written. One per loop, used from its thread.
class SocketWatch {
  public:
    enum class Ready { Read, Write };

    // Calls `ready` once, on the loop, when `socket` can be read (or written); at once if it can now.
    virtual void Await(int socket, Ready what, std::function<void()> ready) = 0;
    // Drops the waits on `socket`, which stays open: before its owner closes or replaces it.
    virtual void Forget(int socket) = 0;

  protected:
    ~SocketWatch() = default;
};

}  // namespace Velmet::server
