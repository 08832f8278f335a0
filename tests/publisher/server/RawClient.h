#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace qv::test {

// A client connection of the server tests' own, byte by byte: from a chosen loopback source address
// (so that many can stay under the server's cap per address), plain or TLS (certificates unchecked:
// these tests are about the listener, not about trust).
class RawClient {
  public:
    RawClient() = default;
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient(RawClient&& o) noexcept { *this = std::move(o); }
    RawClient& operator=(RawClient&& o) noexcept {
        std::swap(_fd, o._fd);
        std::swap(_ssl, o._ssl);
        std::swap(_closed, o._closed);
        return *this;
    }
    ~RawClient() { Close(); }

    // Connects to 127.0.0.1:port from `source` (an address of 127.0.0.0/8).
    bool Connect(int port, const char* source = "127.0.0.1") {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) return false;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    // The TLS handshake, resuming `session` when one is given.
    bool Handshake(SSL_SESSION* session = nullptr) {
        _ssl = SSL_new(ClientContext());
        SSL_set_fd(_ssl, _fd);
        if (session) SSL_set_session(_ssl, session);
        return SSL_connect(_ssl) == 1;
    }
    bool Reused() const { return _ssl && SSL_session_reused(_ssl) == 1; }
    // The session to resume later (the caller frees it).
    SSL_SESSION* Session() const { return _ssl ? SSL_get1_session(_ssl) : nullptr; }

    bool Send(const std::string& bytes) {
        if (_ssl) return SSL_write(_ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
        return ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until `until` appears in what was read, the peer closes, or the time is up.
    std::string ReadUntil(const std::string& until, double seconds) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (got.find(until) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (!(_ssl && SSL_pending(_ssl) > 0)) {
                pollfd p{_fd, POLLIN, 0};
                if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) break;
            }
            char buffer[4096];
            const int n = _ssl ? SSL_read(_ssl, buffer, sizeof buffer)
                               : static_cast<int>(::recv(_fd, buffer, sizeof buffer, 0));
            if (n <= 0) {
                _closed = true;
                break;
            }
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    // Whether the server has closed the connection, waiting at most `seconds`.
    bool ClosedByPeer(double seconds) {
        ReadUntil("\x01\x02never", seconds);
        return _closed;
    }
    void Close() {
        if (_ssl && !_closed) SSL_shutdown(_ssl);
        if (_ssl) SSL_free(_ssl);
        if (_fd >= 0) ::close(_fd);
        _ssl = nullptr;
        _fd = -1;
    }
    int Fd() const { return _fd; }

  private:
    int _fd = -1;
    // One client context for the process, as a client application has: sessions resume within it.
    static SSL_CTX* ClientContext() {
        static SSL_CTX* const context = SSL_CTX_new(TLS_client_method());
        return context;
    }

    SSL* _ssl = nullptr;
    bool _closed = false;
};

}  // namespace qv::test
