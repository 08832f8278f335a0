#pragma once

namespace qv {

class CharacterModel;

// Something that can be hit in battle: units and the house.
class IDoDamage {
  public:
    virtual ~IDoDamage() = default;
    // True when this hit drove the health to zero or below.
    virtual bool GetHit(int Damage, CharacterModel* source) = 0;
    virtual bool IsDead() const = 0;
};

}  // namespace qv
