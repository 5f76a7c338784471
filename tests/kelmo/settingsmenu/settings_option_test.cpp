// Settings option rows: storing choices with their offset, showing stored
// values silently, the row's first selected frame and the focus hand-back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/textmesh/TextMeshPro.h"
#include "engine/ui/Slider.h"
#include "kelmo/menus/SettingsOptionView.h"
#include "kelmo/settings/BaseSettings.h"
#include "kelmo/ui/SliderToggleButton.h"
#include "settings_menu_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// Records what the rows report. Values come from the rows' change events, while the dirty marks
// are counted on the graphics state alone, so edits to the audio state do not show up there.
struct Changes {
    std::vector<int32_t> ints;
    std::vector<float> floats;
    int dirtyMarks = 0;
};

class SettingsOption : public SettingsMenuTesting::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        root = std::make_shared<BaseSettings>();
        root->ResetToDefaults();
        changes = std::make_shared<Changes>();
        auto c = changes;
        // The handler captures the shared pointer by value, so the record stays alive for as long
        // as the handler can be called. The raw pointer serves as the handler's target.
        root->graphics->onMarkedDirty += Action<>::Handler::Bind(c.get(), [c] { ++c->dirtyMarks; });
    }

    // A row (inactive until the caller activates it) with its choice group.
    Ref<SettingsOptionView> MakeRow(ControlType kind, const char* key, int32_t offset) {
        // Each call replaces rowObject, so activate or destroy a row through it before making the
        // next one. The row object carries its own toggle, which is what a surrounding page
        // selects, while the choices sit in a separate group below it.
        rowObject = GameObject::New("Row", {&TypeOf<RectTransform>(), &TypeOf<ToggleButton>()});
        rowObject->SetActive(false);
        auto choices = Child(rowObject, "Choices");
        auto row = rowObject->AddComponent<SettingsOptionView>();
        row->group = choices->AddComponent<ToggleButtonGroup>();
        row->controlType = kind;
        row->optionKey = key;
        // The stored value is the position plus this offset, and showing a value subtracts it
        // again.
        row->intOffset = offset;
        auto c = changes;
        row->onIntValueChanged += Action<String, int32_t>::Handler::Bind(c.get(), [c](String, int32_t v) { c->ints.push_back(v); });
        row->onFloatValueChanged += Action<String, float>::Handler::Bind(c.get(), [c](String, float v) { c->floats.push_back(v); });
        return row;
    }
    // The names array has four entries, so count must not exceed 4. Choices are placed 100 apart,
    // which keeps their order from left to right equal to their index.
    std::vector<Ref<ToggleButton>> AddChoices(const Ref<SettingsOptionView>& row, int count) {
        std::vector<Ref<ToggleButton>> out;
        static const char* names[] = {"c0", "c1", "c2", "c3"};
        for (int i = 0; i < count; ++i) {
            auto go = Child(row->group->gameObject(), names[i]);
            go->transform()->position(Vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto toggle = go->AddComponent<ToggleButton>();
            toggle->group(Ref<ToggleGroup>(row->group));
            out.push_back(toggle);
        }
        return out;
    }
    // Builds a slider over -10 to 10 below the row. Call it before the row is activated, so the
    // row finds a finished slider. The kind decides whether the slider works in fractions or whole
    // numbers.
    Ref<SliderToggleButton> AddSlider(const Ref<SettingsOptionView>& row, SliderToggleButton::SliderBehavior kind) {
        auto holder = Child(row->gameObject(), "Slider");
        auto engineSlider = Child(holder, "Track")->AddComponent<Slider>();
        auto button = holder->AddComponent<SliderToggleButton>();
        button->slider = engineSlider;
        button->valueText = Child(holder, "Text")->AddComponent<TextMeshPro>();
        button->labelRect = Child(holder, "Label")->GetComponent<RectTransform>();
        button->trackRect = engineSlider->GetComponent<RectTransform>();
        button->_sliderBehavior = kind;
        button->_minValue = -10.0f;
        button->_maxValue = 10.0f;
        return button;
    }

    std::shared_ptr<BaseSettings> root;
    std::shared_ptr<Changes> changes;
    Ref<GameObject> rowObject;
};

