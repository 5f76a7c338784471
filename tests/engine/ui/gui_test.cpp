// The immediate-mode GUI: the OnGUI pass at loop step 9, what the recorder
// keeps, scripted presses, and misuse.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIRecorder.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using Kind = GUIRecord::Kind;

// A log panel in the manner of the game's debug views.
class LogPanel : public MonoBehaviour {
    ENGINE_TYPE(LogPanel, MonoBehaviour)
public:
    std::vector<String> lines;
    bool showDetails = false;
    int32_t filter = 0;
    int clears = 0;
    std::unique_ptr<GUIStyle> boxStyle;

    // The call order here fixes the record indices the tests use: with two lines, 0 to 2 are the
    // area, scroll view and vertical group, 3 and 4 the labels, 5 the button, 6 the toggle and 7
    // the grid. A control added before these shifts them. Groups must close in the reverse of the
    // order they opened.
    void OnGUI() {
        if (!boxStyle) {
            // Copied from the skin on the first pass and kept, so the rename touches only this
            // copy. The name comes back in the BeginVertical record as its style name.
            boxStyle = std::make_unique<GUIStyle>(GUI::skin()->box);
            boxStyle->name = "panel";
        }
        GUILayout::BeginArea(Rect(1620, 50, 300, 1020));
        Vector2 scroll = GUILayout::BeginScrollView(Vector2(0, 10));
        (void)scroll;
        GUILayout::BeginVertical(*boxStyle);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Even lines are red and odd ones yellow. The colour stays set until changed, so it
            // goes back to white after each label; otherwise the button would be recorded in the
            // last label's colour.
            GUI::color(i % 2 == 0 ? Color::red() : Color::yellow());
            GUILayout::Label(lines[i]);
            GUI::color(Color::white());
        }
        if (GUILayout::Button("Clear", GUILayout::Width(24))) ++clears;
        // The call returns the state after any click, so the result must be stored. Dropping it
        // would lose the click by the next pass.
        showDetails = GUILayout::Toggle(showDetails, "Details");
        filter = GUILayout::SelectionGrid(filter, {"All", "Errors", "Warnings"}, 3);
        GUILayout::EndVertical();
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    }
};

// OnGUI overrides nothing; registering it under its name is what lets the pass call it.
ENGINE_DEFINE_TYPE(LogPanel, "Testing") { type.Receiver("OnGUI", &LogPanel::OnGUI); }

class Broken : public MonoBehaviour {
    ENGINE_TYPE(Broken, MonoBehaviour)
public:
    // Picks between two mistakes: true returns with the area still open, false ends a vertical
    // group while an area is the innermost one.
    bool unbalanced = true;
    void OnGUI() {
        GUILayout::BeginArea(Rect(0, 0, 10, 10));
        if (unbalanced) return;  // leaves the area open
        GUILayout::EndVertical();  // closes the wrong kind
    }
};

ENGINE_DEFINE_TYPE(Broken, "Testing") { type.Receiver("OnGUI", &Broken::OnGUI); }

// Notes LateUpdate, OnGUI and its rectangle's layout, to pin the order within a frame.
class FrameOrder : public UIBehaviour, public ILayoutController {
    ENGINE_TYPE(FrameOrder, UIBehaviour)
public:
    void LateUpdate() override { Testing::UITest::Journal().push_back("LateUpdate"); }
    void OnGUI() {
        Testing::UITest::Journal().push_back("OnGUI");
        // Marking from OnGUI queues the rectangle in the middle of the frame, so a "layout" entry
        // in that same frame shows the rebuild comes later.
        LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
    }
    void SetLayoutHorizontal() override { Testing::UITest::Journal().push_back("layout"); }
    // Left silent so that one rebuild adds a single "layout" entry, from the horizontal pass.
    void SetLayoutVertical() override {}
};

ENGINE_DEFINE_TYPE(FrameOrder, "Testing") { type.Receiver("OnGUI", &FrameOrder::OnGUI); }

class GUITest : public Testing::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The recorder's input queue is reached through static calls, so it is emptied here to
        // keep presses left by another test from acting on this panel.
        GUIRecorder::ClearInput();
        auto go = GameObject::New<LogPanel>("Log");
        panel = go->GetComponent<LogPanel>();
        panel->lines = {"first", "second"};
    }
    static std::vector<Kind> Kinds() {
        std::vector<Kind> out;
        for (const auto& r : GUIRecorder::records()) out.push_back(r.kind);
        return out;
    }
    Ref<LogPanel> panel;
};

