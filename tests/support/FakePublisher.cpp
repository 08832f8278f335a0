/*
 * Answers account requests with canned or computed JSON, serves banner pictures, and records the
 * account requests for a test to inspect. The constructor stores the replies that need no server
 * address; Start adds the routes, starts the server and then builds the activity reply from its
 * banner URLs. Handlers and the test share the replies, pictures and record under one mutex, while
 * the delay and the download count are atomics.
 */
#include "tests/support/FakePublisher.h"

#include <chrono>
#include <thread>

#include "publisher/wire/MD5Maker.h"
#include "tests/support/TestPictures.h"

namespace qv::test {

std::string FakePublisher::Seen::Param(const std::string& key) const {
    // A missing parameter and an empty one both come back as an empty string.
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

FakePublisher::FakePublisher(std::string key) : _key(std::move(key)) {
    _replies["/v1/user/login"] = {200,
                                  R"({"errno":0,"data":{"need_real_name":1,"user_id":"u-1001"},"msg":""})"};
    _replies["/v1/user/giftcode"] = {200, R"({"errno":0,"data":[{"product":"金币","num":100}],"msg":"ok"})"};
    AddBanner("1.png", Png(64, 32, 230, 120, 30));
    AddBanner("2.jpg", Jpeg(64, 32, 40, 120, 220));
    AddBanner("3.png", Png(32, 32, 60, 180, 60));
}

void FakePublisher::Start() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
    for (const char* path : {"/v1/user/login", "/v1/user/setidcard", "/v1/activity", "/v1/user/giftcode"})
        _server.Routes().Get(path, handler);
    _server.Routes().Get(R"(/cdn/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(_server.Url("/banners/" + std::string(req.matches[1]), "localhost"), 302);
    });
    _server.Routes().Get(R"(/banners/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(_delayMs.load()));
        std::lock_guard lock(_mutex);
        const auto it = _banners.find(req.matches[1]);
        if (it == _banners.end()) {
            res.status = 404;
            return;
        }
        // Counted only once the picture is found, so neither a 404 nor the redirect from /cdn/
        // adds to it.
        ++_bannerDownloads;
        res.set_content(it->second, it->first.ends_with(".png") ? "image/png" : "image/jpeg");
    });
    _server.Start();
    std::lock_guard lock(_mutex);
    // A reply set through SetReply before Start is kept.
    if (!_replies.count("/v1/activity"))
        _replies["/v1/activity"] = {200, R"({"errno":0,"data":[)"
                                         R"({"img_url":")" +
                                             BannerUrl("1.png") +
                                             R"(","jump_url":"https://game.example/event/1"},)"
                                             R"({"img_url":")" +
                                             BannerUrl("2.jpg") +
                                             R"(","jump_url":"https://game.example/event/2"},)"
                                             R"({"img_url":")" +
                                             BannerUrl("3.png") +
                                             R"(","jump_url":"https://game.example/event/3"}],"msg":""})"};
}

void FakePublisher::SetReply(const std::string& path, int status, std::string body) {
    std::lock_guard lock(_mutex);
    _replies[path] = {status, std::move(body)};
}

void FakePublisher::AddBanner(const std::string& name, std::string bytes) {
    std::lock_guard lock(_mutex);
    _banners[name] = std::move(bytes);
}

void FakePublisher::Answer(const httplib::Request& req, httplib::Response& res) {
    // Sleeps before taking the lock, so delayed requests wait side by side and the test can still
    // call SetReply or Requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(_delayMs.load()));
    Seen seen;
    seen.path = req.path;
    seen.target = req.target;
    for (const auto& [k, v] : req.params) seen.params.emplace(k, v);
    // The signature is recomputed from the parameters as received. A mismatch is only recorded;
    // the reply stays the same.
    seen.signed_ok = seen.Param("sign") == Velmet::wire::MD5Maker::GenerateSignature(
                                               seen.Param("package_id"), seen.Param("time"), _key);
    std::lock_guard lock(_mutex);
    _seen.push_back(seen);
    // Computed from the request unless SetReply has stored a reply for this path. A 17-byte
    // id_card or an empty true_name gives can_entry_game 0, still with errno 0.
    if (req.path == "/v1/user/setidcard" && !_replies.count(req.path)) {
        const bool ok = seen.Param("id_card").size() == 18 && !seen.Param("true_name").empty();
        res.set_content(ok ? R"({"errno":0,"data":{"can_entry_game":1,"msg":""},"msg":""})"
                           : R"({"errno":0,"data":{"can_entry_game":0,"msg":"身份证号码有误"},"msg":""})",
                        "application/json");
        return;
    }
    const Reply& reply = _replies[req.path];
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
}

std::vector<FakePublisher::Seen> FakePublisher::Requests() const {
    std::lock_guard lock(_mutex);
    return _seen;
}

std::vector<FakePublisher::Seen> FakePublisher::Requests(const std::string& path) const {
    std::vector<Seen> out;
    // Loops over the copy the other overload makes under the lock; locking here as well would
    // deadlock, as the mutex is not recursive.
    for (const Seen& s : Requests())
        if (s.path == path) out.push_back(s);
    return out;
}

}  // namespace qv::test
