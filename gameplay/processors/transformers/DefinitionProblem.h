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
    // "rules/Bakery.asset.json: asset 'Bakery' (MultipleConditionRuleset): field 'Output.Count': ...";
    // without the file for an asset made in code.
    std::string In(const DefinitionAsset& asset) const;

    // A content error, not a failed load: logged with the asset's file and the field, and only the
    // buildings on that asset stand idle (each says so). An asset made in code is left to its maker.
    static void LogIfFromFile(const DefinitionAsset& asset, const DefinitionProblem& problem);
};

}  // namespace qv
