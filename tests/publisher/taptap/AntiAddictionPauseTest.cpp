#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/UIText.h"
#include "publisher/taptap/AntiAddictionPause.h"
#include "tests/publisher/taptap/RecordingSdk.h"
#include "tests/publisher/taptap/TapTapFixture.h"

namespace qv::test {
using namespace qv::taptap;
namespace {

// The pause reads the platform's permission every frame; the recording SDK lets the test set it.
class AntiAddictionPauseTest : public TapTapFixture {
  protected:
    // The raw SDK pointer is taken before ownership moves to TapPlatform. The root stays inactive
    // until the panel and text are set, so the pause has both when it wakes.
    AntiAddictionPauseTest() {
        auto s = std::make_unique<RecordingSdk>();
        sdk = s.get();
        TapPlatform::Install(std::move(s));
        GameObject* root = GameObject::CreateInactive("TapTap");
        panel = GameObject::Create("Play Stopped");
        panel->transform()->SetParent(root->transform());
        text = panel->AddComponent<UIText>();
        pause = root->AddComponent<AntiAddictionPause>();
        pause->SetPanel(panel);
        pause->SetMessage(text);
        root->SetActive(true);
    }
    void Permit(bool allowed, int code = 0, std::string message = "") {
        sdk->permission = {allowed, code, std::move(message)};
    }

    RecordingSdk* sdk = nullptr;
    GameObject* panel = nullptr;
    UIText* text = nullptr;
    AntiAddictionPause* pause = nullptr;
};

TEST_F(AntiAddictionPauseTest, PlayStopsWithTheMessageAndResumesAtTheScaleItHad) {
    // The pause hides the panel on waking, before any frame has run.
    EXPECT_FALSE(panel->ActiveSelf());
    Time::SetTimeScale(0.75f);
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.75f);
    Permit(false, 200, "come back at eight");
    Frames(1);
    EXPECT_TRUE(pause->Stopped());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->Text(), "come back at eight");
    const double before = Time::Now();
    Frames(30);
    // Frames go on while stopped, but at scale 0 they add nothing to game time.
    EXPECT_EQ(Time::Now(), before);
    // Another reason while stopped: the new message shows.
    Permit(false, 201, "used up");
    Frames(1);
    EXPECT_EQ(text->Text(), "used up");
    Permit(true);
    Frames(1);
    EXPECT_FALSE(pause->Stopped());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.75f);
}

TEST_F(AntiAddictionPauseTest, AScaleSetWhileStoppedIsWhatPlayResumesAt) {
    Permit(false, 200, "stop");
    Frames(1);
    Time::SetTimeScale(1.f);  // a screen of the game closing, say
    Frames(1);
    // The pause puts the scale back to 0 and remembers the 1 for later. The 0.5 set next replaces
    // it, so the latest value wins.
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Time::SetTimeScale(0.5f);
    Frames(1);
    Permit(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(AntiAddictionPauseTest, LeavingTheSceneWhileStoppedDoesNotFreezeTheNextOne) {
    Permit(false, 202, "verify");
    Frames(1);
    // Destroyed while still stopped, the pause must hand the scale back itself, since no later
    // permission can reach it.
    Object::Destroy(pause->gameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace qv::test
