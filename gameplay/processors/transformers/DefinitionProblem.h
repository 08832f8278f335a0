#pragma once
#include <string>

namespace qv {

class DefinitionAsset;
class PickableDefinition;

// A fault in a building's configuration: the field it is in and what is wrong. Empty when nothing is.
struct DefinitionProblem {
    std::string field;
    std::string problem;

    explicit operator bool() const { return !problem.empty(); }
    // "field 'Inputs[1].Count': must be at least 1"
    std::string Describe() const;

    // A kind the building takes or makes: it must be named and have a pool for its items.
    static DefinitionProblem OfKind(const PickableDefinition* kind, const std::string& field);
    // Throws the problem as a content error naming the asset's file, unless the asset was made in code
    // (no file), whose maker answers for it.
    static void ThrowIfFromFile(const DefinitionAsset& asset, const DefinitionProblem& problem);
};

}  // namespace qv
