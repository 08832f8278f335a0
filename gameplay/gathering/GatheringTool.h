#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GatherableSource;
class GatheringToolDefinition;
template <class T>
class TypeBuilder;

// The tool in a character's hand: while enabled it counts its definition's UseInterval down and hits
// every source it has been given with BaseDamage. Unlike the buildings' timers, the surplus time of a
// frame carries over to the next hit, so hits keep their average rate whatever the frame length.
class GatheringTool : public Component {
  public:
    const char* TypeName() const override { return "GatheringTool"; }

    qv::GatheringToolDefinition* GatheringToolDefinition() const { return _gatheringToolDefinition; }
    void SetGatheringToolDefinition(qv::GatheringToolDefinition* definition) {
        _gatheringToolDefinition = definition;
    }

    // The sources hit, in the order they were given (sources destroyed meanwhile are dropped).
    const std::vector<Ref<GatherableSource>>& GatherableSources() const;
    bool HasInteractableGatherable() const { return !GatherableSources().empty(); }
    // True when every source is depleted, or there is none.
    bool AllSourcesDepleted() const;
    // No check for duplicates.
    void AddGatherable(GatherableSource* source);
    // The first occurrence, if any.
    void RemoveGatherable(const GatherableSource* source);
    float Timer() const { return _timer; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatheringTool>& b);

    qv::GatheringToolDefinition* _gatheringToolDefinition = nullptr;
    mutable std::vector<Ref<GatherableSource>> _gatherableSources;
    float _timer = 0.f;
};

}  // namespace qv
