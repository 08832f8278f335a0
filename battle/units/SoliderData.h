#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class SoundEffect;

// A battle unit's fixed statistics. Asset menu: "QuorviaEngine/Battle/SoliderData" (file "SoliderData").
// The class keeps a registry of loaded entries; an entry leaves it when its asset goes.
class SoliderData : public DefinitionAsset {
  public:
    ~SoliderData() override;

    std::string id;
    float healthy = 100.f;
    int32_t attack = 10;
    float attack_radius = 1.f;
    float walk_speed = 1.f;
    // Heard when a unit of this kind falls.
    SoundEffect* die_sound = nullptr;

    // Empties the registry, then appends every SoliderData below folder of the content root, by path.
    static void Load(const std::string& folder);
    // The first entry with exactly this id, or null.
    static SoliderData* Get(const std::string& id);
    // The registry itself.
    static std::vector<SoliderData*>& GetAll();

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SoliderData>& b);
    static std::vector<SoliderData*> slist;
};

}  // namespace qv
