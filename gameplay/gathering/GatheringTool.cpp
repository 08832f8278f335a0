/*
 * Applies damage at a steady rate to a list of sources that its owner fills and empties. OnUpdate
 * adds up frame time and, once an interval is full, calls TakeHit on the listed sources. An entry
 * goes empty when its source is destroyed, so OnUpdate checks each one and GatherableSources
 * removes them.
 */
#include "gameplay/gathering/GatheringTool.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/GatheringToolDefinition.h"

namespace qv {
namespace {
constexpr size_t kExpectedToolSources = 8;
}

void GatheringTool::Reflect(TypeBuilder<GatheringTool>& b) {
    b.Field("GatheringToolDefinition", &GatheringTool::_gatheringToolDefinition);
}

void GatheringTool::OnCreate() {
    _gatherableSources.reserve(kExpectedToolSources);
}

const std::vector<Ref<GatherableSource>>& GatheringTool::GatherableSources() const {
    std::erase_if(_gatherableSources, [](const Ref<GatherableSource>& s) { return !s; });
    return _gatherableSources;
}

bool GatheringTool::AllSourcesDepleted() const {
    const auto& sources = GatherableSources();
    // The getter has just removed the empty references, so each one left can be followed here.
    return std::all_of(sources.begin(), sources.end(),
                       [](const Ref<GatherableSource>& s) { return s->Depleted(); });
}

void GatheringTool::AddGatherable(GatherableSource* source) {
    if (source) _gatherableSources.emplace_back(source);
}

void GatheringTool::RemoveGatherable(const GatherableSource* source) {
    auto it = std::find_if(_gatherableSources.begin(), _gatherableSources.end(),
                           [source](const Ref<GatherableSource>& s) { return s.get() == source; });
    if (it != _gatherableSources.end()) _gatherableSources.erase(it);
}

void GatheringTool::OnUpdate() {
    const qv::GatheringToolDefinition* definition = _gatheringToolDefinition;
    if (!definition) return;
    _timer += Time::DeltaTime();
    if (_timer < definition->UseInterval()) return;
    // At most one hit per frame: starting from 0 with an interval of 0.5 s, a frame of 1.2 s gives
    // one hit and leaves 0.7, so the next frame hits again.
    _timer -= definition->UseInterval();
    // By index over the count at the start: a hit may make a listener hand this tool more sources.
    const size_t count = _gatherableSources.size();
    // The second bound covers a listener that removes sources during the loop.
    for (size_t i = 0; i < count && i < _gatherableSources.size(); ++i)
        if (GatherableSource* source = _gatherableSources[i].get()) source->TakeHit(definition->BaseDamage());
}

}  // namespace qv
