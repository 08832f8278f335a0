#pragma once
#include "engine/ui/WorldText.h"
#include "gameplay/pools/ObjectPool.h"

namespace qv {

// Floating number texts. Asset menu: "QuorviaEngine/Pools/TextPool".
class TextPool : public ObjectPool<WorldText> {
  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<TextPool>& b) { b.Base<ObjectPool<WorldText>>(); }
};

}  // namespace qv
