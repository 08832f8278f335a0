#pragma once
#include <memory>
#include <vector>

namespace qv::net::detail {

struct Transfer;

// What carries the client's requests: libcurl on a network thread of its own on the desktop
// (NetworkThread), the browser's fetch on the web (FetchTransport). Called on the main thread only.
class Transport {
  public:
    virtual ~Transport() = default;
    virtual void Add(std::shared_ptr<Transfer> transfer) = 0;
    // Drops a transfer, in flight or not yet started; its outcome is never handed back.
    virtual void Remove(std::shared_ptr<Transfer> transfer) = 0;
    // Swaps the finished transfers into `out` (which must be empty), so that steady state allocates nothing.
    virtual void TakeFinished(std::vector<std::shared_ptr<Transfer>>& out) = 0;

    // This platform's transport.
    static std::unique_ptr<Transport> Make(long maxConnectionsPerHost);
};

}  // namespace qv::net::detail
