#pragma once
#include <memory>
#include <string>
#include <vector>

#include "publisher/taptap/sdk/TapSdk.h"

namespace qv::test {

// An SDK that records what the game calls, in order, with the values passed, and answers only when the
// test completes the requests it handed out.
class RecordingSdk final : public taptap::TapSdk {
  public:
    void Init(const taptap::TapConfig& c) override {
        calls.push_back("Init " + c.client_id + " " + c.client_token + " " + c.server_url + " " +
                        (c.region == taptap::TapRegion::MainlandChina ? "MainlandChina" : "Global"));
    }
    void InitLogin(const std::string& client_id) override { calls.push_back("InitLogin " + client_id); }
    std::shared_ptr<taptap::TapTask<taptap::AccessToken>> Login() override {
        calls.push_back("Login");
        logins.push_back(std::make_shared<taptap::TapTask<taptap::AccessToken>>());
        return logins.back();
    }
    std::shared_ptr<taptap::TapTask<taptap::TapProfile>> FetchProfile() override {
        calls.push_back("FetchProfile");
        profiles.push_back(std::make_shared<taptap::TapTask<taptap::TapProfile>>());
        return profiles.back();
    }
    void SetAntiAddictionCallback(std::shared_ptr<taptap::AntiAddictionCallback> cb) override {
        calls.push_back("SetAntiAddictionCallback");
        callback = cb;
    }
    void InitAntiAddiction(const taptap::AntiAddictionConfig& c,
                           std::shared_ptr<taptap::AntiAddictionCallback> cb) override {
        calls.push_back("InitAntiAddiction " + c.game_id +
                        (c.show_switch_account ? " switch" : " no-switch") +
                        (cb == callback ? " same-callback" : " other-callback"));
        active = c;
    }
    taptap::AntiAddictionConfig& ActiveAntiAddictionConfig() override {
        calls.push_back("ActiveAntiAddictionConfig");
        return active;
    }
    void StartupWithTapTap(const std::string& id) override { calls.push_back("StartupWithTapTap " + id); }
    const taptap::PlayPermission& CurrentPlayPermission() const override { return permission; }
    void RunCallbacks() override {}

    std::vector<std::string> calls;
    std::shared_ptr<taptap::AntiAddictionCallback> callback;
    taptap::AntiAddictionConfig active;
    taptap::PlayPermission permission;
    std::vector<std::shared_ptr<taptap::TapTask<taptap::AccessToken>>> logins;
    std::vector<std::shared_ptr<taptap::TapTask<taptap::TapProfile>>> profiles;
};

}  // namespace qv::test
