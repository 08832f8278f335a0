/*
 * Replays a timed input script against a small form and checks the texts, the confirmation and the
 * focus it ends with. SetUp builds the controls below the panel, and the test finds them again by
 * path. The script becomes the engine's input source, so its presses and text pass through the
 * same frames as live input would.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"

using namespace qv;
using namespace qv::test;

namespace {

// A form built like the entry screen's, found by child names the way screens find their controls, and
// driven by a replayed input script.
class ScriptedUiTest : public UiTest {
  protected:
    // The panel is centred on the screen, so a child's offset adds to (640, 360): an offset of (0,
    // 100) gives (640, 460). The script's press positions depend on this.
    RectTransform* panel = Make("RealNamePanel", nullptr, {600, 400});
    void SetUp() override {
        Transform* p = panel->transform();
        Make<UIInputField>("Name", p, {400, 50}, {0, 100});  // centre (640, 460)
        Make<UIInputField>("Id", p, {400, 50}, {0, 20});     // centre (640, 380)
        Make<UIText>("Msg", p, {400, 50}, {0, -60});
        RectTransform* buttons = Make("Buttons", p, {600, 80}, {0, -140});
        Make<UIButton>("Confirm", buttons->transform(), {160, 60});  // centre (640, 220)
    }
    template <class T>
    T* Find(const char* path) {
        Transform* t = panel->transform()->Find(path);
        // Gives null both for a path that leads nowhere and for an object without a T, so callers
        // check the result before use.
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
};

TEST_F(ScriptedUiTest, AReplayedSessionFillsTheFormAndConfirms) {
    auto* nameField = Find<UIInputField>("Name");
    auto* idField = Find<UIInputField>("Id");
    auto* msg = Find<UIText>("Msg");
    auto* confirm = Find<UIButton>("Buttons/Confirm");
    ASSERT_TRUE(nameField && idField && msg && confirm);
    int sent = 0;
    confirm->OnClick.Subscribe([&] {
        ++sent;
        // The texts are read when the click arrives, so the message shows what the fields held at
        // that moment.
        msg->SetText(nameField->Text() + "/" + idField->Text());
    });

    auto script = std::make_unique<ScriptedInput>();
    ParseInputScript(R"([
        {"t": 0.10, "press": [640, 460]}, {"t": 0.15, "release": true},
        {"t": 0.20, "text": "Li "}, {"t": 0.25, "text": "Hua"}, {"t": 0.30, "key": "backspace"},
        {"t": 0.35, "key": "enter"},
        {"t": 0.40, "press": [640, 380]}, {"t": 0.40, "release": true},
        {"t": 0.50, "text": "12345X"},
        {"t": 0.60, "press": [640, 220]}, {"t": 0.62, "drag": [650, 225]}, {"t": 0.65, "release": true},
        {"t": 0.80, "press": [640, 220]}, {"t": 0.85, "drag": [640, 50]}, {"t": 0.90, "release": true}
    ])",
                     *script, "form.json");
    // Ownership of the script moves into the input state; the returned pointer merely observes it,
    // to ask later whether it has finished.
    auto* replay = static_cast<ScriptedInput*>(input.SetSource(std::move(script)));
    // 70 frames of 1/60 s make about 1.17 s, past the last event at 0.90.
    engine.RunFrames(70, kDt);

    EXPECT_TRUE(replay->Finished());
    // "Li " and "Hua" join to "Li Hua", and the backspace removes the last letter.
    EXPECT_EQ(nameField->Text(), "Li Hu");
    EXPECT_EQ(idField->Text(), "12345X");
    // The first press drifts to (650, 225), which is still on the button (x 560 .. 720, y 190 ..
    // 250), so it counts.
    EXPECT_EQ(sent, 1);  // the second press was dragged off the button before release
    EXPECT_EQ(msg->Text(), "Li Hu/12345X");
    // No enter key was sent to the Id field, so the presses that came after have to take the focus
    // from it.
    EXPECT_EQ(ui.Focused(), nullptr);
}

}  // namespace
