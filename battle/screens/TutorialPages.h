#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class UIButton;
class UIText;

// On the tutorial panel: one page at a time out of pages, the first whenever the panel opens. The
// next_page button turns to the following page and is gone on the last; counter shows "page/pages".
// Closing the panel is the panel's own close control.
class TutorialPages : public Component {
  public:
    const char* TypeName() const override { return "TutorialPages"; }

    std::vector<Ref<GameObject>> pages;
    Ref<UIButton> next_page;
    Ref<UIText> counter;

    int Page() const { return _page; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    void Next();

    void OnCreate() override;
    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<TutorialPages>& b);
    void Show(int page);

    int _page = 0;
};

}  // namespace qv
