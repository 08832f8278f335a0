// Reward milestones: points kept between battles (never spent) that bring a fuller purse, a stronger house
// and a third unit kind to later battles, shown on the start screen with the next one.
#include <gtest/gtest.h>

#include "battle/rewards/RewardMilestone.h"
#include "battle/rewards/RewardTrack.h"
#include "battle/screens/SendButton.h"
#include "battle/screens/StartUI.h"
#include "battle/waves/SoliderSpawner.h"
#include "engine/core/Preferences.h"
#include "tests/battle/BattleFixture.h"

namespace qv::test {
namespace {

// Follows reward points from the saved preference to what they bring: start gold, house health, an
// unlocked button and the start screen's texts. The constructor builds a track of three milestones
// at 10, 20 and 40 points, which the tests share. Battle stores a point total and builds a scene
// that reads it, while the start screen test activates a StartUI on the same track. Points act as
// thresholds, so a battle leaves the stored total unchanged.
class RewardsTest : public BattleTest {
  protected:
    // Gold and health default to zero, for a milestone such as the paladin that brings neither and
    // serves as the key in locked_by.
    static RewardMilestone* Milestone(int points, const char* title, int gold = 0, float health = 0.f) {
        auto* m = Assets::Create<RewardMilestone>();
        m->points = points;
        m->title = title;
        m->start_gold = gold;
        m->house_health = health;
        return m;
    }
    RewardsTest() {
        purse = Milestone(10, "a fuller purse", 40);
        paladin = Milestone(20, "the paladin");
        keep = Milestone(40, "a stronger keep", 0, 250.f);
        track = Assets::Create<RewardTrack>();
        track->milestones = {keep, purse, paladin};  // in any order
    }
    // A battle as the scene has it, with the points won so far: the manager with the track, the screen,
    // the house and a paladin button locked by its milestone.
    void Battle(int points) {
        // Points and track are set before the manager is activated, and the manager comes before
        // the house and the button, whose raised health and lock depend on the milestones reached.
        Preferences::SetInt("RewardPoints", points);
        GameObject* managerObject = GameObject::CreateInactive("Game Manager");
        auto* manager = managerObject->AddComponent<GameManager>();
        manager->start_gold = 60;
        manager->rewards = track;
        managerObject->SetActive(true);
        GameObject* root = GameObject::CreateInactive("Battle Screen");
        root->AddComponent<GameStatusUI>();
        root->SetActive(true);
        House(Vec3(0.f), Data(500.f));
        auto* chapel = GameObject::Create("Chapel")->AddComponent<SoliderSpawner>();
        chapel->price = 100;
        GameObject* button = GameObject::CreateInactive("Paladin Button");
        button->AddComponent<UIButton>();
        auto* send = button->AddComponent<SendButton>();
        send->spawner.Reset(chapel);
        send->locked_by = paladin;
        button->SetActive(true);
        Frames(1);
    }

    RewardMilestone* purse;
    RewardMilestone* paladin;
    RewardMilestone* keep;
    RewardTrack* track;
};

TEST_F(RewardsTest, TheReachedMilestonesAddUpAndTheNextIsTheLowestNotReached) {
    struct Case {
        int points;
        const RewardMilestone* next;
        int gold;
        float health;
    };
    // A milestone counts from its exact total: 9 points still aim at purse, 10 reach it and give
    // 40 gold. At 39 the paladin has added neither gold nor health; at 40 keep adds 250 health and
    // no next one remains, hence null.
    const Case cases[] = {{0, purse, 0, 0.f},  {9, purse, 0, 0.f},       {10, paladin, 40, 0.f},
                          {39, keep, 40, 0.f}, {40, nullptr, 40, 250.f}, {500, nullptr, 40, 250.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(track->Next(c.points), c.next);
        EXPECT_EQ(track->StartGold(c.points), c.gold);
        EXPECT_EQ(track->HouseHealth(c.points), c.health);
    }
}

TEST_F(RewardsTest, ALaterBattleStartsWithWhatTheMilestonesBrought) {
    struct Case {
        int points;
        int gold;
        float house;
        bool paladin;
    };
    // Rewards add to the scene's own 60 gold and 500 health: 20 points give 60 + 40 = 100 gold and
    // the button, and 45 give 500 + 250 = 750 health as well.
    const Case cases[] = {{0, 60, 500.f, false}, {20, 100, 500.f, true}, {45, 100, 750.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Battle(c.points);
        EXPECT_EQ(GameManager::Get()->Gold(), c.gold);
        PlayerHouse* house = PlayerHouse::Get();
        EXPECT_EQ(house->MaxHealth(), c.house);
        EXPECT_EQ(house->model->healthy, c.house) << "at full health";
        EXPECT_EQ(GameObject::Find("Paladin Button") != nullptr, c.paladin);
        // Nearly dead, so that RecoverHealthy has to bring back the full 750 in the last case, not
        // the 500 of the house's data.
        house->model->healthy = 1.f;
        house->RecoverHealthy();
        EXPECT_EQ(house->model->healthy, c.house) << "healed to the raised maximum";
        EXPECT_EQ(Preferences::GetInt("RewardPoints", -1), c.points) << "nothing spent";
        // Battle builds under the same names again, so the old objects must be gone before the
        // next case, or Find and Get could return them.
        for (const char* name : {"Game Manager", "Battle Screen", "House", "Chapel", "Paladin Button"})
            if (GameObject* go = GameObject::Find(name)) Object::Destroy(go);
        Frames(1);
    }
}

TEST_F(RewardsTest, TheStartScreenShowsWhatIsWonAndTheNextMilestone) {
    struct Case {
        int points;
        const char* next;
        const char* unlocked;
    };
    const Case cases[] = {
        {0, "Next at 10 points: a fuller purse", ""},
        {25, "Next at 40 points: a stronger keep", "Unlocked: a fuller purse, the paladin"},
        {40, "Everything unlocked", "Unlocked: a fuller purse, the paladin, a stronger keep"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Preferences::SetInt("RewardPoints", c.points);
        GameObject* root = GameObject::CreateInactive("Start Screen");
        auto* ui = root->AddComponent<StartUI>();
        ui->rewards = track;
        ui->next_milestone.Reset(GameObject::Create("Next")->AddComponent<UIText>());
        ui->unlocked.Reset(GameObject::Create("Unlocked")->AddComponent<UIText>());
        // Lowest first, the order in which the expected texts name the unlocked rewards.
        track->milestones = {purse, paladin, keep};
        root->SetActive(true);
        EXPECT_EQ(ui->next_milestone->Text(), c.next);
        EXPECT_EQ(ui->unlocked->Text(), c.unlocked);
    }
}

}  // namespace
}  // namespace qv::test
