/*
 * Passes requests to a curl thread and their outcomes back through two queues under one lock. Each
 * turn of the loop takes the waiting commands, applies them, lets curl work, publishes what ended,
 * then sleeps until there is traffic, a wakeup or a timeout. While the loop runs, it alone touches
 * the table of active transfers, which therefore needs no lock.
 */
#include "engine/net/detail/NetworkThread.h"

#include <curl/curl.h>

#include "engine/net/detail/CurlTransfer.h"
#include "engine/net/detail/Transfer.h"

namespace qv::net::detail {
namespace {

CURLM* Multi(void* p) {
    return static_cast<CURLM*>(p);
}

}  // namespace

std::unique_ptr<Transport> Transport::Make(long maxConnectionsPerHost) {
    return std::make_unique<NetworkThread>(maxConnectionsPerHost);
}

NetworkThread::NetworkThread(long maxConnectionsPerHost) {
    // A static local, so curl's global set-up runs once per process and before the first multi
    // handle exists.
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)global;
    _multi = curl_multi_init();
    curl_multi_setopt(Multi(_multi), CURLMOPT_MAX_HOST_CONNECTIONS, maxConnectionsPerHost);
    // Started last, because Run uses _multi at once.
    _thread = std::thread([this] { Run(); });
}

NetworkThread::~NetworkThread() {
    _stop = true;
    // Cuts the poll in Run short; without it the join could wait up to a second.
    curl_multi_wakeup(Multi(_multi));
    _thread.join();
    // Only after the join may this thread touch curl's handles. Each easy handle leaves the multi
    // handle before either is destroyed.
    for (auto& [t, transfer] : _active) curl_multi_remove_handle(Multi(_multi), transfer->Easy());
    _active.clear();
    curl_multi_cleanup(Multi(_multi));
}

void NetworkThread::Add(std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(_mutex);
        _commands.push_back({true, std::move(transfer)});
    }
    curl_multi_wakeup(Multi(_multi));
}

void NetworkThread::Remove(std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(_mutex);
        _commands.push_back({false, std::move(transfer)});
    }
    curl_multi_wakeup(Multi(_multi));
}

void NetworkThread::TakeFinished(std::vector<std::shared_ptr<Transfer>>& out) {
    std::lock_guard lock(_mutex);
    out.swap(_done);
}

void NetworkThread::Run() {
    while (!_stop) {
        {
            std::lock_guard lock(_mutex);
            // _taken is empty here, so the swap keeps the lock short and reuses both buffers.
            _taken.swap(_commands);
        }
        for (Command& c : _taken) Apply(c);
        _taken.clear();
        int running = 0;
        curl_multi_perform(Multi(_multi), &running);
        CollectFinished();
        // Sleeps at most 1000 ms. A wakeup sent since the last poll ends this one at once, so a
        // command queued after the swap above does not wait.
        curl_multi_poll(Multi(_multi), nullptr, 0, 1000, nullptr);
    }
}

void NetworkThread::Apply(Command& c) {
    // Read before the pointer is moved from below.
    Transfer* key = c.transfer.get();
    if (!c.add) {
        auto it = _active.find(key);
        if (it == _active.end()) return;  // already finished
        curl_multi_remove_handle(Multi(_multi), it->second->Easy());
        _active.erase(it);
        return;
    }
    auto transfer = std::make_unique<CurlTransfer>(std::move(c.transfer));
    if (!transfer->Start()) {
        // A transfer that fails to start is published by CollectFinished in the same turn, like
        // any other that ended.
        _ending.push_back(transfer->Shared());
        return;
    }
    curl_multi_add_handle(Multi(_multi), transfer->Easy());
    _active.emplace(key, std::move(transfer));
}

void NetworkThread::CollectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied out now, because removing the handle invalidates msg.
        const CURLcode code = msg->data.result;
        void* priv = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        auto it = _active.find(static_cast<CurlTransfer*>(priv)->Key());
        curl_multi_remove_handle(Multi(_multi), easy);
        if (it->second->Finish(code)) {  // follows a redirect on the same origin
            curl_multi_add_handle(Multi(_multi), easy);
            continue;
        }
        _ending.push_back(it->second->Shared());
        _active.erase(it);
    }
    if (_ending.empty()) return;
    std::lock_guard lock(_mutex);
    for (auto& t : _ending) _done.push_back(std::move(t));
    _ending.clear();
}

}  // namespace qv::net::detail
