// The in-game log: what it collects and when, and what each OnGUI pass lays
// out through the immediate-mode GUI recorder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/ui/GUIRecorder.h"
#include "game/dialogue/InGameLogView.h"
#include "sharedui_fixture.h"

namespace SharedUITests {
namespace {

using DM::InGameLogView;
using Engine::Color;
using Engine::Debug;
using Engine::GUIRecord;
using Engine::GUIRecorder;
using Engine::LogType;
using Engine::Ref;
using Kind = GUIRecord::Kind;

// The recorder's records and pending input are static and outlive a test, so they are cleared both
// before and after each one. Tests log or call the handler, run a frame with Step, then read what
// the pass recorded.
class InGameLogTest : public SharedUITest {
protected:
    void SetUp() override {
        SharedUITest::SetUp();
        GUIRecorder::Clear();
        GUIRecorder::ClearInput();
        // The view is made last and listens as soon as it is added to the active object, so tests
        // can log in their first line without a Step.
        view = Engine::GameObject::New("Log")->AddComponent<InGameLogView>();
    }
    void TearDown() override {
        GUIRecorder::Clear();
        GUIRecorder::ClearInput();
        SharedUITest::TearDown();
    }

    // The records the view drew in the last pass inside its column (between the
    // vertical group's begin and end).
    static std::vector<const GUIRecord*> ListRecords() {
        // The pointers refer to the recorder's own records, so fetch a new list after each Step
        // rather than keeping one across passes.
        std::vector<const GUIRecord*> list;
        const auto& all = GUIRecorder::records();
        // Both bounds start at the record count, which means not found. Without a vertical group
        // the copy loop starts past the end and the list stays empty.
        std::size_t begin = all.size(), end = all.size();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The first begin and the last end are taken, so a group nested in the column would
            // stay inside the list. With BeginArea, BeginScrollView and BeginVertical at 0 to 2,
            // begin is 2 and the list starts at record 3.
            if (all[i].kind == Kind::BeginVertical && begin == all.size()) begin = i;
            if (all[i].kind == Kind::EndVertical) end = i;
        }
        for (std::size_t i = begin + 1; i < end; ++i) list.push_back(&all[i]);
        return list;
    }

    // Keeps the drawing order, so comparing the result with a list checks the order of the entries
    // as well as their texts.
    static std::vector<std::string> Texts(const std::vector<const GUIRecord*>& records, Kind kind) {
        std::vector<std::string> texts;
        for (const GUIRecord* r : records)
            if (r->kind == kind) texts.push_back(r->text.str());
        return texts;
    }

    Ref<InGameLogView> view;
};

TEST_F(InGameLogTest, CollectsOnlyWhileEnabledAndKeepsEverything) {
    Debug::Log("first");
    // Disabling the component and deactivating its object are tried separately, as each must stop
    // the collecting and neither may drop earlier entries.
    view->enabled(false);
    Debug::LogError("while disabled");
    view->enabled(true);
    Debug::LogWarning("second");
    view->gameObject()->SetActive(false);
    Debug::Log("while inactive");
    view->gameObject()->SetActive(true);
    Debug::LogException(std::runtime_error("third"));

    // Five messages were logged and two of them fell into the gaps, which leaves three. This has
    // to stop the test on failure, because the entries are indexed below.
    ASSERT_EQ(view->entries.Count(), 3);
    EXPECT_EQ(view->entries[0]->message, "first");
    EXPECT_EQ(view->entries[0]->type, LogType::Log);
    EXPECT_EQ(view->entries[1]->message, "second");
    EXPECT_EQ(view->entries[1]->type, LogType::Warning);
    EXPECT_EQ(view->entries[2]->type, LogType::Exception);
    for (const auto& entry : view->entries) {
        EXPECT_FALSE(entry->expanded);
        EXPECT_FALSE(entry->stackTrace.IsNull());
    }
    Step(3);
    EXPECT_EQ(view->entries.Count(), 3) << "drawing removes nothing";
}

TEST_F(InGameLogTest, EachPassLaysOutEveryEntryInTheDarkColumn) {
    for (int i = 0; i < 5; ++i) Debug::Log("line " + std::to_string(i));
    Step();
    const auto& all = GUIRecorder::records();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].kind, Kind::BeginArea);
    // At 1920 by 1080 this is x 1620, y 50, width 300 and height 1020: flush with the right edge,
    // 50 below the top and ending at 1070, 10 above the bottom.
    EXPECT_TRUE(all[0].rect == Engine::Rect(1920.0f - 300.0f, 50.0f, 300.0f, 1080.0f - 60.0f));
    EXPECT_EQ(all[1].kind, Kind::BeginScrollView);
    EXPECT_EQ(all[2].kind, Kind::BeginVertical);
    EXPECT_TRUE(all[2].styleHasBackground) << "the column is drawn on the dark box style";
    EXPECT_EQ(all.back().kind, Kind::EndArea);

    auto list = ListRecords();
    EXPECT_EQ(Texts(list, Kind::Label), (std::vector<std::string>{"line 0", "line 1", "line 2", "line 3", "line 4"}));
    auto buttons = Texts(list, Kind::Button);
    EXPECT_EQ(buttons, std::vector<std::string>(5, InGameLogView::ExpandLabel));
    // Each entry is one row: its message, then the narrow expand button.
    ASSERT_EQ(list.size(), 5u * 4u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i * 4 + 0]->kind, Kind::BeginHorizontal);
        EXPECT_EQ(list[i * 4 + 1]->kind, Kind::Label);
        EXPECT_EQ(list[i * 4 + 2]->kind, Kind::Button);
        ASSERT_EQ(list[i * 4 + 2]->options.size(), 1u);
        EXPECT_FLOAT_EQ(list[i * 4 + 2]->options[0].value, 24.0f);
        EXPECT_EQ(list[i * 4 + 3]->kind, Kind::EndHorizontal);
    }

    // The next pass draws the list again, with what arrived meanwhile.
    Debug::Log("line 5");
    Step();
    EXPECT_EQ(Texts(ListRecords(), Kind::Label).size(), 6u);
}

