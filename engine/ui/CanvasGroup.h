#pragma once
#include "engine/core/Component.h"

namespace qv {

template <class T>
class TypeBuilder;

// Opacity and interaction for a whole subtree: alphas multiply down the tree; a non-interactable group
// makes every control below ignore the pointer (it still blocks what lies behind it); a group that does
// not block raycasts lets the pointer through to whatever is behind its subtree.
class CanvasGroup final : public Component {
  public:
    static void Reflect(TypeBuilder<CanvasGroup>& b);
    const char* TypeName() const override { return "CanvasGroup"; }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // Repairs an alpha outside 0 to 1 from content, with an error.
    void OnCreate() override;

  private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace qv