TEST_F(GUITest, ThePassRecordsEveryControlWithTheColoursAndStyleAtTheCall) {
    Step();
    EXPECT_THAT(Kinds(), ElementsAre(Kind::BeginArea, Kind::BeginScrollView, Kind::BeginVertical, Kind::Label, Kind::Label,
                                     Kind::Button, Kind::Toggle, Kind::SelectionGrid, Kind::EndVertical,
                                     Kind::EndScrollView, Kind::EndArea));
    const auto& r = GUIRecorder::records();
    EXPECT_FLOAT_EQ(r[0].rect.x(), 1620);
    EXPECT_FLOAT_EQ(r[0].rect.height(), 1020);
    EXPECT_EQ(r[2].styleName, "panel");
    EXPECT_EQ(r[3].text, "first");
    EXPECT_TRUE(r[3].color == Color::red());
    // Three groups are open around the label: area, scroll view and vertical.
    EXPECT_EQ(r[3].depth, 3);
    EXPECT_TRUE(r[4].color == Color::yellow());
    EXPECT_TRUE(r[5].color == Color::white());
    EXPECT_EQ(r[5].styleName, "button");
    ASSERT_EQ(r[5].options.size(), 1u);
    EXPECT_EQ(r[5].options[0].type, GUILayoutOption::Type::fixedWidth);
    EXPECT_FLOAT_EQ(r[5].options[0].value, 24);
    EXPECT_THAT(r[7].texts, ElementsAre("All", "Errors", "Warnings"));
    EXPECT_TRUE(r[0].owner == panel.get());

    // Each pass starts over.
    panel->lines.clear();
    // If records piled up across passes, the two labels of the first step would still be found.
    Step();
    EXPECT_EQ(GUIRecorder::Find(Kind::Label).size(), 0u);
}

TEST_F(GUITest, ScriptedInputWaitsForItsControlAndActsOnce) {
    panel->enabled(false);
    GUIRecorder::PressButton("Clear");
    GUIRecorder::ClickToggle("Details");
    GUIRecorder::ChooseSelection("Warnings");
    // A pass without the named controls leaves all three inputs queued instead of discarding them.
    Step();
    EXPECT_TRUE(GUIRecorder::records().empty());  // disabled: no OnGUI
    EXPECT_EQ(GUIRecorder::pendingInput(), 3);

    panel->enabled(true);
    Step();
    EXPECT_EQ(panel->clears, 1);
    EXPECT_TRUE(panel->showDetails);
    EXPECT_EQ(panel->filter, 2);
    EXPECT_TRUE(GUIRecorder::Find(Kind::Button, "Clear")->result);
    EXPECT_EQ(GUIRecorder::pendingInput(), 0);
    // With the queue empty, nothing acts again: a repeated click would raise clears to 2 and flip
    // showDetails back to false.
    Step();
    EXPECT_EQ(panel->clears, 1);
    EXPECT_TRUE(panel->showDetails);
    EXPECT_FALSE(GUIRecorder::Find(Kind::Button, "Clear")->result);
}

TEST_F(GUITest, ControlsOutsideOnGUIAndUnbalancedGroupsAreErrors) {
    // Outside a pass the exception reaches the caller directly; inside OnGUI, as below, the fault
    // ends up in the log and Step returns normally.
    EXPECT_THROW(GUILayout::Label("loose"), ArgumentException);
    EXPECT_THROW(GUI::Button(Rect(0, 0, 1, 1), "loose"), ArgumentException);

    auto broken = GameObject::New<Broken>("Broken")->GetComponent<Broken>();
    Testing::LogCapture log;
    Step();
    EXPECT_EQ(log.Count(LogType::Error), 1);  // left open
    broken->unbalanced = false;
    log.Clear();
    Step();
    EXPECT_EQ(log.Count(LogType::Exception), 1);  // mismatched end
    EXPECT_EQ(panel->clears, 0);                  // other behaviours still drew
    EXPECT_NE(GUIRecorder::Find(Kind::Button, "Clear"), nullptr);
}

TEST_F(GUITest, OnGUIRunsAfterLateUpdateAndBeforeTheLayoutRebuild) {
    panel->enabled(false);
    GameObject::New<RectTransform, FrameOrder>("Order");
    Step();
    // The first step gets the new object past its start-up, and whatever that wrote to the journal
    // is dropped so that one ordinary frame is compared.
    Journal().clear();
    Step();
    EXPECT_THAT(Journal(), ElementsAre("LateUpdate", "OnGUI", "layout"));
}

} // namespace
