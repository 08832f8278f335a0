// Content files changed on disk while the game runs: a loaded asset takes the new values at once and says
// so in the log; a bad edit is a logged content error and the asset keeps what it had; a prefab's next
// instances follow its file; files nobody loaded are left alone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRef.h"
#include "engine/tuning/ContentWatcher.h"
#include "tests/support/TempContent.h"

namespace qv {
namespace {

class ContentWatcherTest : public ::testing::Test {
  protected:
    ContentWatcherTest() {
        content.Write("assets/Chime.asset.json", R"({ "type": "SoundEffect", "_volume": 0.4,
                                                        "_layers": [ { "frequency": 988 } ] })");
        content.Write(
            "prefabs/Lamp.prefab.json",
            R"({ "root": { "name": "Lamp", "components": [ { "type": "Light", "_intensity": 1 } ] } })");
    }
    // A later write can land within the file system's time resolution: step the clock past it.
    static void Later() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

    test::TempContent content;
};

TEST_F(ContentWatcherTest, AChangedAssetIsReloadedInPlaceAndABadEditKeepsWhatWasLoaded) {
    Engine engine;
    auto* chime = Assets::Load<SoundEffect>("assets/Chime");
    ContentWatcher& watcher = ContentWatcher::Get();
    watcher.ScanNow();  // the starting point
    LogCapture log;
    Later();
    content.Write("assets/Chime.asset.json", R"({ "type": "SoundEffect", "_volume": 0.7,
                                                    "_layers": [ { "frequency": 1200 } ] })");
    watcher.ScanNow();
    EXPECT_EQ(Assets::Load<SoundEffect>("assets/Chime"), chime) << "the same asset, everyone keeps it";
    EXPECT_FLOAT_EQ(chime->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(chime->Layers()[0].frequency, 1200.f);
    EXPECT_TRUE(log.Contains("Reloaded assets/Chime.asset.json", LogLevel::Info));

    for (const char* bad : {R"({ "type": "SoundEffect", "_volume": "loud" })", R"({ "type": "SoundEffect", )",
                            R"({ "type": "MusicTrack" })"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        Later();
        content.Write("assets/Chime.asset.json", bad);
        watcher.ScanNow();
        EXPECT_TRUE(log.Contains("Content error in a changed file")) << "logged, not thrown";
        EXPECT_FLOAT_EQ(chime->Volume(), 0.7f) << "kept";
    }
    // A file nobody loaded is not loaded by the watcher.
    log.Clear();
    content.Write("assets/Other.asset.json", R"({ "type": "SoundEffect" })");
    watcher.ScanNow();
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(ContentWatcherTest, APrefabsNextInstancesFollowItsFileAndTheWorkerFindsChangesByItself) {
    Engine engine;
    PrefabRef<> lamp(Assets::LoadPrefab("prefabs/Lamp"));
    GameObject* before = lamp.Instantiate();
    ContentWatcher& watcher = ContentWatcher::Get();
    watcher.Enable(0.01);
    Later();
    content.Write(
        "prefabs/Lamp.prefab.json",
        R"({ "root": { "name": "Lamp", "components": [ { "type": "Light", "_intensity": 3 } ] } })");
    LogCapture log;
    for (int i = 0; i < 500 && !log.Contains("Reloaded prefabs/Lamp.prefab.json", LogLevel::Info); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.Frame(1.f / 60.f);
    }
    ASSERT_TRUE(log.Contains("Reloaded prefabs/Lamp.prefab.json", LogLevel::Info));
    EXPECT_FLOAT_EQ(lamp.Instantiate()->GetComponent<Light>()->Intensity(), 3.f);
    EXPECT_FLOAT_EQ(before->GetComponent<Light>()->Intensity(), 1.f) << "what was made stays as it was";
}

}  // namespace
}  // namespace qv
