// The authored map cell and recipe slot prefabs load and work as built.
#include <gtest/gtest.h>


#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "game/core/AssetManager.h"
#include "game/expedition/RegionCellView.h"
#include "game/expedition/RegionView.h"
#include "PanelsFixture.h"
#include "support/ContentDir.h"

namespace PanelTests {
namespace {

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

class PanelContentTest : public PanelScene {
protected:
    void SetUp() override {
        // This runs before the base SetUp because that registers the material sprite; clearing the
        // catalogue afterwards would drop the entry.
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
        PanelScene::SetUp();
    }
    template <class T>
    Ref<T> Instantiate(const char* address) {
        // The load completes over a frame, hence the Step. If it fails, the expectation names the
        // address and an empty Ref comes back, so the caller's ASSERT_TRUE ends the test.
        Engine::Task<Ref<T>> made = DM::AssetManager::I()->Instantiate<T>(address, DM::AssetGroup::RegionMap, "test");
        Step();
        EXPECT_TRUE(made.IsCompletedSuccessfully()) << address;
        return made.IsCompletedSuccessfully() ? made.Result() : Ref<T>();
    }
};

TEST_F(PanelContentTest, TheCellPrefabCoversUnseenCellsAndHoldsObjects) {
    Testing::LogCapture log;
    MakeRegion(1);
    auto templateCell = Instantiate<DM::RegionCellView>("Expedition/RegionCellView");
    ASSERT_TRUE(templateCell);
    ASSERT_TRUE(templateCell->fogObject);
    ASSERT_TRUE(templateCell->objectView);
    // The instance now serves as the pool's prefab, so it is switched off and only the pooled
    // copies stand for cells.
    templateCell->gameObject()->SetActive(false);

    auto map = GameObject::New("Map");
    map->SetActive(false);
    auto view = map->AddComponent<DM::RegionView>();
    view->cellViewPool = Rect<Kelmo::PrefabPool>("Cells", map)->GetComponent<Kelmo::PrefabPool>();
    view->cellViewPool->prefabInScene = false;
    view->cellViewPool->prefab = templateCell;
    map->SetActive(true);
    view->ShowRegion(region);
    ASSERT_EQ(view->cellViews.size(), 7u);
    auto centre = view->GetViewForCell(region->GetCell(C(0, 0)));
    EXPECT_TRUE(centre->unexploredObject->activeSelf());
    EXPECT_FALSE(centre->fogObject->activeSelf());
    // Being seen once and then lost leaves the cell explored but out of sight: the unexplored
    // cover stays off and the fog comes on.
    region->GetCell(C(0, 0))->SetVisible(true);
    region->GetCell(C(0, 0))->SetVisible(false);
    EXPECT_FALSE(centre->unexploredObject->activeSelf());
    EXPECT_TRUE(centre->fogObject->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PanelContentTest, TheRecipeSlotPrefabShowsARecipe) {
    Testing::LogCapture log;
    auto slot = Instantiate<DM::TrackingRecipeView>("Expedition/TrackingRecipeSlot");
    ASSERT_TRUE(slot);
    auto ember = Essence("Ember", 4, true);
    slot->SetData(ember);
    // The item icon is loaded by address and needs this frame before its image is enabled.
    Step();
    EXPECT_EQ(slot->materialIcon->sprite().get(), materialIcon.get());
    EXPECT_EQ(CounterText(slot->materialCost.As<DM::ResourceLabelView>()), "4");
    EXPECT_TRUE(slot->essenceView->icon->enabled());
    EXPECT_TRUE(slot->essenceView->upgradedOverlay->enabled());
    EXPECT_FALSE(slot->consumableView->icon->enabled());
    // An item that cannot be crafted dims the slot to half alpha, while hiding the contents also
    // stops the button from being pressed.
    slot->SetCanCraft(false);
    EXPECT_EQ(slot->canvasGroup->alpha(), 0.5f);
    slot->SetContentsVisible(false);
    EXPECT_FALSE(slot->toggleButton->interactable());
    for (const auto& content : slot->contents) EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
} // namespace PanelTests
