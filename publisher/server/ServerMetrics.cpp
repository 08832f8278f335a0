/*
 * Counts requests, latencies and limit hits in arrays of atomics and prints them for Prometheus.
 * Served and LimitHit add to the arrays; Text reads them and joins in the listener figures its
 * caller passes. The counters are relaxed and no lock covers them as a set, so a Text that runs
 * during Served may show a request in one series and not yet in another.
 */
#include "publisher/server/ServerMetrics.h"

#include <cstdio>

namespace Velmet::server {

size_t ServerMetrics::RouteOf(std::string_view target) {
    std::string_view path = target.substr(0, target.find('?'));
    if (path.starts_with('/')) path.remove_prefix(1);
    // The last entry, "other", is left out of the search and returned when nothing matches. A
    // route ending in '/' matches as a prefix, the rest only whole: "/pictures/a.png?x=1" is route
    // 4, while "/health/" is "other".
    for (size_t i = 0; i + 1 < kRoutes.size(); ++i) {
        const std::string_view route = std::string_view(kRoutes[i]).substr(1);
        if (route.ends_with('/') ? path.starts_with(route) : path == route) return i;
    }
    return kRoutes.size() - 1;
}

// These names are label values in the output, so changing one starts a new series. A new Limit
// needs a case here, or it shows as "unknown".
const char* ServerMetrics::LimitName(HttpHandler::Limit limit) {
    switch (limit) {
        case HttpHandler::Limit::HeadDeadline:
            return "head_deadline";
        case HttpHandler::Limit::BodySize:
            return "body_size";
        case HttpHandler::Limit::HeaderSize:
            return "header_size";
        case HttpHandler::Limit::PerAddress:
            return "connections_per_address";
        case HttpHandler::Limit::Connections:
            return "connections";
        case HttpHandler::Limit::IdleClosed:
            return "idle_closed";
    }
    return "unknown";
}

void ServerMetrics::Served(std::string_view target, int status, double ms) {
    // A status outside 100 to 599 counts under 0, which keeps the index inside the array.
    const int code = status >= 100 && status < kStatuses ? status : 0;
    _requests[RouteOf(target)][static_cast<size_t>(code)].fetch_add(1, std::memory_order_relaxed);
    const double seconds = ms / 1000;
    // Stops at the first bound that is not below the time: 7 ms is 0.007 s, which passes 0.005 and
    // stops at 0.01, index 4. Above 2.5 s the index is kBuckets.size(), the extra slot at the end
    // of _latency.
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    _latency[bucket].fetch_add(1, std::memory_order_relaxed);
    // Added as whole microseconds, the fraction dropped; Text divides by 1e6 to get seconds.
    _latency_micros.fetch_add(static_cast<int64_t>(ms * 1000), std::memory_order_relaxed);
}

void ServerMetrics::LimitHit(HttpHandler::Limit limit) {
    _limits[static_cast<size_t>(limit)].fetch_add(1, std::memory_order_relaxed);
}

int64_t ServerMetrics::LimitHits(HttpHandler::Limit limit) const {
    return _limits[static_cast<size_t>(limit)].load(std::memory_order_relaxed);
}

std::string ServerMetrics::Text(const HttpListener::Stats& listener) const {
    std::string out;
    char line[256];
    out += "# HELP publisher_requests_total Requests answered, by route and status.\n";
    out += "# TYPE publisher_requests_total counter\n";
    for (size_t r = 0; r < kRoutes.size(); ++r) {
        for (int code = 0; code < kStatuses; ++code) {
            const int64_t n = _requests[r][static_cast<size_t>(code)].load(std::memory_order_relaxed);
            // A route and status not seen yet gets no line, which keeps the 7 * 600 cells from
            // filling the output.
            if (n == 0) continue;
            std::snprintf(line, sizeof line, "publisher_requests_total{route=\"%s\",status=\"%d\"} %lld\n",
                          kRoutes[r], code, static_cast<long long>(n));
            out += line;
        }
    }
    out += "# HELP publisher_request_duration_seconds From the end of the request head to the reply.\n";
    out += "# TYPE publisher_request_duration_seconds histogram\n";
    int64_t cumulative = 0;
    // Each slot holds only its own requests, while a Prometheus bucket counts all up to its bound,
    // hence the running sum: slots 2, 3, 0 print as 2, 5, 5. The extra pass at b ==
    // kBuckets.size() prints +Inf.
    for (size_t b = 0; b <= kBuckets.size(); ++b) {
        cumulative += _latency[b].load(std::memory_order_relaxed);
        if (b < kBuckets.size()) {
            std::snprintf(line, sizeof line, "publisher_request_duration_seconds_bucket{le=\"%g\"} %lld\n",
                          kBuckets[b], static_cast<long long>(cumulative));
        } else {
            std::snprintf(line, sizeof line, "publisher_request_duration_seconds_bucket{le=\"+Inf\"} %lld\n",
                          static_cast<long long>(cumulative));
        }
        out += line;
    }
    std::snprintf(line, sizeof line, "publisher_request_duration_seconds_sum %.6f\n",
                  static_cast<double>(_latency_micros.load(std::memory_order_relaxed)) / 1e6);
    out += line;
    // Takes the same sum as the +Inf bucket, so the two agree even if requests are counted
    // meanwhile.
    std::snprintf(line, sizeof line, "publisher_request_duration_seconds_count %lld\n",
                  static_cast<long long>(cumulative));
    out += line;
    out += "# HELP publisher_open_connections Client connections open now.\n";
    out += "# TYPE publisher_open_connections gauge\n";
    std::snprintf(line, sizeof line, "publisher_open_connections %lld\n",
                  static_cast<long long>(listener.open_connections));
    out += line;
    out += "# HELP publisher_limit_hits_total Times a limit against hostile or careless clients bit.\n";
    out += "# TYPE publisher_limit_hits_total counter\n";
    // Limits are printed even at zero. The loop and the array index both need the Limit values to
    // run from 0 to kLimitCount - 1.
    for (int l = 0; l < HttpHandler::kLimitCount; ++l) {
        std::snprintf(
            line, sizeof line, "publisher_limit_hits_total{limit=\"%s\"} %lld\n",
            LimitName(static_cast<HttpHandler::Limit>(l)),
            static_cast<long long>(_limits[static_cast<size_t>(l)].load(std::memory_order_relaxed)));
        out += line;
    }
    // The value comes as text because the counters are not all integers: the pool's waiting time
    // is formatted with six decimals first.
    const auto counter = [&out](const char* name, const char* help, const std::string& value) {
        out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " counter\n" + name + " " +
               value + "\n";
    };
    counter("publisher_storage_pool_jobs_total", "Requests handed to the storage pool.",
            std::to_string(listener.pool_jobs));
    counter("publisher_storage_pool_waits_total", "Requests that found every pool thread busy.",
            std::to_string(listener.pool_waits));
    std::snprintf(line, sizeof line, "%.6f", listener.pool_wait_seconds);
    counter("publisher_storage_pool_wait_seconds_total", "Time requests waited for a pool thread.", line);
    counter("publisher_storage_later_total",
            "Requests answered from storage without a pool thread (batched lookups).",
            std::to_string(listener.later_requests));
    return out;
}

}  // namespace Velmet::server
