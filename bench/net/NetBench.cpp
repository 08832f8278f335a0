// The network layer under load: 1,000 requests in flight at once against an HTTPS server on this
// machine while frames run, each awaited by a routine the way game code waits. Reported: the main
// thread's frame time with the pump handing replies over (mean and worst), and requests per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "tests/support/HttpsTestServer.h"

namespace {

qv::test::HttpsTestServer& Server() {
    static qv::test::HttpsTestServer* server = [] {
        auto* s = new qv::test::HttpsTestServer({"localhost", "127.0.0.1"}, 16);
        s->Routes().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"errno":0,"data":{"need_real_name":0,"user_id":"u-1001"},"msg":""})",
                            "application/json");
        });
        s->Start();
        return s;
    }();
    return *server;
}

struct Waiter : qv::Component {
    int* finished = nullptr;
    qv::Routine Wait(qv::net::HttpRequest* request) {
        co_await qv::WaitFor(request->Send());
        if (request->Result() == qv::net::HttpResult::Success) ++*finished;
    }
};

void BM_FramesWithRequestsInFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    qv::test::HttpsTestServer& server = Server();
    double frameSeconds = 0, worstFrame = 0, wallSeconds = 0;
    int64_t frames = 0, failed = 0;
    for (auto _ : state) {
        qv::Engine engine;
        qv::net::HttpClient::Get().SetCaFile(server.CaFile());
        std::vector<std::unique_ptr<qv::net::HttpRequest>> requests;
        for (int i = 0; i < count; ++i)
            requests.push_back(std::make_unique<qv::net::HttpRequest>(server.Url("/ping")));
        int finished = 0;
        auto* waiter = qv::GameObject::Create("waiter")->AddComponent<Waiter>();
        waiter->finished = &finished;
        const double start = qv::Time::SteadySeconds();
        for (auto& r : requests) waiter->StartRoutine(waiter->Wait(r.get()));
        while (qv::net::HttpClient::Get().InFlight() > 0) {
            const double before = qv::Time::SteadySeconds();
            engine.Frame(1.f / 60.f);
            const double spent = qv::Time::SteadySeconds() - before;
            frameSeconds += spent;
            worstFrame = std::max(worstFrame, spent);
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // the rest of a frame's work
        }
        engine.Frame(1.f / 60.f);  // the last replies' routines
        const double wall = qv::Time::SteadySeconds() - start;
        wallSeconds += wall;
        failed += count - finished;
        state.SetIterationTime(wall);
    }
    state.counters["frame_ms_mean"] =
        1000.0 * frameSeconds / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["frame_ms_worst"] = 1000.0 * worstFrame;
    state.counters["requests_per_second"] =
        static_cast<double>(count) * static_cast<double>(state.iterations()) / wallSeconds;
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_FramesWithRequestsInFlight)
    ->Arg(1000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The pump with nothing to hand over: what every frame pays once the network thread runs.
void BM_IdlePumpFrame(benchmark::State& state) {
    qv::Engine engine;
    qv::test::HttpsTestServer& server = Server();
    qv::net::HttpClient::Get().SetCaFile(server.CaFile());
    qv::net::HttpRequest first(server.Url("/ping"));
    first.Send();
    while (!first.IsDone()) engine.Frame(1.f / 60.f);
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.f / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(qv::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_IdlePumpFrame);

}  // namespace
