#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/detail/Transport.h"

struct emscripten_fetch_t;

namespace qv::net::detail {

// The web's transport: each request is one of the browser's fetch requests (Emscripten's Fetch API), so
// TLS, certificates, proxies and connection reuse are the browser's. Replies arrive in browser callbacks on
// the main thread between frames and are handed back at the next network pump, as on the desktop.
class FetchTransport final : public Transport {
  public:
    FetchTransport() = default;
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void Add(std::shared_ptr<Transfer> transfer) override;
    void Remove(std::shared_ptr<Transfer> transfer) override;
    void TakeFinished(std::vector<std::shared_ptr<Transfer>>& out) override;

  private:
    struct Active;
    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
    void Finish(emscripten_fetch_t* fetch, bool reachedServer);
    void Done(const std::shared_ptr<Transfer>& transfer);

    std::unordered_map<Transfer*, std::unique_ptr<Active>> _active;
    std::vector<std::shared_ptr<Transfer>> _done;
    std::vector<Transfer*> _tooLarge;  // replies past their limit, ended at the next pump
};

}  // namespace qv::net::detail
