// The settlement crafting window: how it opens (slots built once, the loads
// and one frame before it takes input), its prompt and craft gates, how it
// closes, and the settlement whose enter hook waits for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/audio/AudioJournal.h"
#include "engine/core/Exceptions.h"
#include "engine/promise/Promise.h"
#include "game/core/SoundController.h"
#include "game/expedition/Settlement.h"
#include "PanelsFixture.h"

namespace PanelTests {
namespace {

using DM::TrackingRecipeView;
using Kelmo::ToggleButtonGroup;

// Offers three essences and three consumables at different prices: Ember 3, Frost 5, Storm 8,
// Salve 2, Bomb 4, Trap 6. The prices decide which slots are greyed and what a craft leaves, so
// changing one changes the numbers in the tests below.
class RecipesWindowTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        MakeRegion(2);
        ember = Essence("Ember", 3);
        frost = Essence("Frost", 5, true);
        storm = Essence("Storm", 8);
        salve = Consumable("Salve", 2, 3);
        bomb = Consumable("Bomb", 4, 1, true);
        trap = Consumable("Trap", 6, 2);
        // The order of these lists is the order of the slots; tests rely on Ember and Salve being
        // first and Trap third.
        biome->trackingData.essences = {ember, frost, storm};
        biome->trackingData.consumables = {salve, bomb, trap};
    }

    // Opens the window and steps until it takes input.
    void Open(Window& w, bool atSettlement) {
        // The wait ends on a failed opening too, since a faulted task counts as completed; the
        // next check tells the two apart. An ASSERT here leaves only Open, and the calling test
        // runs on.
        shown = w.controller->Show(atSettlement);
        StepUntil([&] { return shown.IsCompleted(); }, 30);
        ASSERT_TRUE(shown.IsCompletedSuccessfully());
        ASSERT_TRUE(w.controller->isShown);
    }

    // Gives the slots' item names in order, with "-" for a slot that holds no data, so that gaps
    // are compared as well.
    static std::vector<std::string> Offered(const std::vector<Ref<TrackingRecipeView>>& views) {
        std::vector<std::string> out;
        for (const auto& view : views) out.push_back(view->data() ? view->data()->name().str() : "-");
        return out;
    }

    Ref<DM::EssenceData> ember, frost, storm;
    Ref<DM::ConsumableData> salve, bomb, trap;
    // The latest call of Show, kept in the fixture so a test can go on stepping while the opening
    // is under way.
    Engine::Task<> shown;
};

