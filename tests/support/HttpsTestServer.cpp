/*
 * Runs a local HTTPS server for a test on a background thread. Construction writes the certificate
 * files and loads them into the server, Start binds a port and begins listening, and Stop ends the
 * listening and joins the thread. A stop flag shared with Hang lets blocked handlers leave early.
 */
#include "tests/support/HttpsTestServer.h"

#include <chrono>
#include <stdexcept>

namespace qv::test {

// Members are initialised in declaration order: the folder exists before the certificate is
// written into it, and the files exist before the server loads them.
HttpsTestServer::HttpsTestServer(const std::vector<std::string>& names, int threads)
    : _certificate(TestCertificate::Make(_dir.String(), names)),
      _server(
          std::make_unique<httplib::SSLServer>(_certificate.certFile.c_str(), _certificate.keyFile.c_str())) {
    if (!_server->is_valid()) throw std::runtime_error("test HTTPS server: the certificate was not accepted");
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    _server->set_keep_alive_timeout(1);
    _server->set_keep_alive_max_count(10000);
    _server->set_tcp_nodelay(true);  // no delayed-acknowledgement stalls between small replies
}

HttpsTestServer::~HttpsTestServer() {
    Stop();
}

void HttpsTestServer::Start() {
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("test HTTPS server: no free port");
    // Binding came first, on the caller's thread, so the port is already known here; the loop
    // below holds Start back until the server is running.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpsTestServer::Stop() {
    // Raised before the join, so that a handler in Hang returns at its next 5 ms check instead of
    // holding up the shutdown.
    _stopping = true;
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

std::string HttpsTestServer::Origin(const std::string& host) const {
    return "https://" + host + ":" + std::to_string(_port);
}

std::string HttpsTestServer::Url(const std::string& pathAndQuery, const std::string& host) const {
    return Origin(host) + pathAndQuery;
}

void HttpsTestServer::Hang(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!_stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace qv::test
