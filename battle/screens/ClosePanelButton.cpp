/*
 * Connects a button's click to hiding a panel, and logs missing parts when created.
 */
#include "battle/screens/ClosePanelButton.h"

#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/ui/UIButton.h"

namespace qv {

void ClosePanelButton::Reflect(TypeBuilder<ClosePanelButton>& b) {
    b.Field("_panel", &ClosePanelButton::_panel);
    b.Method<&ClosePanelButton::Close>("Close");
}

void ClosePanelButton::OnCreate() {
    // Only reported: the click is still subscribed below, and Close then does nothing.
    if (!_panel) Log::Error("ClosePanelButton has no _panel to hide", this);
    if (UIButton* button = GetComponent<UIButton>()) {
        button->OnClick.Subscribe<&ClosePanelButton::Close>(this);
    } else {
        Log::Error("ClosePanelButton has no UIButton on its object", this);
    }
}

void ClosePanelButton::Close() {
    // Deactivates the panel without destroying it, so it can be shown again.
    if (GameObject* panel = _panel.get()) panel->SetActive(false);
}

}  // namespace qv
