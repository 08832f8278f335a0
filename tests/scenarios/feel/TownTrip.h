#pragma once
// Getting about the real town in a headless playthrough: waiting for it to open after the boot scene,
// walking with the joystick, carrying wheat and reading the balance.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIText.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/inventory/InventoryManager.h"
#include "tests/scenarios/Scenario.h"

namespace qv::test {

struct TownTrip {
    static constexpr int kTownIndex = 1;
    static constexpr Vec2 kTouch{640.f, 200.f};
    static constexpr float kDrag = 120.f;
    // Points of the town (x, z).
    static constexpr Vec2 kFieldZone{0.f, -8.f};
    static constexpr Vec2 kSquare{0.f, 0.f};
    static constexpr Vec2 kMarketZone{-10.4f, 0.f};
    static constexpr Vec2 kFirstPriceTag{-10.f, -8.f};  // the second field, 30

    static std::string FreshDir(const char* name) {
        static std::atomic<int> n{0};
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }

    // Boots from the boot scene until the town is up.
    static void WaitForTown(Scenario& s) {
        ASSERT_TRUE(s.RunUntil(
            [] {
                const Scene* active = Engine::Instance().Scenes().GetActiveScene();
                return active && active->BuildIndex() == kTownIndex && GameObject::Find("Player");
            },
            60.0))
            << "the boot scene never opened the town";
        s.RunFor(0.5);  // settle on the ground
    }

    static Vec2 Where(Scenario& s) {
        const Vec3 p = s.Find("Player")->transform()->Position();
        return Vec2(p.x, p.z);
    }

    // Steers with the joystick straight to a point, re-aiming every frame, and stands there.
    static void WalkTo(Scenario& s, Vec2 target) {
        s.Press(kTouch);
        s.Step();
        const bool arrived = s.RunUntil(
            [&] {
                const Vec2 to = target - Where(s);
                if (glm::length(to) < 0.2f) return true;
                s.DragTo(kTouch + glm::normalize(to) * kDrag);
                return false;
            },
            15.0);
        s.Release();
        s.Step(3);
        ASSERT_TRUE(arrived) << "stuck at " << Where(s).x << ", " << Where(s).y;
        ASSERT_TRUE(s.Get<QuorviaMover>("Player")->IsInteractable());
    }

    static int Carried(Scenario& s) { return s.Get<InventoryManager>("Player")->Visible().Count(); }
    static int Money(Scenario& s) {
        const UIText* amount = s.Get<UIText>("Money Counter/Amount");
        return amount ? std::stoi(amount->Text()) : -1;
    }

    // Gathers a full back at the wheat field and sells it all at the market stall.
    static void GatherAndSell(Scenario& s) {
        WalkTo(s, kFieldZone);
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 8; }, 20.0)) << "carrying " << Carried(s);
        WalkTo(s, kSquare);
        WalkTo(s, kMarketZone);
        ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 0; }, 10.0)) << "carrying " << Carried(s);
        s.RunFor(0.5);  // the last sheaf lands and is paid
    }
};

}  // namespace qv::test
