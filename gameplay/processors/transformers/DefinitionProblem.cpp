/*
 * Builds and reports messages about faulty configuration assets. OfKind checks a kind and returns
 * an empty problem when it is sound, Describe words the fault, In adds the asset and its file, and
 * LogIfFromFile logs the result for assets that have a path.
 */
#include "gameplay/processors/transformers/DefinitionProblem.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

std::string DefinitionProblem::Describe() const {
    return "field '" + field + "': " + problem;
}

DefinitionProblem DefinitionProblem::OfKind(const PickableDefinition* kind, const std::string& field) {
    // The null test must come first, because the next check calls a method on the kind.
    if (!kind) return {field, "names no PickableDefinition"};
    if (!kind->Pool()) return {field, "kind '" + kind->Name() + "' has no _pool to take its items from"};
    return {};
}

std::string DefinitionProblem::In(const DefinitionAsset& asset) const {
    const std::string file = asset.Path().empty() ? std::string() : AssetCache::AssetFile(asset.Path());
    const std::string object =
        "asset '" + asset.Name() + "'" + (asset.TypeName().empty() ? "" : " (" + asset.TypeName() + ")");
    return file.empty() ? object + ": " + Describe() : ContentError(file, object, field, problem).what();
}

void DefinitionProblem::LogIfFromFile(const DefinitionAsset& asset, const DefinitionProblem& problem) {
    // An empty problem converts to false, so callers can pass the result of a check straight in
    // without testing it.
    if (!problem || asset.Path().empty()) return;
    Log::Error("Content error: " + problem.In(asset), &asset);
}

}  // namespace qv
