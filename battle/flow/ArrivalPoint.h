#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// A named place where the player arrives in a scene opened by a SceneLink that names it (the town's
// castle gate, for the way back from the battle). The arrival asked for is kept across the scene load;
// the point that bears its name places the player there on its first frame and forgets the request.
class ArrivalPoint : public Component {
  public:
    const char* TypeName() const override { return "ArrivalPoint"; }

    // The arrival the next scene should honour (empty: none, the scene's own placement).
    static void Expect(std::string_view name);
    static const std::string& Expected();

    void OnStart() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ArrivalPoint>& b);

    std::string _name;
};

}  // namespace qv
