/*
 * Shows exactly one of the pages by switching their objects on and off. Opening the panel and the
 * next button both go through Show, which keeps _page, the button and the counter in agreement.
 */
#include "battle/screens/TutorialPages.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

namespace qv {

void TutorialPages::Reflect(TypeBuilder<TutorialPages>& b) {
    b.Field("pages", &TutorialPages::pages);
    b.Field("next_page", &TutorialPages::next_page);
    b.Field("counter", &TutorialPages::counter);
    b.Method<&TutorialPages::Next>("Next");
}

void TutorialPages::OnCreate() {
    if (pages.empty()) Log::Error("TutorialPages has no pages", this);
    if (UIButton* button = next_page.get()) button->OnClick.Subscribe<&TutorialPages::Next>(this);
}

void TutorialPages::OnEnable() {
    Show(0);
}

void TutorialPages::Next() {
    // With 3 pages, index 1 moves on to 2, and at index 2 the test 3 < 3 fails, so a further call
    // changes nothing.
    if (_page + 1 < PageCount()) Show(_page + 1);
}

void TutorialPages::Show(int page) {
    _page = page;
    // An empty entry is skipped here but still counts as a page.
    for (int i = 0; i < PageCount(); ++i)
        if (GameObject* p = pages[static_cast<size_t>(i)].get()) p->SetActive(i == page);
    const bool last = page + 1 >= PageCount();
    if (UIButton* button = next_page.get()) button->gameObject()->SetActive(!last);
    if (UIText* label = counter.get())
        label->SetText(std::to_string(page + 1) + "/" + std::to_string(PageCount()));
}

}  // namespace qv
