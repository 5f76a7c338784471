// The authored beast panel explains its four statistic rows in its own
// tooltip panel, by focus and by pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "game/core/AssetManager.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/LogCapture.h"
#include "TooltipFixture.h"

namespace TooltipTests {
namespace {

class TooltipContentTest : public TooltipTest {
protected:
    void SetUp() override {
        // Assets left by an earlier test are dropped before the scene is set up, and the content
        // root is set last. TearDown goes the other way: the scene ends first, then its assets are
        // cleared.
        Engine::AssetDatabase::Clear();
        TooltipTest::SetUp();
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
    }
    void TearDown() override {
        TooltipTest::TearDown();
        Engine::AssetDatabase::Clear();
    }
};

TEST_F(TooltipContentTest, TheBeastPanelsStatisticRowsExplainThemselves) {
    Testing::LogCapture log;
    Engine::Task<Ref<DM::BeastStatsView>> made =
        DM::AssetManager::I()->Instantiate<DM::BeastStatsView>("UI/BeastStatsPanel", DM::AssetGroup::Global, "test");
    Step();
    // One frame must be enough to finish the load. Checking this first keeps Result from being
    // read on a task that is unfinished or failed.
    ASSERT_TRUE(made.IsCompletedSuccessfully());
    Ref<DM::BeastStatsView> panel = made.Result();

    std::vector<std::string> rows;
    Ref<DM::GenericTooltipView> tooltip;
    for (const auto& row : panel->GetComponentsInChildren<DM::ShowTooltipWhenSelected>()) {
        rows.push_back(row->gameObject()->name().str());
        ASSERT_TRUE(row->tooltipView);
        // The first row's tooltip becomes the reference that the later rows are compared with.
        if (!tooltip) tooltip = row->tooltipView;
        EXPECT_EQ(row->tooltipView, tooltip) << "one panel for the four rows";
        ASSERT_TRUE(row->toggleButton);
        EXPECT_EQ(row->toggleButton->group().get(), panel->GetComponent<Kelmo::ToggleButtonGroup>().get());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Level", "Aggro", "Strength", "Defense"}));
    // The row comparison above does not stop the test, so with no rows found the tooltip would
    // still be unset here.
    ASSERT_TRUE(tooltip);
    EXPECT_FALSE(tooltip->isVisible()) << "hidden until a row is focused";
    EXPECT_NE(tooltip->gameObject(), panel->gameObject());

    // The name must be that of an existing row, because the found transform is used without a
    // check.
    auto row = [&](const char* name) { return Ref<GameObject>(panel->transform()->Find(name)->gameObject()); };
    Select(row("Aggro"));
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(Shown(tooltip->titleText), "Aggro");
    EXPECT_FALSE(String::IsNullOrEmpty(Shown(tooltip->descriptionText)));
    Select({});
    EXPECT_FALSE(tooltip->isVisible());
    // The tooltip was hidden just before, and the title now has to change from Aggro to Defense,
    // so the pointer alone must have caused it.
    Enter(row("Defense"));
    EXPECT_EQ(Shown(tooltip->titleText), "Defense");
    Exit(row("Defense"));
    EXPECT_FALSE(tooltip->isVisible());
    // Prints the last logged message on failure, or nothing when the log is empty, since back()
    // needs at least one entry.
    EXPECT_EQ(log.ErrorCount(), 0) << (log.empty() ? "" : log.Conditions().back());
}

} // namespace
} // namespace TooltipTests
