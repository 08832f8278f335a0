#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/processors/transformers/MultipleConditionDefinition.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"
#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"
#include "gameplay/processors/transformers/StockpilerDefinition.h"
#include "gameplay/processors/transformers/StockpilerRuleset.h"
#include "tests/gameplay/inventory/InventoryFixture.h"

namespace qv::test {

// A frame step that is an exact binary fraction, so timers meet their thresholds without rounding.
inline constexpr float kStep = 0.125f;

// Buildings made in code on the test kinds next to this file (Grain, Water and Loaf, each with an
// icon), with the actors of the inventory tests.
class TransformerFixture : public InventoryFixture {
  protected:
    TransformerFixture() {
        Content::SetRoot(QV_TRANSFORMER_TEST_CONTENT);
        grain = Kind("Grain");
        water = Kind("Water");
        loaf = Kind("Loaf");
        inputPoint = GameObject::Create("Input Point")->transform();
        inputPoint->SetPosition(Vec3(-2.f, 0.f, 1.f));
        outputPoint = GameObject::Create("Feeding Zone")->transform();
        outputPoint->SetPosition(Vec3(2.f, 0.f, 1.f));
    }

    StockpilerDefinition* StockpilerOf(PickableDefinition* in, PickableDefinition* out,
                                       const RowColumnHeight& layout, float secondsPerItem = 0.5f) {
        auto* rules = Assets::Create<StockpilerRuleset>();
        rules->SetInput(in);
        rules->SetOutput(out);
        auto* d = Assets::Create<StockpilerDefinition>();
        d->SetRuleset(rules);
        d->SetRowColumnHeight(layout);
        d->SetJumpHeight(1.f);
        d->SetJumpDuration(0.25f);
        d->SetModifyingDurationPerItem(secondsPerItem);
        return d;
    }
    // Built the way content builds it; the feeding zone gives it its output point when it is created.
    PickableTransformerStockpiler* Stockpiler(StockpilerDefinition* d, bool withFeedingZone = true) {
        GameObject* go = GameObject::CreateInactive("Stockpiler");
        go->transform()->SetPosition(kBuildingAt);
        auto* s = go->AddComponent<PickableTransformerStockpiler>();
        s->SetDefinition(d);
        s->SetUnmodifiedStockpilePoint(inputPoint);
        go->SetActive(true);
        if (withFeedingZone) s->SetStockpilePoint(outputPoint);
        return s;
    }

    MultipleConditionDefinition* BatchOf(std::vector<PickableDefinitionCountPair> inputs,
                                         PickableDefinitionCountPair output, const RowColumnHeight& layout) {
        auto* rules = Assets::Create<MultipleConditionRuleset>();
        rules->Inputs = std::move(inputs);
        rules->Output = output;
        auto* d = Assets::Create<MultipleConditionDefinition>();
        d->SetRuleset(rules);
        d->SetRowColumnHeight(layout);
        d->SetJumpHeight(1.f);
        d->SetJumpDuration(0.25f);
        return d;
    }
    PickableTransformerMultipleCondition* Batcher(MultipleConditionDefinition* d,
                                                  bool withFeedingZone = true) {
        GameObject* go = GameObject::CreateInactive("Bakery");
        go->transform()->SetPosition(kBuildingAt);
        auto* b = go->AddComponent<PickableTransformerMultipleCondition>();
        b->SetDefinition(d);
        go->SetActive(true);
        if (withFeedingZone) b->SetStockpilePoint(outputPoint);
        return b;
    }

    // An item handed over by a collecting zone: active, without parent, standing at `at`.
    Pickable* HandOver(IInventoryCollector& building, PickableDefinition* kind, const Vec3& at = kActorAt) {
        Pickable* p = Item(kind, at);
        building.CollectFromInventory(p);
        return p;
    }

    // Where slot index of a pile at point ends up (the point's full transform).
    static Vec3 Slot(const Transform* point, int index, const RowColumnHeight& layout) {
        return point->TransformPoint(QuorviaHelper::GetPoint(index, layout));
    }

    static constexpr Vec3 kBuildingAt{0.f, 0.f, 4.f};
    static constexpr Vec3 kActorAt{0.f, 0.f, -3.f};
    PickableDefinition* grain = nullptr;
    PickableDefinition* water = nullptr;
    PickableDefinition* loaf = nullptr;
    Transform* inputPoint = nullptr;
    Transform* outputPoint = nullptr;
};

}  // namespace qv::test