// Follows the opening through its stages: the slots are filled within the call of Show, the icons
// arrive on the next frame and the focus is requested, and the focus and isShown come one frame
// after that.
TEST_F(RecipesWindowTest, ShowBuildsTheSlotsOnceThenTakesInputAfterTheLoadsAndOneFrame) {
    Testing::LogCapture log;
    Window w = MakeWindow();
    EXPECT_FALSE(w.controller->gameObject()->activeSelf()) << "Awake closes the window";
    EXPECT_EQ(w.controller->canvasGroup->alpha(), 0.0f);

    // The task is not waited for, so the checks up to the first Step see what Show does before it
    // first yields.
    shown = w.controller->Show(true);
    EXPECT_TRUE(w.controller->gameObject()->activeSelf());
    EXPECT_FALSE(w.controller->isShown);
    EXPECT_EQ(Offered(w.controller->essenceViews), (std::vector<std::string>{"Ember", "Frost", "Storm", "-", "-", "-"}));
    // The bomb needs conditions the avatar has not unlocked: its slot stays empty.
    EXPECT_EQ(Offered(w.controller->consumableViews),
              (std::vector<std::string>{"Salve", "-", "Trap", "-", "-", "-", "-", "-", "-", "-"}));
    // Three essences fill slots 0 to 2 of the six, which leaves 3 to 5 empty.
    for (size_t i = 3; i < 6; ++i) {
        const auto& empty = w.controller->essenceViews[i];
        EXPECT_FALSE(empty->toggleButton->interactable()) << "an empty slot is not interactable";
        EXPECT_FALSE(empty->contents.front()->activeSelf());
    }
    EXPECT_FALSE(w.controller->diviningRodView->contents.front()->activeSelf()) << "Show hides the divining rod";
    EXPECT_EQ(CounterText(w.controller->essenceViews[1]->materialCost.As<DM::ResourceLabelView>()), "5");
    EXPECT_EQ(w.controller->essenceViews[0]->materialIcon->sprite().get(), materialIcon.get());
    EXPECT_FALSE(ToggleButtonGroup::IsRegisteredPendingFocus(w.group)) << "the icons are still loading";

    Step();  // the icons arrive: the window fades in and asks for the focus
    EXPECT_TRUE(ToggleButtonGroup::IsRegisteredPendingFocus(w.group));
    EXPECT_TRUE(w.controller->essenceViews[0]->essenceView->icon->enabled());
    EXPECT_FALSE(w.controller->isShown);
    EXPECT_FALSE(w.group->isFocused());

    Step();  // one frame later the first essence takes the focus, then input counts
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_TRUE(w.controller->isShown);
    ASSERT_TRUE(w.group->isFocused());
    EXPECT_EQ(w.group->selectedToggle().get(), w.controller->essenceViews[0]->toggleButton.get());
    // Focusing the slot selected it: the details describe it.
    EXPECT_EQ(w.controller->selectedItem().get(), ember.get());
    EXPECT_EQ(Shown(w.details->nameText), "Ember");
    EXPECT_EQ(Shown(w.details->descriptionText), "Ember description");
    // The fade runs on after the window has begun to take input, so full opacity is waited for
    // separately.
    StepUntil([&] { return w.controller->canvasGroup->alpha() == 1.0f; }, 10);
    EXPECT_EQ(w.controller->canvasGroup->alpha(), 1.0f);

    // Closed and opened again: the same slots; the unlock was read once.
    const std::vector<Ref<TrackingRecipeView>> first = w.controller->essenceViews;
    w.controller->Hide();
    avatar->unlockedConditions = true;
    Open(w, false);
    EXPECT_EQ(w.controller->essenceViews, first);
    EXPECT_EQ(w.controller->essenceViews.size(), 6u);
    // The unlock came after the slots were built, so the Bomb's slot stays empty on reopening; the
    // next test unlocks before the first opening and gets it.
    EXPECT_EQ(w.controller->consumableViews[1]->data().get(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Three consumables in four slots: with the condition unlocked the Bomb keeps its place between
// Salve and Trap, and the last slot stays empty.
TEST_F(RecipesWindowTest, AnUnlockedConsumableIsOfferedWhenTheWindowIsFirstBuilt) {
    avatar->unlockedConditions = true;
    Window w = MakeWindow(3, 4);
    Open(w, true);
    EXPECT_EQ(Offered(w.controller->consumableViews), (std::vector<std::string>{"Salve", "Bomb", "Trap", "-"}));
}

// Pins down the order of the gates: a full inventory is told first, then the missing settlement,
// then the price. The button's interactable state follows only the selection and the price, so
// with 10 materials and a full inventory it stays interactable and the craft itself has to refuse.
TEST_F(RecipesWindowTest, PromptAndCraftGates) {
    Testing::LogCapture log;
    Window w = MakeWindow();
    Open(w, true);
    int itemsChanged = 0;
    auto counter = Engine::Delegate<void()>::Bind(&itemsChanged, [&itemsChanged] { ++itemsChanged; });
    stats()->onItemsChanged += counter;

    enum class Pick { Ember, Salve, Trap, Nothing };
    // The fields up to pick set the state before the craft; those from prompt on are what is
    // expected before and after the click.
    struct Case {
        const char* name;
        bool atSettlement;
        Ref<DM::ConsumableData> slot0, slot1, slot2;
        Ref<DM::EssenceData> essenceBefore;
        int32_t materials;
        Pick pick;
        const char* prompt;
        bool buttonInteractable;
        bool crafts;
        int32_t materialsAfter;
        Ref<DM::ConsumableData> slot0After, slot1After;
        Ref<DM::EssenceData> essenceAfter;
    };
    // Full means slots 0 and 1 taken: slot 2 alone does not count, and a full inventory blocks
    // essences too. In the replacement case 5 materials less Ember's 3 leave 2; a refund for Frost
    // would show as a higher amount.
    const Case cases[] = {
        {"an affordable consumable at a settlement fills slot 0", true, {}, {}, {}, {}, 2, Pick::Salve, "craft", true,
         true, 0, salve, {}, {}},
        {"with slot 0 taken it fills slot 1", true, trap, {}, {}, {}, 5, Pick::Salve, "craft", true, true, 3, trap,
         salve, {}},
        {"slot 2 alone taken is not a full inventory", true, {}, {}, trap, {}, 2, Pick::Salve, "craft", true, true, 0,
         salve, {}, {}},
        {"slots 0 and 1 taken block a consumable", true, trap, trap, {}, {}, 10, Pick::Salve, "full", true, false, 10,
         trap, trap, {}},
        {"and block an essence as well", true, trap, trap, {}, {}, 10, Pick::Ember, "full", true, false, 10, trap, trap,
         {}},
        {"away from a settlement nothing is crafted", false, {}, {}, {}, {}, 10, Pick::Salve, "settlement", true, false,
         10, {}, {}, {}},
        {"a full inventory is told before the settlement", false, trap, trap, {}, {}, 0, Pick::Salve, "full", false,
         false, 0, trap, trap, {}},
        {"too few materials", true, {}, {}, {}, {}, 1, Pick::Salve, "cost", false, false, 1, {}, {}, {}},
        {"a new essence replaces the old without refund", true, {}, {}, {}, frost, 5, Pick::Ember, "craft", true, true,
         2, {}, {}, ember},
        {"an essence costs exactly its price", true, {}, {}, {}, {}, 3, Pick::Ember, "craft", true, true, 0, {}, {},
         ember},
        {"an empty slot selects nothing", true, {}, {}, {}, {}, 10, Pick::Nothing, "", false, false, 10, {}, {}, {}},
    };
    // Each case overwrites the slots, the essence, the materials and the settlement flag, so none
    // depends on what an earlier case crafted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats()->consumables() = {c.slot0, c.slot1, c.slot2};
        stats()->essence(c.essenceBefore);
        SetMaterials(c.materials);
        w.controller->isAtSettlement = c.atSettlement;
        // The state was changed behind the window's back, so it must read the items again before a
        // selection is judged.
        w.controller->RefreshItems();
        // The pick becomes a view here; Nothing takes essence slot 5, which lies beyond the three
        // offered and so holds no data.
        Ref<TrackingRecipeView> view = c.pick == Pick::Ember     ? w.controller->essenceViews[0]
                                       : c.pick == Pick::Salve   ? w.controller->consumableViews[0]
                                       : c.pick == Pick::Trap    ? w.controller->consumableViews[2]
                                                                 : w.controller->essenceViews[5];
        w.controller->OnViewSelect(view);
        EXPECT_EQ(w.Prompt(), c.prompt);
        EXPECT_EQ(w.craftButton->interactable(), c.buttonInteractable);

        // The counter runs on over all cases, so each one looks at the difference.
        const int before = itemsChanged;
        Engine::AudioJournal::Clear();
        // The event is invoked directly and so fires even where the button is not interactable;
        // the handler must refuse those crafts by itself.
        w.craftButton->onClicked.Invoke();  // the craft button's confirm
        EXPECT_EQ(itemsChanged - before, c.crafts ? 1 : 0);
        EXPECT_EQ(Engine::AudioJournal::Calls().size(), c.crafts ? 1u : 0u);
        EXPECT_EQ(stats()->materials()->amount(), c.materialsAfter);
        EXPECT_EQ(stats()->consumables()[0], c.slot0After);
        EXPECT_EQ(stats()->consumables()[1], c.slot1After);
        EXPECT_EQ(stats()->essence(), c.essenceAfter);
    }
    // Five of the cases craft, and each of them triggers the dialogue once.
    EXPECT_EQ(log.CountContaining("Dialogue trigger: SettlementPurchase"), 5);
    EXPECT_EQ(log.ErrorCount(), 0);
    stats()->onItemsChanged -= counter;
}

// Shows that a craft refreshes the whole window: Salve costs 2 and takes the last 2 materials,
// after which its own slot greys and the prompt changes without a new selection.
TEST_F(RecipesWindowTest, CraftingDownToZeroGreysWhatNowCostsMore) {
    Window w = MakeWindow();
    Open(w, true);
    SetMaterials(2);
    w.controller->RefreshItems();
    // References into the window's vectors stay good here because the slots are built once and not
    // replaced by a refresh.
    const auto& salveSlot = w.controller->consumableViews[0];
    const auto& emberSlot = w.controller->essenceViews[0];
    EXPECT_EQ(salveSlot->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(emberSlot->canvasGroup->alpha(), 0.5f) << "3 is more than 2";
    EXPECT_TRUE(emberSlot->materialIcon->material()) << "greyed";

    w.controller->OnViewSelect(salveSlot);
    Engine::AudioJournal::Clear();
    w.controller->OnCraft();
    ASSERT_EQ(Engine::AudioJournal::Calls().size(), 1u);
    EXPECT_EQ(Engine::AudioJournal::Calls()[0].path, "event:/Craft/Salve");
    EXPECT_EQ(stats()->materials()->amount(), 0);
    EXPECT_EQ(salveSlot->canvasGroup->alpha(), 0.5f);
    EXPECT_FALSE(salveSlot->materialIcon->material() == nullptr);
    EXPECT_EQ(w.Prompt(), "cost") << "the same selection is now too costly";

    // With slots 0 and 1 taken every consumable greys; essences keep their state.
    stats()->consumables() = {trap, trap, {}};
    // 20 covers the highest price, 8, so whatever is greyed now is greyed by the full inventory
    // alone.
    SetMaterials(20);
    w.controller->RefreshItems();
    EXPECT_TRUE(w.controller->isInventoryFull);
    EXPECT_EQ(salveSlot->canvasGroup->alpha(), 0.5f);
    EXPECT_EQ(w.controller->consumableViews[2]->canvasGroup->alpha(), 0.5f);
    EXPECT_EQ(emberSlot->canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(emberSlot->materialIcon->material() == nullptr);
    // Slot 2 is still free, yet -1 comes back: only the first two slots are open to crafting.
    EXPECT_EQ(DM::TrackingRecipesViewController::GetNextItemSlot(), -1);
}

TEST_F(RecipesWindowTest, TheBackdropAndBackButtonCloseOnceAndReopeningKeepsTheWindowOpen) {
    Window w = MakeWindow();
    int closed = 0;
    auto onClosed = Engine::Delegate<void()>::Bind(&closed, [&closed] { ++closed; });
    w.controller->onClosed += onClosed;
    Open(w, true);

    // The backdrop and the back button close the window, once.
    w.background->onClick().Invoke();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.controller->isShown);
    EXPECT_FALSE(ToggleButtonGroup::IsRegisteredPendingFocus(w.group));
    w.backButton->onClicked.Invoke();
    w.background->onClick().Invoke();
    EXPECT_EQ(closed, 1) << "a closed window no longer listens to its buttons";
    EXPECT_TRUE(w.controller->gameObject()->activeSelf()) << "it fades out first";
    // The object is switched off at the end of the fade, not by the click, hence the wait.
    StepUntil([&] { return !w.controller->gameObject()->activeSelf(); }, 20);
    EXPECT_FALSE(w.controller->gameObject()->activeSelf());
    EXPECT_EQ(w.controller->canvasGroup->alpha(), 0.0f);

    // Opened again while it fades out, it stays open.
    Open(w, true);
    w.backButton->onClicked.Invoke();
    EXPECT_EQ(closed, 2);
    // Show comes in the same frame as the close, with the fade-out still pending.
    shown = w.controller->Show(true);
    // As many frames as the fade-out was given above, so a leftover switch-off would have struck
    // by now.
    Step(20);
    EXPECT_TRUE(w.controller->gameObject()->activeSelf());
    EXPECT_TRUE(w.controller->isShown);
    w.controller->onClosed -= onClosed;
}

// Hides the window in the one frame between the loads and the focus. The opening must then end
// quietly: its task succeeds instead of failing, but isShown stays false and the focus is neither
// held nor asked for.
TEST_F(RecipesWindowTest, AHideWhileOpeningEndsTheOpening) {
    Window w = MakeWindow();
    shown = w.controller->Show(true);
    Step();  // loaded; waiting one frame
    w.controller->Hide();
    Step(2);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_FALSE(w.controller->isShown);
    EXPECT_FALSE(w.group->isFocused());
    EXPECT_FALSE(ToggleButtonGroup::IsRegisteredPendingFocus(w.group));
}

// No essence slot means nothing to focus. The error stays in the task and is thrown again when its
// result is read, so whoever calls Show has to look at the task to learn of it.
TEST_F(RecipesWindowTest, WithNoEssenceSlotTheFocusFailsWithAnArgumentError) {
    Window w = MakeWindow(0, 2);
    shown = w.controller->Show(true);
    StepUntil([&] { return shown.IsCompleted(); }, 10);
    ASSERT_TRUE(shown.IsFaulted());
    EXPECT_THROW(shown.Result(), Engine::ArgumentException);
    EXPECT_FALSE(w.controller->isShown);
}

// ---------------------------------------------------------------- settlements

class SettlementTest : public RecipesWindowTest {
protected:
    // Puts a settlement on cell (0, 0) beside a window that is ready to open. The ambience is
    // started because the settlement sets a parameter on it, which SettlementParameter reads back.
    void SetUp() override {
        RecipesWindowTest::SetUp();
        window = MakeWindow();
        auto go = GameObject::New("Settlement");
        settlement = go->AddComponent<DM::Expedition::Settlement>();
        settlement->type = DM::RegionObjectType::Settlement;
        region->GetCell(C(0, 0))->SetObject(Ref<DM::RegionObject>(settlement));
        DM::SoundController::I().PlayAmbience(biome->ambienceTrack);
    }
    // Stops the track SetUp started before the base fixture takes the scene down.
    void TearDown() override {
        DM::SoundController::I().StopAmbience(biome->ambienceTrack);
        RecipesWindowTest::TearDown();
    }
    // Starts from -1, which is neither the 0 nor the 1 the tests expect, so a parameter that was
    // not read shows up. The lookup throws if the biome's track is not playing.
    float SettlementParameter() const {
        float value = -1.0f;
        DM::SoundController::I().ambienceInstances.at(biome->ambienceTrack).getParameterByName("Settlement", value);
        return value;
    }

    Window window;
    Ref<DM::Expedition::Settlement> settlement;
};

// Queues the avatar's step and a later one in the reaction tree. The tree waits for the promise of
// OnAvatarEnter, so the beast may not move until the player closes the window.
TEST_F(SettlementTest, TheAvatarsStepWaitsUntilThePlayerClosesTheWindow) {
    std::vector<std::string> order;
    auto tree = controller->reactionTree();
    tree->Add([this, &order] {
        order.push_back("enter");
        return settlement->OnAvatarEnter(region);
    }, "the avatar enters", Ref<Engine::Object>(settlement));
    tree->Add([&order] { order.push_back("beast moves"); }, "the beast moves", Ref<Engine::Object>());
    auto walked = tree->ResolveAsPromise();

    // Far more frames than the window needs to open: if the tree did not wait, the second step
    // would have run by now.
    Step(30);
    EXPECT_EQ(order, std::vector<std::string>{"enter"});
    EXPECT_TRUE(settlement->isOccupied());
    EXPECT_EQ(SettlementParameter(), 1.0f);
    EXPECT_TRUE(window.controller->isShown);
    EXPECT_TRUE(window.controller->isAtSettlement);
    EXPECT_EQ(settlement->pendingPromise()->CurState(), Engine::PromiseState::Pending);

    // Closing the window resolves the settlement's promise, which lets the tree go on to the beast
    // and then resolve its own.
    window.backButton->onClicked.Invoke();
    StepUntil([&] { return walked->CurState() != Engine::PromiseState::Pending; }, 30);
    EXPECT_EQ(walked->CurState(), Engine::PromiseState::Resolved);
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "beast moves"}));

    // Leaving resets the ambience.
    settlement->OnAvatarExit(region);
    EXPECT_FALSE(settlement->isOccupied());
    EXPECT_EQ(SettlementParameter(), 0.0f);
}

// Without a selected expedition the window cannot open. The promise comes back already rejected,
// with no frame in between, so a reaction tree waiting on it would not hang.
TEST_F(SettlementTest, AWindowThatCannotOpenFailsTheStepInsteadOfHangingIt) {
    game->selectedExpedition(nullptr);
    auto promise = settlement->ShowBaseShop();
    EXPECT_EQ(promise->CurState(), Engine::PromiseState::Rejected);
    // A handler left behind would now act on a promise that is already settled.
    window.controller->onClosed.Invoke();  // no handler of the settlement is left
}

// While one opening is pending, a second call returns the same promise object, so a single closing
// answers both callers.
TEST_F(SettlementTest, AnotherOpeningWhileWaitingSharesTheOnePromise) {
    auto first = settlement->ShowBaseShop();
    auto second = settlement->ShowBaseShop();  // the courier, from afar
    EXPECT_EQ(first, second);
    Step(5);
    window.controller->Hide();
    EXPECT_EQ(first->CurState(), Engine::PromiseState::Resolved);
}

} // namespace
} // namespace PanelTests