TEST_F(SettingsOption, ToggleListStoresPositionPlusOffsetAndShowsItBackSilently) {
    auto row = MakeRow(ControlType::IntToggleList, "displayMode", 1);
    auto toggles = AddChoices(row, 3);
    rowObject->SetActive(true);
    Step();
    root->graphics->displayMode = 1;
    // Binding shows the value without storing it: 1 minus the offset 1 lights position 0, and
    // neither the dirty flag nor the change event may react.
    row->SetState(root->graphics);
    EXPECT_TRUE(toggles[0]->isOn()) << "a stored 1 with offset 1 is the first choice";
    EXPECT_FALSE(root->graphics->isDirty());
    EXPECT_TRUE(changes->ints.empty());

    toggles[2]->isOn(true);
    // Position 2 plus offset 1 is stored as 3, with one event and one dirty mark.
    EXPECT_EQ(root->graphics->displayMode, 3);
    EXPECT_EQ(changes->ints, std::vector<int32_t>{3});
    EXPECT_TRUE(root->graphics->isDirty());
    EXPECT_EQ(changes->dirtyMarks, 1);

    // Confirm shows the stored (last chosen) value, again without a write.
    root->graphics->displayMode = 2;
    // The 2 was written straight into the field, so the row has not heard of it. Confirm must read
    // the state again and light position 2 - 1 = 1, leaving the counts as they were.
    row->OnGroupConfirm();
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes->ints.size(), 1u);
    EXPECT_EQ(changes->dirtyMarks, 1);
}

TEST_F(SettingsOption, AStoredPositionOutsideTheChoicesIsLoggedAndChangesNothing) {
    auto row = MakeRow(ControlType::IntToggleList, "displayMode", 0);
    auto toggles = AddChoices(row, 2);
    rowObject->SetActive(true);
    Step();
    // No state is bound yet, so this lights the second choice without storing anything. It gives
    // the test a visible choice that the failed lookup must leave alone.
    toggles[1]->isOn(true);
    root->graphics->isDirty(false);
    // With two choices and offset 0 the valid values are 0 and 1, so 5 has no button to light.
    root->graphics->displayMode = 5;
    Testing::LogCapture log;
    row->SetState(root->graphics);
    EXPECT_EQ(log.CountContaining(LogType::Error, "outside its 2 choices"), 1);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(root->graphics->isDirty());
}

