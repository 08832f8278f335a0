#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace qv::net {

class HttpRequest;
namespace detail {
class Transport;
struct Transfer;
}  // namespace detail

// The engine's HTTP client. On the desktop transfers run on libcurl's multi interface on a network thread
// of their own (so name lookups, TLS handshakes and picture decoding never cost the frame); on the web
// they are the browser's fetch requests, with TLS and its certificates the browser's. The frame's network
// pump hands finished requests back to the main thread at the start of every frame. The transport starts
// with the first request.
class HttpClient final : public EngineService {
  public:
    // Connections kept to one host at a time; further requests to it queue.
    static constexpr long kMaxConnectionsPerHost = 8;

    static constexpr ServicePhase kPhases[] = {{FramePhase::Network, 0}};

    HttpClient();
    ~HttpClient() override;

    // The running engine's client (created on first use).
    static HttpClient& Get();

    void OnPhase(FramePhase phase) override;
    // Hands finished requests back now (the network pump).
    void Pump();

    // The certificate authorities that TLS peers are verified against: a PEM bundle; empty for the
    // system's bundle. Applies to requests sent from now on.
    const std::string& CaFile() const { return _caFile; }
    void SetCaFile(std::string path) { _caFile = std::move(path); }

    // Requests sent and not yet handed back.
    size_t InFlight() const { return _inFlight.size(); }

  private:
    friend class HttpRequest;
    void Start(HttpRequest& request, const std::shared_ptr<detail::Transfer>& transfer);
    void Cancel(detail::Transfer& transfer);
    void Forget(detail::Transfer& transfer);

    std::unique_ptr<detail::Transport> _transport;
    std::vector<std::shared_ptr<detail::Transfer>> _inFlight;
    std::vector<std::shared_ptr<detail::Transfer>> _finished;
    std::string _caFile;
};

}  // namespace qv::net
