/*
 * Checks text fields from focus and typing to the end of an edit, through the same input queue a
 * real keyboard would feed. The helpers push text or keys and run frames, since queued input
 * reaches the focused field only during a frame. Subscribers collect the texts of ended edits and
 * count value changes, so the tests can tell an edit that ended from one that was dropped. Several
 * cases use multi-byte characters, because caret and limit count code points and not bytes.
 */
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIInputField.h"

using namespace qv;
using namespace qv::test;

namespace {

class InputFieldTest : public UiTest {
  protected:
    UIInputField* name = Make<UIInputField>("Name", nullptr, {300, 40}, {0, 100});  // centre (640, 460)
    UIInputField* id = Make<UIInputField>("Id", nullptr, {300, 40}, {0, 0});        // centre (640, 360)
    std::vector<std::string> ended;
    // Counts changes of the first field only; typing into the other one does not show up here.
    int changes = 0;

    void SetUp() override {
        name->EndEdit.Subscribe([this](const std::string& s) { ended.push_back("Name:" + s); });
        id->EndEdit.Subscribe([this](const std::string& s) { ended.push_back("Id:" + s); });
        name->ValueChanged.Subscribe([this](const std::string&) { ++changes; });
    }
    void Type(std::string_view text) {
        input.Realtime().PushText(text);
        Frame();
    }
    // One call is a full press and release, so two calls in a row are two separate strokes. Inside
    // the tests Key::Left still names the enum, since a name before :: is not looked up among
    // functions.
    void Key(Key key) {
        input.Realtime().PushKey(key, true);
        input.Realtime().PushKey(key, false);
        Frame();
        Frame();
    }
};

TEST_F(InputFieldTest, ClickingFocusesOneFieldAtATimeAndTypingGoesThere) {
    Type("lost");  // nothing is focused yet
    Click({640, 460});
    EXPECT_TRUE(name->IsFocused());
    EXPECT_EQ(ui.Focused(), name);
    Type("Zhang ");
    Type("三");
    Click({640, 360});  // focus moves: the first field's edit ends
    EXPECT_FALSE(name->IsFocused());
    EXPECT_TRUE(id->IsFocused());
    Type("1101");
    Click({100, 100});  // pressing outside every field ends the edit too
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_EQ(name->Text(), "Zhang 三");
    EXPECT_EQ(id->Text(), "1101");
    EXPECT_EQ(ended, (std::vector<std::string>{"Name:Zhang 三", "Id:1101"}));
    // One change for each of the two typed pieces, not one for each character.
    EXPECT_EQ(changes, 2);
}

TEST_F(InputFieldTest, EditingKeysWorkByCodePoint) {
    name->ActivateInputField();
    Type("aé中😀b");
    // Five code points, although the text is 11 bytes long.
    EXPECT_EQ(name->CaretIndex(), 5u);
    // Puts the caret at 4, between the emoji and the b, so Backspace takes the emoji and leaves
    // the caret at 3.
    Key(Key::Left);
    Key(Key::Backspace);  // removes the 4-byte emoji whole
    EXPECT_EQ(name->Text(), "aé中b");
    EXPECT_EQ(name->CaretIndex(), 3u);
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(name->Text(), "é中b");
    // After Home and Delete the caret is at 0; one step right puts it behind the é, where the x
    // goes in.
    Key(Key::Right);
    Type("x");
    EXPECT_EQ(name->Text(), "éx中b");
    Key(Key::End);
    Key(Key::Backspace);
    Key(Key::Backspace);
    EXPECT_EQ(name->Text(), "éx");
    Key(Key::Home);
    Key(Key::Backspace);  // nothing before the caret
    Key(Key::End);
    Key(Key::Delete);  // nothing after it
    EXPECT_EQ(name->Text(), "éx");
    // Enter gives up the focus and reports the text once.
    Key(Key::Enter);
    EXPECT_FALSE(name->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Name:éx"}));
}

// The order shows in the result: applying the text first would leave "ab", and the key first would
// leave "abc".
TEST_F(InputFieldTest, TypedTextAndKeysApplyInTheOrderTheyCameInOneFrame) {
    name->ActivateInputField();
    input.Realtime().PushText("ab");
    input.Realtime().PushKey(Key::Backspace, true);
    input.Realtime().PushText("c");
    Frame();
    EXPECT_EQ(name->Text(), "ac");
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndBadTextIsDropped) {
    name->SetCharacterLimit(4);
    name->ActivateInputField();
    // The tab and the invalid byte are dropped and use up none of the limit, so two of the next
    // three characters still fit.
    Type("中文\t\xff");
    Type("名字多");
    EXPECT_EQ(name->Text(), "中文名字");
    name->SetText("abcdef");
    EXPECT_EQ(name->Text(), "abcd");
    EXPECT_EQ(name->CaretByte(), 4u);
    // Lowering the limit shortens the text that is already there.
    name->SetCharacterLimit(2);
    EXPECT_EQ(name->Text(), "ab");
    // Zero means no limit. The typed text lands at the end, so the caret had followed the cut to
    // two characters.
    name->SetCharacterLimit(0);
    Type("cdefg");
    EXPECT_EQ(name->Text(), "abcdefg");
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyOnChangeAndDoesNotEndTheEdit) {
    name->SetText("x");
    name->SetText("x");
    name->SetTextWithoutNotify("y");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ended.empty());
}

// Losing the focus this way reports no ended edit, unlike a click elsewhere or Enter.
TEST_F(InputFieldTest, DisabledOrNonInteractableFieldsLoseTheFocusQuietly) {
    name->ActivateInputField();
    name->gameObject()->SetActive(false);
    EXPECT_EQ(ui.Focused(), nullptr);
    Type("x");
    name->gameObject()->SetActive(true);
    EXPECT_EQ(name->Text(), "");
    EXPECT_TRUE(ended.empty());

    id->ActivateInputField();
    id->SetInteractable(false);
    Type("y");
    EXPECT_EQ(id->Text(), "");
    EXPECT_EQ(ui.Focused(), nullptr);
    Click({640, 360});  // a non-interactable field does not take the focus
    EXPECT_FALSE(id->IsFocused());
}

// Pressing the button lies outside the field and so ends its edit; the handler must then find the
// full text, and the end must be reported exactly once.
TEST_F(InputFieldTest, AConfirmButtonReadsTheTextOfTheEndedEdit) {
    // The entry screen's flow: type, then press "Confirm" beside the field.
    auto* confirm = Make<UIButton>("Confirm", nullptr, {100, 40}, {0, -100});  // centre (640, 260)
    std::string sent;
    confirm->OnClick.Subscribe([&] { sent = id->Text(); });
    Click({640, 360});
    Type("4401");
    Click({640, 260});
    EXPECT_EQ(sent, "4401");
    EXPECT_EQ(ended, (std::vector<std::string>{"Id:4401"}));
}

}  // namespace