TEST_F(InGameLogTest, EntriesAreColouredBySeverity) {
    struct Case {
        LogType type;
        Color color;
    };
    const Case cases[] = {
        {LogType::Error, Color::red()},    {LogType::Assert, Color::white()},  {LogType::Warning, Color::yellow()},
        {LogType::Log, Color::white()},    {LogType::Exception, Color::red()},
    };
    // The handler is called directly so that each severity arrives with the same text and an empty
    // stack trace, whatever the engine would attach.
    for (const Case& c : cases) view->OnLogMessageReceived("message", "", c.type);
    Step();
    auto list = ListRecords();
    std::vector<const GUIRecord*> labels;
    for (const GUIRecord* r : list)
        if (r->kind == Kind::Label) labels.push_back(r);
    // All entries are collapsed, so each gives exactly one label and label i belongs to case i.
    ASSERT_EQ(labels.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        EXPECT_TRUE(labels[i]->color == cases[i].color);
    }
    // The colour is reset after each entry: the frame after the list is white.
    EXPECT_TRUE(GUIRecorder::records().back().color == Color::white());
}

TEST_F(InGameLogTest, AnAssertLoggedByTheEngineIsDrawnWhite) {
    // Unlike the table above, this goes through the engine's own logging, which shows that a
    // failed assertion reaches the view as LogType::Assert and not as an error.
    Debug::Assert(false, "checked");
    ASSERT_EQ(view->entries.Count(), 1);
    EXPECT_EQ(view->entries[0]->type, LogType::Assert);
    Step();
    const GUIRecord* label = GUIRecorder::Find(Kind::Label, "checked");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->color == Color::white());
}

TEST_F(InGameLogTest, ExpandingOneEntryShowsOnlyItsStackTrace) {
    view->OnLogMessageReceived("first", "at First()", LogType::Error);
    view->OnLogMessageReceived("second", "at Second()", LogType::Warning);
    Step();
    EXPECT_EQ(Texts(ListRecords(), Kind::Label), (std::vector<std::string>{"first", "second"}));

    // The press is queued by label and taken by the first matching button of the next pass. Both
    // entries show the expand label here, so it goes to the first one.
    GUIRecorder::PressButton(InGameLogView::ExpandLabel);  // the first entry's button
    Step();
    EXPECT_TRUE(view->entries[0]->expanded);
    EXPECT_FALSE(view->entries[1]->expanded);
    auto list = ListRecords();
    // The trace already appears in the pass that handles the press: the button toggles the entry
    // while it is being drawn, and the trace is laid out after it.
    EXPECT_EQ(Texts(list, Kind::Label), (std::vector<std::string>{"first", "at First()", "second"}));
    EXPECT_EQ(Texts(list, Kind::Button), std::vector<std::string>(2, InGameLogView::ExpandLabel))
        << "the button was drawn before it was pressed";
    // The stack trace sits below the row, in the entry's colour.
    const GUIRecord* trace = GUIRecorder::Find(Kind::Label, "at First()");
    const GUIRecord* message = GUIRecorder::Find(Kind::Label, "first");
    ASSERT_NE(trace, nullptr);
    ASSERT_NE(message, nullptr);
    // Depth counts the open groups. The message lies inside the entry's horizontal group and the
    // trace is drawn after that group has closed, so its depth is smaller.
    EXPECT_LT(trace->depth, message->depth) << "outside the row";
    EXPECT_TRUE(trace->color == Color::red());

    // The label is chosen before the press is handled, so the collapse label shows up one pass
    // later than the trace.
    Step();
    EXPECT_EQ(Texts(ListRecords(), Kind::Button),
              (std::vector<std::string>{InGameLogView::CollapseLabel, InGameLogView::ExpandLabel}));
    EXPECT_EQ(Texts(ListRecords(), Kind::Label), (std::vector<std::string>{"first", "at First()", "second"}));

    // Only the first entry carries the collapse label, so the press is unambiguous. The trace is
    // gone in the same pass.
    GUIRecorder::PressButton(InGameLogView::CollapseLabel);
    Step();
    EXPECT_FALSE(view->entries[0]->expanded);
    EXPECT_EQ(Texts(ListRecords(), Kind::Label), (std::vector<std::string>{"first", "second"}));
}

TEST_F(InGameLogTest, TheColumnFollowsTheScreenSize) {
    // The view already exists when the size changes, so the column must be worked out in the pass
    // and not once at creation. The fixture's SetUp resets the screen for the next test.
    Engine::Screen::SetResolution(1280, 720, Engine::FullScreenMode::Windowed);
    Step();
    // 1280 - 300 = 980 for the left edge and 720 - 60 = 660 for the height; the width and the top
    // margin do not scale.
    EXPECT_TRUE(GUIRecorder::records()[0].rect == Engine::Rect(980.0f, 50.0f, 300.0f, 660.0f));
}

}  // namespace
}  // namespace SharedUITests
