// The town's designed route, played from boot on a fresh save by a player who does what the guidance
// says: gather wheat and sell it until the goal shown can be paid, then walk there (over the navigation
// mesh) and pay, or go and see the place it names. At every goal the marker is on screen or the edge
// arrow points the way; the minute of each purchase holds to the progression table of docs/economy.md
// within a margin, and the whole town is bought in 30 to 45 minutes.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/guidance/Guidance.h"
#include "gameplay/interactables/GatheringToolSeller.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/inventory/PileFullMark.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

// The progression table of docs/economy.md: the goal's hint, its price and the minute it is reached.
struct Planned {
    const char* goal;
    int price;
    double minute;
};
const Planned kTable[] = {
#include "tests/scenarios/progression/ProgressionTable.inc"
};
// A purchase may come this much earlier or later than planned (a share of its minute, at least 1.5 min).
constexpr double kMargin = 0.2;
constexpr double kMinMarginMinutes = 1.5;

constexpr Vec2 kMarketZone = test::TownTest::kMarketZone;
constexpr Vec2 kField1Zone = test::TownTest::kFieldZone;
constexpr Vec2 kField2Zone{-10.f, -8.f};

class Progression : public test::TownTest {
  protected:
    struct Reached {
        std::string goal;
        int price = 0;
        double at = 0;  // seconds from the town's start
    };

    IntVariable* MoneyValue() { return Assets::Load<IntVariable>("assets/pickables/variables/Money"); }
    Guidance& Guide(test::Scenario& s) { return *s.Get<Guidance>("Guidance"); }

    // Every frame: what came in (payments do not count against it), sampled once a second.
    void Track(test::Scenario& s) {
        const int money = MoneyValue()->RuntimeValue();
        if (money > _lastMoney) _earned += money - _lastMoney;
        _lastMoney = money;
        const double t = s.Now() - _start;
        while (static_cast<double>(_earnedBySecond.size()) <= t) _earnedBySecond.push_back(_earned);
    }
    bool Until(test::Scenario& s, const std::function<bool()>& done, double seconds) {
        return s.RunUntil(
            [&] {
                Track(s);
                return done();
            },
            seconds);
    }
    // Coins a second earned over the minute before (or after) a moment.
    double IncomeAround(double at, bool after) const {
        const auto sample = [&](double t) {
            const size_t i = static_cast<size_t>(std::clamp(t, 0.0, double(_earnedBySecond.size() - 1)));
            return static_cast<double>(_earnedBySecond[i]);
        };
        const double from = after ? at : std::max(0.0, at - 60.0);
        const double to = after ? std::min(at + 60.0, double(_earnedBySecond.size() - 1)) : at;
        return to > from ? (sample(to) - sample(from)) / (to - from) : 0.0;
    }