TEST_F(SettingsOption, IntSlidersStoreTruncatedValuesPlusTheirOffset) {
    struct Case {
        float slider;
        int32_t offset;
        int32_t stored;
    };
    // Values are cut toward zero before the offset is added. -2.9 becomes -2, where rounding down
    // would give -3. -0.5 with offset 4 becomes 0 + 4 = 4, where adding first would give 3.5 and
    // then 3.
    for (Case c : {Case{2.7f, 0, 2}, Case{-0.5f, 0, 0}, Case{-2.9f, 0, -2}, Case{2.7f, 1, 3}, Case{-0.5f, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << c.slider << " + " << c.offset);
        auto row = MakeRow(ControlType::IntSlider, "resolutionWidth", c.offset);
        auto slider = AddSlider(row, SliderToggleButton::SliderBehavior::Floats);
        rowObject->SetActive(true);
        row->SetState(root->graphics);
        // Cleared after binding, so what is recorded below comes from the slider event alone.
        changes->ints.clear();
        root->graphics->isDirty(false);
        slider->onSliderValueChanged.Invoke(c.slider);
        EXPECT_EQ(root->graphics->resolutionWidth, c.stored);
        EXPECT_EQ(changes->ints, std::vector<int32_t>{c.stored});
        EXPECT_TRUE(root->graphics->isDirty());
        // Removes the row at once, so the next case does not run with an older row still bound to
        // the same field.
        Object::DestroyImmediate(rowObject);
    }
}

TEST_F(SettingsOption, SlidersShowTheStoredValueWithoutWritingIt) {
    auto row = MakeRow(ControlType::IntSlider, "resolutionWidth", 1);
    auto slider = AddSlider(row, SliderToggleButton::SliderBehavior::Ints);
    rowObject->SetActive(true);
    root->graphics->resolutionWidth = 6;
    row->SetState(root->graphics);
    // The stored 6 minus offset 1 puts the slider at 5, and the field must still hold 6
    // afterwards.
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(root->graphics->resolutionWidth, 6);
    EXPECT_FALSE(root->graphics->isDirty());

    auto volume = MakeRow(ControlType::FloatSlider, "busVolume0", 0);
    auto volumeSlider = AddSlider(volume, SliderToggleButton::SliderBehavior::Floats);
    rowObject->SetActive(true);
    // This row is bound to the audio state, so its dirty flag is checked there and not on
    // graphics.
    volume->SetState(root->audio);
    volumeSlider->onSliderValueChanged.Invoke(0.25f);
    EXPECT_FLOAT_EQ(root->audio->busVolume0, 0.25f);
    // 0.25 is exact in binary, so comparing the vectors directly works. A single entry also shows
    // that binding reported no value of its own.
    EXPECT_EQ(changes->floats, std::vector<float>{0.25f});
    EXPECT_TRUE(root->audio->isDirty());
    // Covers both rows: the whole-number slider above was moved by binding and still reported
    // nothing.
    EXPECT_TRUE(changes->ints.empty());
}

TEST_F(SettingsOption, ReenablingShowsTheBoundValueOneFrameLater) {
    auto row = MakeRow(ControlType::IntToggleList, "displayMode", 0);
    auto toggles = AddChoices(row, 3);
    rowObject->SetActive(true);
    Step();
    root->graphics->displayMode = 0;
    row->SetState(root->graphics);
    rowObject->SetActive(false);
    // Changed while the row is off and without any notice to it, so the row can learn of the 2
    // only by reading the state again.
    root->graphics->displayMode = 2;
    rowObject->SetActive(true);
    // Right after activation the old choice is still lit. The refresh comes with a later frame,
    // and the two steps below leave room for it.
    EXPECT_TRUE(toggles[0]->isOn());
    Step(2);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(root->graphics->isDirty());
    EXPECT_TRUE(changes->ints.empty());
}

TEST_F(SettingsOption, TheRowIgnoresLeftAndRightOnItsFirstSelectedFrame) {
    auto row = MakeRow(ControlType::IntToggleList, "displayMode", 0);
    AddChoices(row, 3);
    rowObject->SetActive(true);
    row->SetState(root->graphics);
    Step();
    // Set by hand in place of a page moving its selection here. The next frame is then the row's
    // first selected one, and it is also the frame in which the key goes down.
    row->groupToggle()->isSelected = true;
    Tap(keyboard->rightArrowKey());
    EXPECT_FALSE(row->group->isFocused()) << "the press that selected the row does not open it";
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(row->group->isFocused());
}

TEST_F(SettingsOption, UpOrDownInTheChoicesGivesTheFocusBack) {
    auto page = GameObject::New("Page")->AddComponent<ToggleButtonGroup>();
    auto row = MakeRow(ControlType::IntToggleList, "displayMode", 0);
    // Makes the page the group that the row belongs to, and so the one that gets the focus back.
    row->groupToggle()->group(Ref<ToggleGroup>(page));
    AddChoices(row, 3);
    rowObject->SetActive(true);
    row->SetState(root->graphics);
    Step();
    page->Focus();
    Step();
    // Focus moves from the page to the choices at once, without a frame in between, and the page
    // must give it up.
    row->FocusGroup();
    ASSERT_TRUE(row->group->isFocused());
    EXPECT_FALSE(page->isFocused());
    Step();
    // The choices lie side by side, so up has no target among them and is taken as leaving the
    // row.
    Tap(keyboard->upArrowKey());
    EXPECT_FALSE(row->group->isFocused());
    EXPECT_TRUE(page->isFocused());
}

} // namespace
