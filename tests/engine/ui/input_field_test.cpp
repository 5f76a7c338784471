// Input fields: the text and its events, focus through selection, and typing
// into the selection.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;

class InputFieldTest : public Testing::UITest {
protected:
    // The label and placeholder are children of the field's object, and they are wired before the
    // listeners are added, so both lists hold only what a test itself causes.
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        MakeEventSystem();
        auto go = Box<Image, InputField>(canvas, "Input", 0, 0, 200, 40);
        field = go->GetComponent<InputField>();
        label = Box<Text>(go, "Text", 0, 0, 200, 40)->GetComponent<Text>();
        placeholder = Box<Text>(go, "Placeholder", 0, 0, 200, 40)->GetComponent<Text>();
        field->textComponent(label);
        field->placeholder(Ref<Graphic>(placeholder));
        field->onValueChanged.AddListener(UIEvent<String>::Listener::Bind(this, [this](String s) { changes.push_back(s.str()); }));
        field->onEndEdit.AddListener(UIEvent<String>::Listener::Bind(&ends, [this](String s) { ends.push_back(s.str()); }));
    }
    Ref<GameObject> canvas;
    Ref<InputField> field;
    Ref<Text> label;
    Ref<Text> placeholder;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, SettingTheTextNotifiesOnChangeAndRespectsTheLimit) {
    EXPECT_TRUE(placeholder->enabled());
    // Only the first of these three calls raises an event: the second brings no change, and the
    // third is silent by design yet still updates the label and hides the placeholder.
    field->text("42");
    field->text("42");
    field->SetTextWithoutNotify("7");
    EXPECT_EQ(label->text(), "7");
    EXPECT_FALSE(placeholder->enabled());
    field->characterLimit(3);
    // The limit counts characters, not bytes: "hél" is three characters but four bytes in UTF-8.
    // The event carries the shortened text.
    field->text("héllo");
    EXPECT_EQ(field->text(), "hél");
    field->text(String());  // null reads as empty
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    EXPECT_THAT(changes, ElementsAre("42", "hél", ""));
}

TEST_F(InputFieldTest, SelectingFocusesAndTypingReplacesTheSelectionUntilEnter) {
    field->text("12");
    // Drops the event from setting "12", leaving only those from typing.
    changes.clear();
    field->InsertText("x");  // not focused: ignored
    field->Select();
    EXPECT_TRUE(field->isFocused());
    // Focusing selects the whole text, from 0 to 2, which is why the "7" typed next replaces "12"
    // instead of joining it.
    EXPECT_EQ(field->selectionAnchorPosition(), 0);
    EXPECT_EQ(field->selectionFocusPosition(), 2);
    field->InsertText("7");
    // Handled one character at a time with an event for each: "7" becomes "75", the backspace
    // makes it "7" again, then "79".
    field->InsertText("5\b9");
    EXPECT_EQ(field->text(), "79");
    EXPECT_EQ(field->caretPosition(), 2);
    // Enter ends the edit and is not inserted: the text stays "79", and no further change event
    // follows.
    field->InsertText("\n");
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(changes, ElementsAre("7", "75", "7", "79"));
    EXPECT_THAT(ends, ElementsAre("79"));

    field->Select();  // still the selected object: focusing again needs a new selection
    EXPECT_FALSE(field->isFocused());
    EventSystem::current()->SetSelectedGameObject(nullptr);
    field->Select();
    EXPECT_TRUE(field->isFocused());
    EventSystem::current()->SetSelectedGameObject(nullptr);  // deselecting ends the edit
    EXPECT_FALSE(field->isFocused());
    // The second edit changed nothing, yet ending it still reports the text.
    EXPECT_THAT(ends, ElementsAre("79", "79"));
}

} // namespace
