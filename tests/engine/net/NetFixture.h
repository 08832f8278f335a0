#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "tests/support/HttpsTestServer.h"

namespace qv::test {

// An engine and an HTTPS test server whose certificate authority the engine's client trusts.
class NetTest : public ::testing::Test {
  protected:
    NetTest() { net::HttpClient::Get().SetCaFile(server.CaFile()); }

    // Runs frames (pacing them a little, as a real loop does) until the request is done.
    bool RunUntilDone(const net::HttpRequest& request, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!request.IsDone()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    net::HttpRequest& Fetch(net::HttpRequest& request) {
        request.Send();
        EXPECT_TRUE(RunUntilDone(request)) << request.Url();
        return request;
    }

    HttpsTestServer server;
    Engine engine;  // goes first, so its connections close before the server stops
};

}  // namespace qv::test
