// The shipped boot scene, loaded on its own without running a frame: everything the boot needs is
// there and wired to the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIImage.h"
#include "gameplay/booting/FrameRateUnlocker.h"
#include "gameplay/booting/GameBooter.h"
#include "gameplay/booting/LoadingScreenTween.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveManager.h"

namespace qv {
namespace {

template <class T>
T* FindOne() {
    for (GameObject* root : Engine::Instance().Scenes().GetActiveScene()->RootObjects())
        if (T* c = root->GetComponentInChildren<T>()) return c;
    return nullptr;
}

TEST(BootContent, TheBootSceneRestoresTheCurrentLevelAndShowsTheLoad) {
    Engine engine;
    Content::Setup();
    LogCapture log;
    engine.Scenes().LoadScene(0);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;
    ASSERT_EQ(engine.Scenes().GetActiveScene()->BuildIndex(), 0);

    auto* saver = FindOne<AutomaticSaveLoad>();
    ASSERT_NE(saver, nullptr);
    SaveManager* manager = saver->GetSaveManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(saver->SaveAutomatically());
    EXPECT_NE(FindOne<FrameRateUnlocker>(), nullptr);
    EXPECT_NE(FindOne<LoadingScreenTween>(), nullptr);

    auto* booter = FindOne<GameBooter>();
    ASSERT_NE(booter, nullptr);
    ASSERT_NE(booter->ProgressBarImage(), nullptr);
    EXPECT_NE(booter->ProgressBarImage()->Fill(), FillMethod::None) << "a filled image";
    // The booter waits for the restore of its current level, so the save manager must restore it.
    const std::vector<Saveable<>*>& saveables = manager->Saveables();
    ASSERT_NE(booter->CurrentLevel(), nullptr);
    EXPECT_NE(std::find(saveables.begin(), saveables.end(), booter->CurrentLevel()), saveables.end());

    // Every saved value has its own key in the save file.
    std::set<std::string> guids;
    for (Saveable<>* saveable : saveables) {
        ASSERT_NE(saveable, nullptr);
        SCOPED_TRACE(saveable->Path());
        EXPECT_FALSE(saveable->GetGuid().empty());
        EXPECT_TRUE(guids.insert(saveable->GetGuid()).second) << "duplicate GUID " << saveable->GetGuid();
    }
}

}  // namespace
}  // namespace qv
