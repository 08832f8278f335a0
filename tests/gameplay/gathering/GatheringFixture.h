/*
 * Builds a small gathering world in code on a running engine: kinds of source, sources, tools in a
 * database, and a player rig that can gather. Definitions and tools live in the fixture and are
 * handed out by reference, while scene objects belong to the engine. Objects are put together
 * inactive and activated last, so their components wake fully configured. A tool becomes usable in
 * two steps: Tool enters it in the database, then Own lists its index. Time moves only when a test
 * runs frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/actors/IInteractor.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/GatheringToolDatabase.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/GatheringTool.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "gameplay/gathering/GatheringToolType.h"
#include "gameplay/gathering/PickableGatherer.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"
#include "tests/support/VecAssert.h"

namespace qv::test {

// Stands in for the player's mover: the test decides whether the actor stands still.
class TestInteractor : public Component, public IInteractor {
  public:
    bool IsInteractable() const override { return interactable; }
    bool interactable = true;
};

// Counts how often it is played.
class CountingFeedback : public TweenFeedback {
  public:
    int plays = 0;

  protected:
    void OnTweening(Transform*) override { ++plays; }
};

// The player's parts that gathering touches: an inventory whose owner the test lets trade or not, an
// animator, and the gatherer on a child object with a hand.
struct GathererRig {
    GameObject* actor = nullptr;
    TestInteractor* interactor = nullptr;
    InventoryManager* inventory = nullptr;
    Animator* animator = nullptr;
    PickableGatherer* gatherer = nullptr;
    Transform* hand = nullptr;

    int Work() const { return animator->GetInteger("Work"); }
    float WorkSpeed() const { return animator->GetFloat("WorkSpeed"); }
    // Items that do not fit the visible stack may go to the invisible one, so both are counted.
    int Carried() const { return inventory->Visible().Count() + inventory->Invisible().Count(); }
};

// A running engine on the test content next to this file (Log: a visible, sellable kind with its pool;
// Tool: a tool template), with sources, tools and a tool database made in code.
class GatheringFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    // The content root is set before the loads that depend on it, and the fixed seed makes random
    // results repeat from run to run.
    GatheringFixture() {
        Content::SetRoot(QV_GATHERING_TEST_CONTENT);
        Random::InitState(11);
        logKind = Assets::Load<PickableDefinition>("assets/Log");
        logPool = Assets::Load<PickablePool>("assets/LogPool");
        toolTemplate = PrefabRef<GatheringTool>(Assets::LoadPrefab("prefabs/Tool"));
        axeType.SetInteractionAnimationId(2);
        database.SetName("Tools");
        owned.SetName("OwnedTools");
        lookup.Configure(&database, &owned);
        // The lookup gets an empty list of owned tools before it is enabled, so it starts without
        // a tool.
        Own({});
        lookup.OnEnable();
    }
    ~GatheringFixture() override { Content::SetRoot(""); }

    // A kind of source with the given steps (increments, counts), throwing logs.
    GatherableDefinition& Kind(const std::string& name, std::vector<Threshold> steps, float idle = 3.f) {
        GatherableDefinition& d = kinds.emplace_back();
        d.SetName(name);
        d.MutableHitPoints().SetValue(std::move(steps));
        d.SetGatheringOutputPickablePool(logPool);
        d.SetDurations(0.5f, 1.f, idle);
        // Enabling comes last so that it sees the finished definition. A test that changes the
        // definition afterwards, such as its feedbacks, has to call OnEnable again to have it
        // checked.
        d.OnEnable();
        return d;
    }

    // A source with a collider and a visual child, at a place.
    static GatherableSource* Source(GatherableDefinition& kind, const Vec3& at = Vec3(0.f),
                                    float radius = 1.5f, const Vec3& visualScale = Vec3(1.f)) {
        GameObject* object = GameObject::CreateInactive(kind.Name() + " source");
        object->transform()->SetPosition(at);
        object->AddComponent<SphereCollider>();
        // The visual is a child of its own so that it can be scaled and hidden while the source
        // and its collider stay active.
        Transform* visual = GameObject::Create("Visual")->transform();
        visual->SetParent(object->transform(), false);
        visual->SetLocalScale(visualScale);
        auto* source = object->AddComponent<GatherableSource>();
        source->SetGatherableDefinition(&kind);
        source->SetVisualTransform(visual);
        source->SetPickableSpawnRadius(radius);
        object->SetActive(true);
        return source;
    }
    static Collider& ColliderOf(const GatherableSource* source) {
        return *source->gameObject()->GetComponent<Collider>();
    }

    // A tool in the database (not owned until Own lists its index).
    GatheringToolDefinition& Tool(const std::string& name, int tier, std::vector<GatherableDefinition*> works,
                                  int damage = 10, float interval = 1.f, bool withTemplate = true) {
        GatheringToolDefinition& t = tools.emplace_back();
        t.SetName(name);
        t.Configure(&axeType, withTemplate ? toolTemplate : PrefabRef<GatheringTool>(), tier, damage,
                    interval, std::move(works));
        // The database takes a whole list, so the tool is added to a copy and the copy is set
        // back. Indices are assigned after that, since the new tool has none that a test could
        // pass to Own before.
        std::vector<GatheringToolDefinition*> all = database.Objects();
        all.push_back(&t);
        database.SetObjects(std::move(all));
        database.AssignIndices();
        return t;
    }
    // Leaves an empty slot in the database.
    void EmptySlot() {
        std::vector<GatheringToolDefinition*> all = database.Objects();
        all.push_back(nullptr);
        database.SetObjects(std::move(all));
    }
    // Replaces the whole list of owned tools: Own({1}) after Own({0}) leaves only 1.
    void Own(IntList indices) { owned.SetRuntimeValue(std::make_shared<IntList>(std::move(indices))); }

    // With reach, the gatherer has its own trigger volume on a kinematic body, and sources come and go
    // through real contacts; without, the test calls its trigger hooks.
    GathererRig Gatherer(bool reach = false, const Vec3& at = Vec3(0.f)) {
        GathererRig r;
        r.actor = GameObject::CreateInactive("Player");
        r.actor->transform()->SetPosition(at);
        Transform* back = GameObject::Create("Back")->transform();
        back->SetParent(r.actor->transform(), false);
        r.hand = GameObject::Create("Hand")->transform();
        r.hand->SetParent(r.actor->transform(), false);
        r.hand->SetLocalPosition(Vec3(0.4f, 1.f, 0.3f));
        r.interactor = r.actor->AddComponent<TestInteractor>();
        r.inventory = r.actor->AddComponent<InventoryManager>();
        r.inventory->Visible().SetStackingPoint(back);
        r.inventory->Visible().SetLayout(RowColumnHeight{1, 1, 1, 0.5f, 0.5f});  // room for one
        r.inventory->Invisible().SetStackingPoint(back);
        r.animator = r.actor->AddComponent<Animator>();
        r.animator->AddParameter({"Speed", AnimatorParameterType::Float});
        // The integer starts at -1, which tells a rig that has not worked yet from one playing an
        // animation such as the axe's 2.
        r.animator->AddParameter({"Work", AnimatorParameterType::Int, 0.f, -1});
        r.animator->AddParameter({"WorkSpeed", AnimatorParameterType::Float, 1.f});
        auto* animation = r.actor->AddComponent<HumanoidAnimationManager>();
        animation->SetAnimator(r.animator);
        GameObject* reachObject = GameObject::Create("Gatherer");
        reachObject->transform()->SetParent(r.actor->transform(), false);
        if (reach) {
            auto* body = r.actor->AddComponent<RigidBody>();
            // A kinematic body without gravity lets the trigger report contacts while the actor
            // stays where the test puts it.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            auto* volume = reachObject->AddComponent<SphereCollider>();
            volume->SetIsTrigger(true);
            volume->SetRadius(2.f);
        }
        r.gatherer = reachObject->AddComponent<PickableGatherer>();
        r.gatherer->SetLookup(&lookup);
        r.gatherer->SetInventoryManager(r.inventory);
        r.gatherer->SetPlayerHand(r.hand);
        r.gatherer->SetAnimationManager(animation);
        r.actor->SetActive(true);
        return r;
    }

    void Run(float seconds, float dt = kDt) {
        // The small margin absorbs rounding in the summed time, which could otherwise add a frame:
        // 0.3 s at 1/60 s should be 18 frames, not 19.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    template <class P>
    bool RunUntil(P predicate, float maxSeconds) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // check after the loop covers the last frame.
        for (float t = 0.f; t < maxSeconds; t += kDt) {
            if (predicate()) return true;
            engine.Frame(kDt);
        }
        return predicate();
    }
    bool RunUntilAvailable(const GatherableSource* source, float maxSeconds) {
        return RunUntil([source] { return !source->Depleted(); }, maxSeconds);
    }

    // Declared first, so the engine exists before the members below and is destroyed after them.
    Engine engine;
    PickableDefinition* logKind = nullptr;
    PickablePool* logPool = nullptr;
    PrefabRef<GatheringTool> toolTemplate;
    GatheringToolType axeType;
    // A deque keeps its elements in place when it grows at the end. Sources and the database hold
    // pointers to them, which a vector would invalidate.
    std::deque<GatherableDefinition> kinds;
    std::deque<GatheringToolDefinition> tools;
    GatheringToolDatabase database;
    UniqueIntListVariable owned;
    GatheringToolDefinitionLookup lookup;
};

}  // namespace qv::test
