#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/net/Browser.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITexture.h"
#include "publisher/client/ActivitySlot.h"
#include "publisher/client/ApiClient.h"
#include "publisher/client/EntryGame.h"
#include "tests/publisher/PublisherFixture.h"
#include "tests/support/FakePublisher.h"

namespace qv::test {

// The game's entry screen prefab against a fake publisher server; the signing key comes from
// publisher.json in the data folder, the address and package from the command line's settings.
class EntryTest : public ::testing::Test {
  protected:
    static constexpr const char* kKey = "k3y-secret";

    EntryTest() {
        Application::SetPersistentDataPath(data.String());
        Preferences::Reload();
        Velmet::PublisherSettings::Reset();
        Velmet::wire::RequestTime::SetFixedForTests("");
        Velmet::EntryGame::first_in = true;
        net::Browser::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        publisher.Start();
        data.Write("publisher.json", std::string(R"({ "key": ")") + kKey + R"(" })");
        Velmet::PublisherSettings::Values flags;
        flags.server_url = publisher.Origin();
        flags.package_id = "7";
        flags.game_version = "1.0";
        flags.ca_file = publisher.CaFile();
        Velmet::PublisherSettings::Load(data.String(), flags);
        net::HttpClient::Get().SetCaFile(Velmet::PublisherSettings::CaFile());
    }
    ~EntryTest() override {
        net::Browser::SetLauncher(nullptr);
        Velmet::wire::RequestTime::SetFixedForTests("");
        Velmet::PublisherSettings::Reset();
    }

    // An entry screen as the levels place it; its login starts on its first frame.
    Velmet::EntryGame* Open() {
        Prefab* prefab = Assets::LoadPrefab("prefabs/publisher/EntryScreen");
        GameObject* root = prefab ? prefab->Instantiate() : nullptr;
        return root ? root->GetComponent<Velmet::EntryGame>() : nullptr;
    }

    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for a while: long enough for a request that was going to be sent to be answered.
    void Settle(double seconds = 0.6) {
        RunUntil([] { return false; }, seconds);
    }
    size_t Count(const char* path) const { return publisher.Requests(path).size(); }
    bool WaitFor(const char* path, size_t count = 1) {
        return RunUntil([&] { return Count(path) >= count; });
    }

    static bool Shown(const qv::Ref<Transform>& panel) { return panel && panel->gameObject()->ActiveSelf(); }

    TempDir data{"qv_entry"};
    FakePublisher publisher{kKey};
    Engine engine;
    std::vector<std::string> opened;
};

}  // namespace qv::test
