#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/detail/Transfer.h"
#include "engine/net/detail/Transport.h"

namespace qv::net {

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // Requests that outlive the client end as aborted rather than wait for ever.
    for (const auto& t : _inFlight) {
        if (!t->owner) continue;
        t->owner->FinishLocally(HttpResult::ConnectionError, "Request aborted: the network layer shut down");
        t->owner = nullptr;
    }
    _transport.reset();  // the desktop joins its network thread, which lets go of every transfer
}

HttpClient& HttpClient::Get() {
    return Engine::Instance().Service<HttpClient>();
}

void HttpClient::OnPhase(FramePhase phase) {
    // Before any game logic, so the replies it hands over are seen by this frame's updates and routines.
    if (phase == FramePhase::Network) Pump();
}

void HttpClient::Pump() {
    if (!_transport) return;
    _transport->TakeFinished(_finished);
    for (const auto& t : _finished) {
        HttpRequest* owner = t->owner;
        if (!owner) continue;  // aborted meanwhile
        Forget(*t);
        owner->Finish(*t);
    }
    _finished.clear();
}

void HttpClient::Start(HttpRequest& request, const std::shared_ptr<detail::Transfer>& transfer) {
    if (!_transport) _transport = detail::Transport::Make(kMaxConnectionsPerHost);
    transfer->caFile = _caFile;
    transfer->owner = &request;
    transfer->inFlightSlot = _inFlight.size();
    _inFlight.push_back(transfer);
    _transport->Add(transfer);
}

void HttpClient::Cancel(detail::Transfer& transfer) {
    if (!transfer.owner) return;
    // Keeps it alive until the network thread has let go of it.
    std::shared_ptr<detail::Transfer> keep = _inFlight[transfer.inFlightSlot];
    Forget(transfer);
    _transport->Remove(keep);
}

void HttpClient::Forget(detail::Transfer& transfer) {
    transfer.owner = nullptr;
    const size_t slot = transfer.inFlightSlot;
    if (slot + 1 != _inFlight.size()) {
        _inFlight[slot] = std::move(_inFlight.back());
        _inFlight[slot]->inFlightSlot = slot;
    }
    _inFlight.pop_back();
}

}  // namespace qv::net