    // Steers through the corners of the navigation mesh's path and stands at the end.
    void Go(test::Scenario& s, Vec2 to) {
        NavMeshPath path;
        const Vec2 from = Where(s);
        std::vector<Vec2> corners;
        if (NavMesh::CalculatePath(Vec3(from.x, 0.f, from.y), Vec3(to.x, 0.f, to.y), path))
            for (size_t i = 1; i + 1 < path.corners.size(); ++i)
                corners.emplace_back(path.corners[i].x, path.corners[i].z);
        corners.push_back(to);
        s.Press(kTouch);
        s.Step();
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec2 target = corners[i];
            const float reach = i + 1 == corners.size() ? 0.2f : 0.35f;
            const bool arrived = Until(
                s,
                [&] {
                    const Vec2 way = target - Where(s);
                    if (glm::length(way) < reach) return true;
                    s.DragTo(kTouch + glm::normalize(way) * kDrag);
                    return false;
                },
                40.0);
            ASSERT_TRUE(arrived) << "heading for " << target.x << ", " << target.y << " stuck at "
                                 << Where(s).x << ", " << Where(s).y;
        }
        s.Release();
        s.Step(3);
        Track(s);
    }

    int Capacity(test::Scenario& s) {
        return s.Get<InventoryManager>("Player")->Visible().Layout().GetCapacity();
    }

    // One trip: a full back at the field, sold at the market stall.
    void GatherAndSell(test::Scenario& s, bool secondField) {
        ASSERT_NO_FATAL_FAILURE(Go(s, secondField ? kField2Zone : kField1Zone));
        Until(
            s, [&] { return Carried(s) >= Capacity(s); }, 30.0);
        EXPECT_TRUE(s.Get<PileFullMark>("Player")->Shown() || Carried(s) < Capacity(s));
        ASSERT_NO_FATAL_FAILURE(Go(s, kMarketZone));
        ASSERT_TRUE(Until(
            s, [&] { return Carried(s) == 0; }, 20.0))
            << "carrying " << Carried(s);
        Until(
            s, [] { return false; }, 0.5);
    }

    // The guidance shows the way: its marker is on screen, or the edge arrow is out.
    void ExpectTheWayShown(test::Scenario& s, const char* goal) {
        Guidance& g = Guide(s);
        GameObject* marker = s.Find("Guidance/Marker");
        const Vec3 seen =
            Camera::Main()->WorldToScreenPoint(marker ? marker->transform()->Position() : g.TargetPosition());
        const bool onScreen = seen.z > 0.f && seen.x >= 0.f && seen.y >= 0.f &&
                              seen.x <= static_cast<float>(Screen::Width()) &&
                              seen.y <= static_cast<float>(Screen::Height());
        EXPECT_TRUE((onScreen && marker) || g.EdgeArrowShown()) << "no way shown to '" << goal << "'";
        EXPECT_NE(s.Find("Guidance/Hint Canvas/Hint"), nullptr) << "no goal line for '" << goal << "'";
    }

    void TapBuy(test::Scenario& s, Transform* stand) {
        Transform* button = stand->Find("Offer/Buy");
        ASSERT_NE(button, nullptr);
        Until(
            s, [&] { return button->gameObject()->ActiveInHierarchy(); }, 3.0);
        s.RunFor(0.6);
        const auto corners = button->gameObject()->GetComponent<RectTransform>()->WorldCorners();
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(0.5f * (corners[0] + corners[2]));
        s.Press(Vec2(screen));
        s.Step(2);
        s.Release();
        s.Step(2);
    }

    // The price asked at the goal's tag (part of it may have been paid in passing).
    static int FullPrice(const GuidanceStep& step) {
        if (step.doneWhen != GuidanceTrigger::Bought) return 0;
        if (const auto* stand = step.target->GetComponent<GatheringToolSeller>()) return stand->Price();
        const auto* unlocker = step.target->GetComponent<Unlocker>();
        return unlocker ? unlocker->RequiredResource() : 0;
    }

    // Plays one goal to its end.
    void Play(test::Scenario& s, const GuidanceStep& step, bool& secondField) {
        const Vec3 at = Guide(s).TargetPosition();
        const Vec2 where(at.x, at.z);
        const int32_t shown = Guide(s).CurrentStep();
        switch (step.doneWhen) {
            case GuidanceTrigger::PickUp:
                ASSERT_NO_FATAL_FAILURE(Go(s, kField1Zone));
                Until(
                    s, [&] { return Carried(s) >= Capacity(s); }, 30.0);
                break;
            case GuidanceTrigger::Sale:
                ASSERT_NO_FATAL_FAILURE(Go(s, kMarketZone));
                Until(
                    s, [&] { return Carried(s) == 0; }, 20.0);
                break;
            case GuidanceTrigger::Visited:
                ASSERT_NO_FATAL_FAILURE(Go(s, where));
                break;
            case GuidanceTrigger::Payment:
            case GuidanceTrigger::Bought: {
                while (MoneyValue()->RuntimeValue() < Guide(s).CurrentPrice())
                    ASSERT_NO_FATAL_FAILURE(GatherAndSell(s, secondField));
                if (auto* stand = step.target->GetComponent<GatheringToolSeller>()) {
                    ASSERT_NO_FATAL_FAILURE(Go(
                        s, Vec2(stand->transform()->Position().x, stand->transform()->Position().z - 1.6f)));
                    ASSERT_NO_FATAL_FAILURE(TapBuy(s, stand->transform()));
                } else {
                    ASSERT_NO_FATAL_FAILURE(Go(s, where));
                }
                if (step.target->Name() == "Unlock Second Wheat Field") secondField = true;
                break;
            }
        }
        ASSERT_TRUE(Until(
            s, [&] { return Guide(s).CurrentStep() != shown; }, 30.0))
            << "the goal '" << step.hint << "' did not end; the player at " << Where(s).x << ", "
            << Where(s).y << " with " << MoneyValue()->RuntimeValue() << " coins, " << Guide(s).CurrentPrice()
            << " to pay";
    }

    double _start = 0;
    int _lastMoney = 0;
    int _earned = 0;
    std::vector<int> _earnedBySecond;
};

TEST_F(Progression, TheDesignedRouteLedByTheGuidanceHoldsToTheTable) {
    test::Scenario s({.fixedDt = 1.f / 30.f, .dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    _start = s.Now();
    _lastMoney = MoneyValue()->RuntimeValue();
    std::vector<Reached> reached;
    bool secondField = false;
    while (!Guide(s).Done() && s.Now() - _start < 60.0 * 60.0) {
        const int32_t index = Guide(s).CurrentStep();
        const GuidanceStep step = Guide(s).Steps()[static_cast<size_t>(index)];
        SCOPED_TRACE(step.hint);
        Until(
            s, [] { return false; }, 0.1);
        ASSERT_NO_FATAL_FAILURE(ExpectTheWayShown(s, step.hint.c_str()));
        const int price = FullPrice(step);
        ASSERT_NO_FATAL_FAILURE(Play(s, step, secondField));
        reached.push_back({step.hint, price, s.Now() - _start});
    }
    ASSERT_TRUE(Guide(s).Done()) << "the route is not done after an hour";
    EXPECT_EQ(s.Find("Guidance/Marker"), nullptr) << "everything done: nothing shown";

    // The table as played, for docs/economy.md.
    std::printf(
        "| # | goal | price | income before (coins/s) | income after | time to afford | reached at |\n");
    for (size_t i = 0; i < reached.size(); ++i) {
        const Reached& r = reached[i];
        const double before = IncomeAround(r.at, false), after = IncomeAround(r.at, true);
        std::printf("| %zu | %s | %d | %.1f | %.1f | %s | %.1f min |\n", i + 1, r.goal.c_str(), r.price,
                    before, after,
                    r.price > 0 && before > 0 ? (std::to_string(int(r.price / before)) + " s").c_str() : "-",
                    r.at / 60.0);
    }

    ASSERT_EQ(reached.size(), std::size(kTable)) << "the route and the table list the same goals";
    for (size_t i = 0; i < reached.size(); ++i) {
        SCOPED_TRACE(kTable[i].goal);
        EXPECT_EQ(reached[i].goal, kTable[i].goal);
        EXPECT_EQ(reached[i].price, kTable[i].price);
        const double margin = std::max(kMinMarginMinutes, kTable[i].minute * kMargin);
        EXPECT_NEAR(reached[i].at / 60.0, kTable[i].minute, margin);
    }
    const double total = reached.back().at / 60.0;
    EXPECT_GE(total, 30.0);
    EXPECT_LE(total, 45.0);
}

}  // namespace
}  // namespace qv
