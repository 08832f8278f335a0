/*
 * Finds, words and throws configuration faults; an empty problem text means there is none.
 */
#include "gameplay/processors/transformers/DefinitionProblem.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

std::string DefinitionProblem::Describe() const {
    return "field '" + field + "': " + problem;
}

DefinitionProblem DefinitionProblem::OfKind(const PickableDefinition* kind, const std::string& field) {
    // The null test must come first, since the next check calls through the pointer.
    if (!kind) return {field, "names no PickableDefinition"};
    if (!kind->Pool()) return {field, "kind '" + kind->Name() + "' has no _pool to take its items from"};
    return {};
}

void DefinitionProblem::ThrowIfFromFile(const DefinitionAsset& asset, const DefinitionProblem& problem) {
    // With no problem this does nothing, so a check's result can be passed straight in. An empty
    // path marks an asset made in code.
    if (!problem || asset.Path().empty()) return;
    throw ContentError(AssetCache::AssetFile(asset.Path()),
                       "asset '" + asset.Name() + "' (" + asset.TypeName() + ")", problem.field,
                       problem.problem);
}

}  // namespace qv
