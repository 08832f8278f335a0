#pragma once
#include <string>

#include "engine/tuning/FieldPath.h"

namespace qv {

class Component;
class DefinitionAsset;

// Where the configured fields of a live asset or scene component are written: a content file and the
// object in it that holds them. A prefab instance's root keeps its own changes in the scene's instance
// entry, which may not list the component yet (`exists` false: it is added there on the first write).
struct ContentLocation {
    std::string file;  // in the content root ("scenes/Level1.scene.json")
    FieldPath object;  // the component's (or the asset's) object in the file; empty: the file's root
    bool exists = true;
    FieldPath instance;  // when !exists: the instance entry whose "components" gets the component
    std::string typeName;
    // For the overlay: what a write there changes ("every instance of prefabs/...", "this instance").
    std::string scope;

    static ContentLocation OfAsset(const DefinitionAsset& asset);
    // False, with the reason, for objects that are in no file (made while the game runs, kept from an
    // earlier scene) or that the file does not tell apart from their siblings.
    static bool OfComponent(const Component& component, ContentLocation& out, std::string* why);
};

}  // namespace qv
