// What the player sees of the fight: health bars, hit flashes, the house's danger warning and the camera
// on the front.
#include <gtest/gtest.h>

#include "battle/view/FrontCamera.h"
#include "battle/view/HealthBar.h"
#include "battle/view/HitFlash.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Camera.h"
#include "engine/core/MeshRenderer.h"
#include "tests/battle/BattleFixture.h"

namespace qv::test {
namespace {

// Puts a battle's view components through a few frames and compares what they show with the health
// or positions they are fed. Most tests write health straight into a model, let Frames() run a
// step of a quarter second, then read the bar, colour or sound count. The camera test instead
// changes who stands on the field and asks for the front directly. Order matters throughout:
// resting colours are read before the blow or danger that changes them, and a frame must pass
// before a bar reflects new health.
class ViewTest : public BattleTest {
  protected:
    // A model with a body mesh, a health bar and a hit flash, as the unit prefabs have them.
    static CharacterModel* Dummy(float health, const Vec3& at = Vec3(0.f)) {
        // The unit stays inactive until its data, body mesh, health bar and flash are all in
        // place, so none of them starts on a half-built object.
        GameObject* go = GameObject::CreateInactive("Dummy");
        go->transform()->SetPosition(at);
        go->AddComponent<CharacterModel>()->model = Data(health);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(go->transform(), false);
        body->AddComponent<MeshRenderer>()->SetColor(Vec4(0.2f, 0.4f, 0.8f, 1.f));
        go->AddComponent<HealthBar>();
        go->AddComponent<HitFlash>();
        go->SetActive(true);
        return go->GetComponent<CharacterModel>();
    }
    // The path may step through children, as in "Health Bar/Fill". Nothing is checked on the way,
    // so it must name an existing object that carries a MeshRenderer.
    static MeshRenderer* Mesh(const CharacterModel* m, const char* path) {
        return m->transform()->Find(path)->gameObject()->GetComponent<MeshRenderer>();
    }
};

TEST_F(ViewTest, TheHealthBarFollowsTheHealthTurnsRedFromAThirdAndGoesWithTheUnit) {
    CharacterModel* unit = Dummy(90.f);
    const HealthBar* bar = unit->GetComponent<HealthBar>();
    struct Case {
        float health, shown;
        bool danger, visible;
    };
    // With a maximum of 90 a third is 30, and the limit itself counts as danger: 30.01 is still
    // calm, 30 is not. At 0 the danger stays on but the bar is hidden.
    const Case cases[] = {
        {90.f, 1.f, false, true},      {45.f, 0.5f, false, true},     {30.01f, 30.01f / 90.f, false, true},
        {30.f, 1.f / 3.f, true, true}, {5.f, 5.f / 90.f, true, true}, {0.f, 0.f, true, false}};
    for (const Case& c : cases) {
        unit->healthy = c.health;
        Frames(1);
        SCOPED_TRACE(c.health);
        EXPECT_FLOAT_EQ(bar->Shown(), c.shown);
        EXPECT_EQ(bar->InDanger(), c.danger);
        GameObject* shown = unit->transform()->Find(HealthBar::kObjectName)->gameObject();
        EXPECT_EQ(shown->ActiveSelf(), c.visible);
        if (c.visible) {
            // The fill shows the share through its x scale, so 45 of 90 gives 0.5.
            EXPECT_NEAR(shown->transform()->Find("Fill")->LocalScale().x, c.shown, 1e-5f);
        }
    }
}

TEST_F(ViewTest, ABlowLightsTheUnitButNotItsHealthBarForAMoment) {
    CharacterModel* unit = Dummy(100.f);
    MeshRenderer* body = Mesh(unit, "Body");
    const Vec4 own = body->Color();
    const Vec4 fill = Mesh(unit, "Health Bar/Fill")->Color();
    Frames(1);
    unit->GetHit(10, nullptr);
    // No frame runs between the blow and this check, so the colour has to change within GetHit
    // itself.
    EXPECT_NE(body->Color(), own);
    EXPECT_TRUE(unit->GetComponent<HitFlash>()->Flashing());
    EXPECT_EQ(Mesh(unit, "Health Bar/Back")->Color().r, 0.08f) << "the bar is not lit";
    Frames(1);  // a quarter second: past the flash
    EXPECT_EQ(body->Color(), own);
    EXPECT_FALSE(unit->GetComponent<HitFlash>()->Flashing());
    EXPECT_EQ(Mesh(unit, "Health Bar/Fill")->Color(), fill);
}

TEST_F(ViewTest, TheHouseBelowAThirdSoundsTheAlarmOnceAndItsBarTurnsRedUntilHealed) {
    GameStatusUI* screen = Screen();
    Tutorial(screen)->SetActive(false);
    auto* alarm = Assets::Create<SoundEffect>();
    // Without a minimum interval the effect's own pacing cannot swallow a start, so the counts
    // below depend on the house alone.
    alarm->SetMinInterval(0.f);
    alarm->SetLayers({ToneLayer{.frequency = 880, .duration = 0.2f}});
    screen->danger_sound = alarm;
    const Vec4 green = screen->healthy->FillColor();
    PlayerHouse* house = House(Vec3(0.f), Data(300.f));
    Frames(1);
    // 101 of 300 is just above a third, and 100 below is exactly a third, which already raises the
    // alarm.
    house->model->healthy = 101.f;
    Frames(2);
    EXPECT_EQ(AudioService::Get().Starts(alarm), 0);
    house->model->healthy = 100.f;
    Frames(1);
    EXPECT_TRUE(Manager()->HouseInDanger());
    EXPECT_EQ(AudioService::Get().Starts(alarm), 1);
    EXPECT_EQ(screen->healthy->FillColor(), screen->danger_color);
    house->model->healthy = 40.f;
    Frames(3);
    EXPECT_EQ(AudioService::Get().Starts(alarm), 1) << "once, not every frame";
    // Called without an amount it heals fully. Leaving the danger zone is what lets the alarm
    // sound a second time.
    house->RecoverHealthy();
    Frames(1);
    EXPECT_FALSE(Manager()->HouseInDanger());
    EXPECT_EQ(screen->healthy->FillColor(), green);
    house->model->healthy = 50.f;
    Frames(1);
    EXPECT_EQ(AudioService::Get().Starts(alarm), 2) << "and again the next time";
}

TEST_F(ViewTest, TheCameraFramesTheFrontBetweenTheArmies) {
    Screen();
    House(Vec3(0.f, 0.f, -15.f), Data(300.f));
    GameObject* eye = GameObject::Create("Main Camera");
    eye->AddComponent<Camera>();
    auto* camera = eye->AddComponent<FrontCamera>();
    Frames(1);
    EXPECT_EQ(camera->Front(), Vec3(0.f, 0.f, -6.f)) << "an empty field: the resting point";
    CharacterAI* near = Unit("Near", Vec3(4.f, 0.f, 8.f), 1, Data(), false);
    CharacterAI* far = Unit("Far", Vec3(0.f, 0.f, 11.f), 1, Data(), false);
    Manager()->AddEnemy(near->gameObject());
    Manager()->AddEnemy(far->gameObject());
    // Near is at x 4 and z 8, so half its sideways offset gives x 2 while its depth is taken
    // whole. Front() answers for the new raiders without a frame in between.
    EXPECT_EQ(camera->Front(), Vec3(2.f, 0.f, 8.f)) << "the raider nearest the house, leaning across by half";
    CharacterAI* out = Unit("Out", Vec3(0.f, 0.f, 2.f), 0, Data(), false);
    Manager()->AddSoldier(out->model.get());
    Manager()->AddSoldier(Unit("Home", Vec3(0.f, 0.f, -10.f), 0, Data(), false)->model.get());
    // Out at z 2 is further forward than Home at z -10. Halfway between (2, 0, 8) and (0, 0, 2)
    // lies (1, 0, 5).
    EXPECT_EQ(camera->Front(), Vec3(1.f, 0.f, 5.f)) << "halfway to the castle's unit furthest out";
    near->model->GoDead();
    far->model->GoDead();
    out->model->GoDead();
    // Home stands at z -10, but the front goes no further back than -9.
    EXPECT_EQ(camera->Front(), Vec3(0.f, 0.f, -9.f)) << "the one left, kept within the field's depths";
    // Ten seconds give the camera time to settle 16 above and 13 behind the front, at (0, 16, -22)
    // for a front of (0, 0, -9).
    Frames(40);
    EXPECT_NEAR(glm::distance(eye->transform()->Position(), camera->Front() + Vec3(0.f, 16.f, -13.f)), 0.f,
                0.01f);
}

}  // namespace
}  // namespace qv::test
