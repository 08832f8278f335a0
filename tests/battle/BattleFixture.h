#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/screens/GameStatusUI.h"
#include "battle/screens/TutrialUI.h"
#include "battle/units/CharacterAI.h"
#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "battle/waves/GameManager.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "tests/support/TempDir.h"

namespace qv::test {

// A small battlefield built in code: flat marked ground from x -5 to 57 and z -10 to 10 with its navigation
// mesh, units made like the shipped templates (kinematic capsule, animator, agent, model, AI), and a frame
// of a quarter second, exact in binary, so that timers meet their boundaries exactly.
class BattleTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.25f;

    BattleTest() {
        Application::SetPersistentDataPath(data.String());
        Random::InitState(7);
        GameObject* level = GameObject::Create("Field");
        level->AddComponent<NavMeshSource>();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetParent(level->transform(), false);
        ground->transform()->SetPosition(Vec3(26.f, -0.5f, 0.f));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(62.f, 1.f, 20.f));
        auto* surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        surface->SetAgentRadius(0.35f);
        surface->SetCellSize(0.25f);
        surface->Build();
    }

    static SoliderData* Data(float healthy = 100.f, int attack = 10, float radius = 1.f, float walk = 1.f) {
        auto* d = Assets::Create<SoliderData>();
        d->healthy = healthy;
        d->attack = attack;
        d->attack_radius = radius;
        d->walk_speed = walk;
        return d;
    }

    // A unit standing at pos; its first frame (the entry into Idle) is still to come.
    static CharacterAI* Unit(const std::string& name, const Vec3& pos, int team, SoliderData* data,
                             bool work = true) {
        GameObject* go = GameObject::CreateInactive(name);
        go->transform()->SetPosition(pos);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.7f);
        capsule->SetCenter(Vec3(0.f, 0.85f, 0.f));
        auto* body = go->AddComponent<RigidBody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* animator = go->AddComponent<Animator>();
        animator->AddParameter({"speed", AnimatorParameterType::Float});
        animator->AddParameter({"attack", AnimatorParameterType::Trigger});
        animator->AddParameter({"dead", AnimatorParameterType::Bool});
        animator->SetSpeedParameter("speed");
        animator->SetAttackParameter("attack");
        animator->SetDeadParameter("dead");
        go->AddComponent<NavMeshAgent>()->SetRadius(0.35f);
        auto* model = go->AddComponent<CharacterModel>();
        model->model = data;
        model->animator.Reset(animator);
        model->team = team;
        auto* ai = go->AddComponent<CharacterAI>();
        ai->work = work;
        go->SetActive(true);
        return ai;
    }
    // Something that can be targeted and hit but never moves: a collider and a model.
    static CharacterModel* Post(const std::string& name, const Vec3& pos, int team, SoliderData* data) {
        GameObject* go = GameObject::CreateInactive(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetCenter(Vec3(0.f, 0.5f, 0.f));
        auto* model = go->AddComponent<CharacterModel>();
        model->model = data;
        model->team = team;
        go->SetActive(true);
        return model;
    }
    static PlayerHouse* House(const Vec3& pos, SoliderData* data) {
        GameObject* go = GameObject::CreateInactive("House");
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetCenter(Vec3(0.f, 0.5f, 0.f));
        go->AddComponent<CharacterModel>()->model = data;
        auto* house = go->AddComponent<PlayerHouse>();
        go->SetActive(true);
        return house;
    }

    // The battle screen as the shipped scene has it, after the scene's GameManager: health slider, time
    // and survival labels, the tutorial panel (with TutrialUI) and the defeat menu with its "Restart" and
    // "Continue" buttons.
    static GameStatusUI* Screen() {
        GameObject::Create("Game Manager")->AddComponent<GameManager>();
        GameObject* root = GameObject::CreateInactive("Battle Screen");
        auto child = [](GameObject* parent, const std::string& name) {
            GameObject* go = GameObject::CreateInactive(name);
            go->transform()->SetParent(parent->transform(), false);
            go->SetActive(true);
            return go;
        };
        auto* screen = root->AddComponent<GameStatusUI>();
        screen->healthy.Reset(child(root, "Health")->AddComponent<UISlider>());
        screen->time.Reset(child(root, "Time")->AddComponent<UIText>());
        screen->survival.Reset(child(root, "Survival")->AddComponent<UIText>());
        GameObject* menu = child(root, "Defeat Menu");
        child(menu, "Restart")->AddComponent<UIButton>();
        child(menu, "Continue")->AddComponent<UIButton>();
        screen->dead_menu.Reset(menu);
        GameObject* tutorial = child(root, "Tutorial");
        tutorial->SetActive(false);
        tutorial->AddComponent<TutrialUI>();
        screen->tutrial_menu.Reset(tutorial);
        root->SetActive(true);
        return screen;
    }
    static GameManager* Manager() { return GameManager::Get(); }
    static GameObject* Menu(const GameStatusUI* s) { return s->dead_menu.get(); }
    static GameObject* Tutorial(const GameStatusUI* s) { return s->tutrial_menu.get(); }
    static UIButton* MenuButton(const GameStatusUI* s, const char* name) {
        return s->dead_menu->transform()->Find(name)->gameObject()->GetComponent<UIButton>();
    }

    static bool In(const CharacterAI* ai, StateType type) {
        auto it = ai->states.find(type);
        return it != ai->states.end() && ai->currentState == it->second.get();
    }
    static const char* StateName(const CharacterAI* ai) {
        static const char* names[] = {"Idle", "Patrol", "Chase", "Attack", "Dead"};
        for (int i = 0; i < 5; ++i)
            if (In(ai, static_cast<StateType>(i))) return names[i];
        return "none";
    }
    static float Speed(const CharacterAI* ai) { return ai->agent->Speed(); }
    static Vec3 At(const Component* c) { return c->transform()->Position(); }

    void Frames(int count) { engine.RunFrames(count, kFrame); }
    // A click from outside a frame: a scene load it asks for runs as the click returns (the button is
    // done with itself by then), and the frame after lets the new scene start.
    void ClickThenFrame(UIButton* button) {
        button->Click();
        Frames(1);
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
        }
        return done();
    }

    TempDir data{"qv_battle"};
    Engine engine;
};

}  // namespace qv::test
