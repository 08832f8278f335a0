#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/HttpsTestServer.h"

namespace qv::test {

// A publisher account server for tests, on an HTTPS test server: the four account requests answered
// with canned replies that a test may change, banner pictures under /banners/, and every request
// recorded with whether its signature (MD5 of package_id + time + key) checks out.
class FakePublisher {
  public:
    struct Seen {
        std::string path;
        std::string target;  // as sent: path and raw query
        std::multimap<std::string, std::string> params;
        bool signed_ok = false;
        std::string Param(const std::string& key) const;
    };

    explicit FakePublisher(std::string key = "test-signing-key");
    // Adds the routes and starts; the banners of the default activity reply point at this server.
    void Start();

    HttpsTestServer& Server() { return _server; }
    std::string Origin() const { return _server.Origin(); }
    const std::string& CaFile() const { return _server.CaFile(); }
    const std::string& Key() const { return _key; }

    // The reply to one path ("/v1/user/login", ...); login asks for the real-name check by default, the
    // check passes for 18-character numbers, three banners, one product per gift code.
    void SetReply(const std::string& path, int status, std::string body);
    // A picture served at /banners/<name>.
    void AddBanner(const std::string& name, std::string bytes);
    std::string BannerUrl(const std::string& name) const { return Origin() + "/banners/" + name; }
    // The same picture through a content network: a redirect to another origin (the other host name).
    std::string CdnUrl(const std::string& name) const { return Origin() + "/cdn/" + name; }
    // Every answer waits this long first, as a far server's would.
    void SetDelay(int milliseconds) { _delayMs = milliseconds; }
    // Pictures served so far.
    int BannerDownloads() const { return _bannerDownloads; }

    std::vector<Seen> Requests() const;
    std::vector<Seen> Requests(const std::string& path) const;

  private:
    struct Reply {
        int status;
        std::string body;
    };
    void Answer(const httplib::Request& req, httplib::Response& res);

    std::string _key;
    HttpsTestServer _server;
    mutable std::mutex _mutex;
    std::map<std::string, Reply> _replies;
    std::map<std::string, std::string> _banners;
    std::vector<Seen> _seen;
    std::atomic<int> _delayMs{0};
    std::atomic<int> _bannerDownloads{0};
};

}  // namespace qv::test
