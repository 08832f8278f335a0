#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qv::net::detail {

class CurlTransfer;
struct Transfer;

// Runs libcurl's multi interface on a thread of its own: it takes requests from the main thread, drives
// every transfer, and hands each finished one back. Only Add, Remove and TakeFinished are called from
// other threads; everything curl is touched on this thread alone.
class NetworkThread {
  public:
    explicit NetworkThread(long maxConnectionsPerHost);
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    void Add(std::shared_ptr<Transfer> transfer);
    // Drops a transfer, in flight or not yet started; its outcome is never handed back.
    void Remove(std::shared_ptr<Transfer> transfer);
    // Swaps the finished transfers into `out` (which must be empty), so that steady state allocates nothing.
    void TakeFinished(std::vector<std::shared_ptr<Transfer>>& out);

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
