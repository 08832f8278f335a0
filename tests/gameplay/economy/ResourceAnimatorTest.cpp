/*
 * Plays gains through the two animators and steps the engine frame by frame to see when the money
 * changes and when the visuals return to their pools. A flying image credits its amount on arrival
 * at the counter icon, or at once when there is no icon; a floating number just shows an amount
 * and leaves the money alone. The frame counts carry the tests: at 1/16 s a frame, an image's 1.3
 * s flight ends in frame 21 and a number's 1 s rise in frame 16.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/WorldText.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/economy/AnimatedResourceEntity.h"
#include "gameplay/economy/ResourceTargetImage.h"
#include "tests/gameplay/economy/EconomyFixture.h"

namespace qv::test {
namespace {

// Base for tests with a counter on screen. Spawning the canvas enables its icon, which makes the
// icon the animator's target.
class FloatingImageTest : public EconomyFixture {
  protected:
    void SetUp() override {
        hud = SpawnHud();
        icon = hud->transform()->Find("Icon")->gameObject()->GetComponent<ResourceTargetImage>();
        ASSERT_NE(icon, nullptr);
    }
    // Images in flight are children of the icon, so the index follows their order under it.
    AnimatedResourceEntity* FlyingImage(int i = 0) const {
        return icon->transform()->GetChild(i)->gameObject()->GetComponent<AnimatedResourceEntity>();
    }

    GameObject* hud = nullptr;
    ResourceTargetImage* icon = nullptr;
};

TEST_F(FloatingImageTest, CreditsTheAmountOnlyWhenTheImageReachesTheIcon) {
    const Vec3 start(300.f, 200.f, 0.f);
    imageAnimator->Play(start, 5);
    EXPECT_EQ(money->RuntimeValue(), 0);
    ASSERT_EQ(icon->transform()->ChildCount(), 1);
    AnimatedResourceEntity* image = FlyingImage();
    EXPECT_TRUE(image->InFlight());
    ExpectVecNear(image->transform()->Position(), start);
    ExpectVecNear(image->transform()->LocalScale(), Vec3(0.f));

    Run(4);  // popping out, at most 100 screen units from where it started
    EXPECT_LE(glm::length(image->transform()->Position() - start), 100.f + 1e-3f);
    EXPECT_GT(image->transform()->LocalScale().x, 0.f);

    Run(16);  // 1.25 s: gliding onto the icon, still unpaid
    EXPECT_EQ(money->RuntimeValue(), 0);
    EXPECT_TRUE(image->gameObject()->ActiveSelf());
    EXPECT_EQ(imagePool->IdleCount(), 0u);

    Run(1);  // 1.3125 s: arrived
    EXPECT_EQ(money->RuntimeValue(), 5);
    EXPECT_FALSE(image->InFlight());
    EXPECT_FALSE(image->gameObject()->ActiveSelf());
    EXPECT_EQ(imagePool->IdleCount(), 1u);
    ExpectVecNear(image->transform()->LocalScale(), Vec3(1.f));
    EXPECT_TRUE(icon->Feedback().IsPlaying()) << "the icon bounces";

    // These 32 frames are longer than a whole flight, so a second credit from the same image would
    // show.
    RunFor(2.f);
    EXPECT_EQ(money->RuntimeValue(), 5) << "credited once";
    ExpectVecNear(icon->transform()->LocalScale(), Vec3(1.f));
}

TEST_F(FloatingImageTest, ASaveTakenDuringTheFlightDoesNotHoldTheAmount) {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // and clearing it first drops files left by an earlier run.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qv-economy-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    auto* saveManager = Assets::Create<SaveManager>();
    saveManager->SetSaveables({money});
    saveManager->RestoreAll();
    money->SetRuntimeValue(10);

    imageAnimator->Play(Vec3(500.f, 300.f, 0.f), 5);
    // Eight frames into the flight the money is still 10, and that is what gets saved. The next 16
    // frames bring the image past frame 21, so the running game reaches 15 while the save stays at
    // 10.
    RunFor(0.5f);
    ASSERT_TRUE(saveManager->SaveAll());
    RunFor(1.f);
    EXPECT_EQ(money->RuntimeValue(), 15);

    saveManager->RestoreAll();  // what the next start would find
    EXPECT_EQ(money->RuntimeValue(), 10);
    std::filesystem::remove_all(dir);
}

// Each image keeps its own clock: the first is launched at frame 0 and arrives in frame 21, the
// second at frame 8 and arrives in frame 29. The frames between them outlast the bounce, so the
// second arrival has to start it anew.
TEST_F(FloatingImageTest, TwoImagesPayOnTheirOwnArrivalsAndEachRestartsTheBounce) {
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 5);
    Run(8);  // 0.5 s
    imageAnimator->Play(Vec3(900.f, 400.f, 0.f), 7);
    Run(12);  // 1.25 s
    EXPECT_EQ(money->RuntimeValue(), 0);
    Run(1);  // the first arrives at 1.3 s
    EXPECT_EQ(money->RuntimeValue(), 5);
    EXPECT_FLOAT_EQ(icon->Feedback().Elapsed(), 0.f);
    Run(7);  // 1.75 s: the 0.3 s bounce is over
    EXPECT_EQ(money->RuntimeValue(), 5);
    EXPECT_FALSE(icon->Feedback().IsPlaying());
    EXPECT_TRUE(icon->Feedback().IsActive()) << "kept for replays";
    Run(1);  // the second arrives at 1.8 s
    EXPECT_EQ(money->RuntimeValue(), 12);
    EXPECT_TRUE(icon->Feedback().IsPlaying());
    EXPECT_FLOAT_EQ(icon->Feedback().Elapsed(), 0.f);
    EXPECT_EQ(imagePool->IdleCount(), 2u);
}

TEST_F(FloatingImageTest, ARestartedBounceBeginsAgainFromItsStart) {
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 1);
    Run(2);
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 1);
    Run(19);  // first arrival
    // The second image left at frame 2, so it arrives in frame 23, when the bounce has run 0.125 s
    // of its 0.3 s. An elapsed time of 0 proves a restart.
    Run(2);   // mid-bounce: the second arrives
    EXPECT_EQ(money->RuntimeValue(), 2);
    EXPECT_FLOAT_EQ(icon->Feedback().Elapsed(), 0.f);
    RunFor(1.f);
    ExpectVecNear(icon->transform()->LocalScale(), Vec3(1.f));  // ends at the icon's own size
}

TEST_F(FloatingImageTest, AnImageWhoseCanvasGoesAwayStillPays) {
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 5);
    RunFor(0.5f);
    // The image is a child of the icon and goes away with the canvas. The amount has to be paid
    // during this call, since no frame runs before the check.
    Object::Destroy(hud);  // the scene changes under the flight
    EXPECT_EQ(money->RuntimeValue(), 5);
    RunFor(2.f);
    EXPECT_EQ(money->RuntimeValue(), 5) << "paid once";
}

TEST_F(FloatingImageTest, TheTargetFollowsTheIconsEnabledState) {
    EXPECT_EQ(imageAnimator->ResourceTargetImage(), icon);
    icon->gameObject()->SetActive(false);
    EXPECT_EQ(imageAnimator->ResourceTargetImage(), nullptr);
    icon->gameObject()->SetActive(true);
    EXPECT_EQ(imageAnimator->ResourceTargetImage(), icon);

    // A second counter takes over; the first going away leaves it registered.
    GameObject* other = SpawnHud();
    auto* otherIcon = other->transform()->Find("Icon")->gameObject()->GetComponent<ResourceTargetImage>();
    EXPECT_EQ(imageAnimator->ResourceTargetImage(), otherIcon);
    // Disabling an icon clears the target only if that icon is the current one; here the second
    // has already replaced it.
    icon->SetEnabled(false);
    EXPECT_EQ(imageAnimator->ResourceTargetImage(), otherIcon);
}

// Flying coins credit their amount on arrival, and a balance near the 32-bit limit stops at it.
TEST_F(FloatingImageTest, ACreditAtTheLimitOfTheBalanceStopsThere) {
    // The first credit already passes the limit, by 2, and the second would overflow from any
    // positive balance. Both have to be clamped, not wrapped to a negative value.
    money->SetRuntimeValue(INT32_MAX - 3);
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 5);
    imageAnimator->Play(Vec3(310.f, 200.f, 0.f), INT32_MAX);
    RunFor(2.f);
    EXPECT_EQ(money->RuntimeValue(), INT32_MAX);
}

TEST_F(EconomyFixture, WithoutACounterIconACreditAtTheLimitStopsThere) {
    LogCapture log;
    money->SetRuntimeValue(INT32_MAX - 1);
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 4);
    EXPECT_EQ(money->RuntimeValue(), INT32_MAX);
}

TEST_F(EconomyFixture, WithoutACounterIconTheGainIsCreditedAtOnce) {
    LogCapture log;
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 4);
    EXPECT_EQ(money->RuntimeValue(), 4);
    // The second gain is paid in the same way but adds no log entry, so a missing icon does not
    // flood the log.
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 3);
    EXPECT_EQ(money->RuntimeValue(), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once";
    EXPECT_TRUE(log.Contains("No ResourceTargetImage"));
}

// An icon left without its image to bounce is a configuration error: logged with the icon as context,
// and images still fly to it and pay; only the bounce is missing.
TEST_F(EconomyFixture, AnIconWithoutItsImageIsLoggedAndImagesStillPay) {
    LogCapture log;
    GameObject* hud = SpawnHud();
    // Switches off the prefab's own icon so that the bare one becomes the target.
    hud->transform()->Find("Icon")->gameObject()->SetActive(false);
    // Created inactive so that the animator is set before the component is enabled; activation is
    // when the icon registers itself and reports the missing image.
    GameObject* bare = GameObject::CreateInactive("Bare icon");
    bare->transform()->SetParent(hud->transform(), false);
    auto* icon = bare->AddComponent<ResourceTargetImage>();
    icon->SetAnimator(imageAnimator);
    bare->SetActive(true);
    EXPECT_TRUE(log.Contains("has no _resourceImageScalable"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Entries().back().context, "Bare icon (ResourceTargetImage)");
    EXPECT_TRUE(icon->Feedback().IsNull());
    ASSERT_EQ(imageAnimator->ResourceTargetImage(), icon);
    imageAnimator->Play(Vec3(300.f, 200.f, 0.f), 3);
    RunFor(2.f);
    EXPECT_EQ(money->RuntimeValue(), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Floating numbers.

class FloatingTextTest : public EconomyFixture {
  protected:
    // The seller is turned and the camera pitched, so the tests can tell the seller's axes from
    // the camera's: drift along the seller's right shows up in z and leaves x unchanged.
    FloatingTextTest() {
        start = GameObject::Create("Seller")->transform();
        start->SetPosition(Vec3(2.f, 0.f, 3.f));
        start->SetEulerAngles(Vec3(0.f, 90.f, 0.f));  // its right axis is -z
        camera = GameObject::Create("Camera")->transform();
        camera->SetPosition(Vec3(0.f, 10.f, -8.f));
        camera->SetEulerAngles(Vec3(50.f, 0.f, 0.f));
    }
    // The text in use (one at a time in these tests).
    WorldText* LastText() const {
        GameObject* go = GameObject::Find("Floating Number");
        return go ? go->GetComponent<WorldText>() : nullptr;
    }

    Transform* start = nullptr;
    Transform* camera = nullptr;
};

TEST_F(FloatingTextTest, ARisesOverTheStartFacingTheViewAndGoesBackToItsPool) {
    struct Case {
        int amount;
        const char* shown;
    };
    const Case cases[] = {{40, "40"}, {15, "15"}, {0, "0"}, {1234567, "1234567"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        textAnimator->Play(start, camera, c.amount);
        WorldText* text = LastText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), c.shown);
        const Vec3 origin = start->Position() + Vec3(0.f, 1.f, 0.f);
        ExpectVecNear(text->transform()->Position(), origin);
        EXPECT_GT(glm::dot(text->transform()->Forward(), camera->Forward()), 0.999f);
        EXPECT_GT(glm::dot(text->transform()->Up(), camera->Up()), 0.999f) << "upright on screen";

        // After 15 frames, 0.9375 s, the number is still up; the 16th completes the second. Its
        // transform keeps the final position after deactivation, so the offset can still be
        // measured.
        Run(15);
        EXPECT_TRUE(text->gameObject()->ActiveSelf());
        Run(1);  // FloatingDuration
        EXPECT_FALSE(text->gameObject()->ActiveSelf());
        const Vec3 offset = text->transform()->Position() - origin;
        EXPECT_NEAR(offset.y, 2.f, 1e-4f) << "rises TextFloatingRandomRange.y";
        EXPECT_NEAR(offset.x, 0.f, 1e-4f) << "drifts along the start's right axis only";
        EXPECT_LE(std::abs(offset.z), 0.5f + 1e-4f);
    }
    EXPECT_EQ(textPool->IdleCount(), 1u) << "one text served every play";
}

TEST_F(FloatingTextTest, TheDriftCoversBothSidesWithinTheRange) {
    // Both start outside the allowed range of 0.5 to either side, so the first drift replaces
    // them. The fixture seeds the random generator, which makes the 40 draws repeatable.
    float lowest = 1.f, highest = -1.f;
    for (int i = 0; i < 40; ++i) {
        textAnimator->Play(start, camera, i);
        WorldText* text = LastText();
        Run(16);
        // Negated because the seller's right axis is -z; a positive value means a drift to its
        // right.
        const float side = -(text->transform()->Position().z - start->Position().z);
        lowest = std::min(lowest, side);
        highest = std::max(highest, side);
    }
    EXPECT_GE(lowest, -0.5f - 1e-4f);
    EXPECT_LE(highest, 0.5f + 1e-4f);
    EXPECT_LT(lowest, -0.2f);
    EXPECT_GT(highest, 0.2f);
}

TEST_F(FloatingTextTest, SeveralNumbersFloatAtOnceEachFromItsOwnText) {
    textAnimator->Play(start, camera, 1);
    Run(4);
    textAnimator->Play(start, camera, 2);
    EXPECT_EQ(textPool->IdleCount(), 0u);
    // Frame 16 ends the first number; the second, started at frame 4, follows in frame 20.
    Run(12);
    EXPECT_EQ(textPool->IdleCount(), 1u);
    Run(4);
    EXPECT_EQ(textPool->IdleCount(), 2u);
}

// With a merge window, a quick run of gains at one place is one number that adds them up and rises once
// the run is over; a gain after the window, or at another place, is a number of its own.
TEST_F(FloatingTextTest, GainsInQuickSuccessionAtOnePlaceShowAsOneGrowingNumber) {
    textAnimator->SetMergeWindow(0.3f);
    Transform* other = GameObject::Create("Bank")->transform();
    for (int sale = 0; sale < 8; ++sale) {  // a sale every 0.15 s, as at the market stall
        textAnimator->Play(start, camera, 5);
        // Two frames put 0.125 s between gains, inside the 0.3 s window, so all eight merge: 8
        // times 5 is 40.
        Run(2);
    }
    // Fetched while there is one number and kept, because the lookup by name could not tell it
    // from the second number below.
    WorldText* number = LastText();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Text(), "40");
    EXPECT_EQ(textPool->IdleCount(), 0u) << "one text in use, not eight";
    textAnimator->Play(other, camera, 7);  // elsewhere: its own number
    Run(1);
    EXPECT_EQ(number->Text(), "40");
    // The last gain came at frame 14 and this is frame 17. Without a new start the number would
    // have finished its rise at a height of 3, 2 units above its origin of 1.
    EXPECT_LT(number->transform()->Position().y, 2.f) << "it began its rise again at the last gain";
    Run(14);
    EXPECT_FALSE(number->gameObject()->ActiveSelf()) << "risen a full FloatingDuration after the last gain";
    Run(2);                                // the other number has risen too
    textAnimator->Play(start, camera, 5);  // long after the window: a new number
    EXPECT_EQ(LastText()->Text(), "5");
}

TEST_F(FloatingTextTest, WithoutAMergeWindowEveryGainIsANumberOfItsOwn) {
    // The test rests on the content leaving the window at 0, so a changed asset stops it here.
    ASSERT_EQ(textAnimator->MergeWindow(), 0.f);
    textAnimator->Play(start, camera, 5);
    Run(1);
    textAnimator->Play(start, camera, 5);
    EXPECT_EQ(textPool->IdleCount(), 0u);
    // The numbers started one frame apart, so the second needs frame 17 to finish.
    Run(16);
    EXPECT_EQ(textPool->IdleCount(), 2u) << "two texts served";
}

}  // namespace
}  // namespace qv::test
