#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "publisher/server/HttpListener.h"

namespace Velmet::server {

// The server's counters in the Prometheus text format: requests by route and status, a latency
// histogram, limit hits, and the listener's open connections and pool. Counting is lock-free, so every
// loop counts its own requests without waiting on the others.
class ServerMetrics {
  public:
    static constexpr std::array<const char*, 7> kRoutes = {
        "/v1/user/login", "/v1/user/setidcard", "/v1/activity", "/v1/user/giftcode", "/pictures/", "/health",
        "other"};
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    // The route a request target counts under (with or without its leading '/'): its path, or "other".
    static size_t RouteOf(std::string_view target);
    static const char* LimitName(HttpHandler::Limit limit);

    void Served(std::string_view target, int status, double ms);
    void LimitHit(HttpHandler::Limit limit);
    int64_t LimitHits(HttpHandler::Limit limit) const;

    std::string Text(const HttpListener::Stats& listener) const;

  private:
    static constexpr int kStatuses = 600;
    std::array<std::array<std::atomic<int64_t>, kStatuses>, kRoutes.size()> _requests{};
    std::array<std::atomic<int64_t>, kBuckets.size() + 1> _latency{};
    std::atomic<int64_t> _latency_micros{0};
    std::array<std::atomic<int64_t>, HttpHandler::kLimitCount> _limits{};
};

}  // namespace Velmet::server
