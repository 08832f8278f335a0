#pragma once
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace qv::test {

// An HTTPS server on 127.0.0.1 and a free port for one test, with a throw-away certificate authority of
// its own (CaFile() is what a client must trust). Add routes to Routes() before Start(); the destructor
// stops it. Handlers that must hang call Hang(), which returns when the server stops.
class HttpsTestServer {
  public:
    explicit HttpsTestServer(const std::vector<std::string>& names = {"localhost", "127.0.0.1"},
                             int threads = 8);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    httplib::Server& Routes() { return *_server; }
    void Start();
    void Stop();

    int Port() const { return _port; }
    // "https://127.0.0.1:PORT", or with another host name that the certificate may or may not carry.
    std::string Origin(const std::string& host = "127.0.0.1") const;
    std::string Url(const std::string& pathAndQuery, const std::string& host = "127.0.0.1") const;
    const std::string& CaFile() const { return _certificate.caFile; }
    const TempDir& Folder() const { return _dir; }

    // Blocks a handler for at most `seconds`, or until the server stops; for servers that never answer.
    void Hang(double seconds = 60) const;

  private:
    TempDir _dir{"qv_https"};
    TestCertificate _certificate;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    int _port = 0;
};

}  // namespace qv::test
