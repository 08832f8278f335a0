#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/detail/Transport.h"

namespace qv::net::detail {

class CurlTransfer;
struct Transfer;

// Runs libcurl's multi interface on a thread of its own: it takes requests from the main thread, drives
// every transfer, and hands each finished one back. Only Add, Remove and TakeFinished are called from
// other threads; everything curl is touched on this thread alone.
class NetworkThread final : public Transport {
  public:
    explicit NetworkThread(long maxConnectionsPerHost);
    ~NetworkThread() override;
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    void Add(std::shared_ptr<Transfer> transfer) override;
    void Remove(std::shared_ptr<Transfer> transfer) override;
    void TakeFinished(std::vector<std::shared_ptr<Transfer>>& out) override;

  private:
    struct Command {
        bool add;
        std::shared_ptr<Transfer> transfer;
    };
    void Run();
    void Apply(Command& command);
    void CollectFinished();

    void* _multi = nullptr;  // CURLM
    std::mutex _mutex;
    std::vector<Command> _commands;                                        // guarded
    std::vector<std::shared_ptr<Transfer>> _done;                          // guarded
    std::vector<Command> _taken;                                           // network thread
    std::vector<std::shared_ptr<Transfer>> _ending;                        // network thread
    std::unordered_map<Transfer*, std::unique_ptr<CurlTransfer>> _active;  // network thread
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace qv::net::detail
