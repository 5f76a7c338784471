// The companion select menu: slots, the list in room order, click sequences
// with full slots and locked entries, confirm and cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/assets/CatalogueEntry.h"
#include "game/core/AssetManager.h"
#include "game/homebase/AvailableCompanionView.h"
#include "game/homebase/CompanionSelectMenuView.h"
#include "game/homebase/SelectedCompanionView.h"

namespace HomeBaseMenusTesting {
namespace {

using DM::CompanionData;
using DM::HomeBaseRoom;
using Engine::Ref;
using Engine::String;
using Choice = std::vector<Ref<CompanionData>>;

// Drives a companion select menu that is built in code rather than loaded from a scene. SetUp
// registers three companions in the asset catalogue, unlocks them on the avatar and wires the
// menu, whose events it records in confirmed and backs. A test first changes the avatar (slot
// count, unlocks, stored choice), then shows the menu and waits for its list, then clicks and
// reads the views back. The avatar must be changed before the showing, since that is when the menu
// takes its slots and choice from it.
class CompanionSelectTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // Listed in room order whatever the order of the references.
        cara = Register("Cara", HomeBaseRoom::Cellar);
        abel = Register("Abel", HomeBaseRoom::Hearth);
        bryn = Register("Bryn", HomeBaseRoom::Kitchen);
        for (const auto& companion : {abel, bryn, cara}) avatar->unlockedCompanions.Add(companion);

        root = Rect("CompanionSelect");
        // Kept inactive while the components are added, because their fields are assigned only
        // afterwards.
        root->SetActive(false);
        menu = root->AddComponent<DM::CompanionSelectMenuView>();
        // The references run Cara, Abel, Bryn while the tests expect Abel, Bryn, Cara, so a menu
        // that merely kept the reference order would fail.
        menu->companionDatas = {DM::AssetReferenceCompanionData("companions/Cara"),
                                DM::AssetReferenceCompanionData("companions/Abel"),
                                DM::AssetReferenceCompanionData("companions/Bryn")};
        auto navigation = Rect<Kelmo::ToggleButtonGroup>("Navigation", root);
        menu->cancelButton = Button("Cancel", navigation);
        menu->selectButton = Button("Select", navigation);
        auto group = navigation->GetComponent<Kelmo::ToggleButtonGroup>();
        menu->cancelButton->group(group);
        menu->selectButton->group(group);
        // The info parent has to exist before the two labels made under it; hiding that one object
        // then hides name and description together.
        menu->selectedCompanionsPool = Pool<DM::SelectedCompanionView>("Slots", root, [](const GameObjectRef& t) {
            auto slot = t->AddComponent<DM::SelectedCompanionView>();
            slot->emptySlotLabel = Rect("Empty", t);
            slot->infoParent = Rect("Info", t);
            slot->nameLabel = Label("Name", slot->infoParent);
            slot->descriptionLabel = Label("Description", slot->infoParent);
            return slot;
        });
        menu->availableCompanionsPool = Pool<DM::AvailableCompanionView>("List", root, [](const GameObjectRef& t) {
            auto entry = t->AddComponent<DM::AvailableCompanionView>();
            entry->nameLabel = Label("Name", t);
            entry->lockedString = "Locked";
            entry->selectedLabel = Rect("Chosen", t);
            entry->button = Button("Button", t);
            return entry;
        });
        // Each confirmation is appended, so a test can count the confirmations as well as compare
        // their content.
        menu->onCompanionsConfirmed += Engine::Action<Choice>::Handler::Bind(
            &confirmed, [this](Choice choice) { confirmed.push_back(std::move(choice)); });
        menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs, [this] { ++backs; });
    }
    void TearDown() override {
        // Drops the loaded companions before the base fixture is torn down, so they are not
        // carried into the next test.
        DM::AssetManager::I()->Unload(DM::AssetGroup::HomeBase);
        MenusTest::TearDown();
    }

    // Makes a companion loadable by address: Register("Cara", ...) files it under
    // "companions/Cara", the key that companionDatas refers to.
    Ref<CompanionData> Register(const char* name, HomeBaseRoom room) {
        auto companion = Companion(name, room);
        std::shared_ptr<Engine::Object> held = companion.lock();
        Engine::CatalogueEntry entry;
        entry.address = Engine::String(std::string("companions/") + name);
        entry.type = "DM.CompanionData";
        // The factory captures an owning pointer, which keeps the companion alive for as long as
        // the entry exists. It hands out that same object, so a loaded companion compares equal to
        // the reference returned here.
        entry.factory = [held] { return held; };
        Engine::AssetDatabase::AddAsset(entry);
        return companion;
    }

    // The entries appear only once the companions have loaded, so this runs frames until the list
    // has something in it, with 50 as the limit.
    void ShowAndLoad() {
        menu->Show();
        StepUntil([this] { return !menu->availableViews.empty(); }, 50);
    }
    // An empty slot gives a null reference, so two empty slots read as Choice{{}, {}}.
    std::vector<Ref<CompanionData>> Slots() const {
        std::vector<Ref<CompanionData>> slots;
        for (const auto& slot : menu->selectedViews) slots.push_back(slot->companionData());
        return slots;
    }
    std::vector<Ref<CompanionData>> Listed() const {
        std::vector<Ref<CompanionData>> listed;
        for (const auto& entry : menu->availableViews) listed.push_back(entry->companionData());
        return listed;
    }
    // Gives a null reference for a companion that is not listed. Click does not test for that, so
    // it may be used only after the list has been filled.
    Ref<DM::AvailableCompanionView> EntryOf(const Ref<CompanionData>& companion) const {
        for (const auto& entry : menu->availableViews)
            if (entry->companionData() == companion) return entry;
        return {};
    }
    // Raises the click event directly instead of sending pointer input, so it also reaches the
    // menu's handling for an entry whose button is not interactable.
    void Click(const Ref<CompanionData>& companion) { EntryOf(companion)->button->onClicked.Invoke(); }
    // The marks follow the list, so with all three companions present the positions stand for
    // abel, bryn and cara.
    std::vector<bool> ChosenMarks() const {
        std::vector<bool> marks;
        for (const auto& entry : menu->availableViews) marks.push_back(entry->selectedLabel->activeSelf());
        return marks;
    }

    Ref<CompanionData> abel, bryn, cara;
    GameObjectRef root;
    Ref<DM::CompanionSelectMenuView> menu;
    std::vector<Choice> confirmed;
    int backs = 0;
};

TEST_F(CompanionSelectTest, ClickSequenceWithTwoSlotsFillsEmptiesAndRefillsInChoiceOrder) {
    avatar->companionSlots = 2;
    ShowAndLoad();
    EXPECT_EQ(Slots(), (Choice{{}, {}}));
    EXPECT_TRUE(menu->selectedViews[0]->emptySlotLabel->activeSelf());
    EXPECT_FALSE(menu->selectedViews[0]->infoParent->activeSelf());

    // The steps build on each other and must stay in this order: cara is refused while both slots
    // are taken, then accepted once the second click on abel has freed the first slot.
    struct Step {
        Ref<CompanionData> click;
        Choice slots;
        std::vector<bool> marks;  // abel, bryn, cara
    } steps[] = {
        {abel, {abel, {}}, {true, false, false}},
        {bryn, {abel, bryn}, {true, true, false}},
        {cara, {abel, bryn}, {true, true, false}},  // all slots full: nothing changes
        {abel, {{}, bryn}, {false, true, false}},
        {cara, {cara, bryn}, {false, true, true}},  // the first empty slot
    };
    for (const Step& step : steps) {
        Click(step.click);
        SCOPED_TRACE(step.click->displayName.str());
        EXPECT_EQ(Slots(), step.slots);
        EXPECT_EQ(ChosenMarks(), step.marks);
    }
    EXPECT_EQ(Shown(menu->selectedViews[0]->nameLabel), "Cara");
    EXPECT_EQ(Shown(menu->selectedViews[0]->descriptionLabel), "Cara ability");
    EXPECT_EQ(avatar->selectedCompanions.Count(), 0) << "nothing reaches the avatar before confirm";

    // The choice went abel; abel, bryn; bryn; bryn, cara. Cara took the freed first slot but was
    // chosen last, so the slots read cara, bryn while the confirmed list reads bryn, cara.
    menu->selectButton->onClicked.Invoke();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0], (Choice{bryn, cara})) << "choice order, not slot order";
}

TEST_F(CompanionSelectTest, LockedCompanionShowsTheLockedTextAndCannotBeChosen) {
    avatar->unlockedCompanions.Remove(bryn);
    ShowAndLoad();
    auto locked = EntryOf(bryn);
    EXPECT_EQ(Shown(locked->nameLabel), "Locked");
    EXPECT_FALSE(locked->button->interactable());
    EXPECT_EQ(Shown(EntryOf(abel)->nameLabel), "Abel");
    EXPECT_TRUE(EntryOf(abel)->button->interactable());

    Click(bryn);
    EXPECT_EQ(Slots(), (Choice{{}}));
    EXPECT_TRUE(menu->companionChoice.Count() == 0);
}

TEST_F(CompanionSelectTest, CompanionsLoadOnceAndListInRoomOrderOnEveryShowing) {
    ShowAndLoad();
    EXPECT_EQ(Listed(), (Choice{abel, bryn, cara}));
    EXPECT_EQ(Engine::AssetDatabase::LoadCount("companions/Abel"), 1);
    menu->Hide();
    EXPECT_EQ(menu->availableCompanionsPool->active.Count(), 0);
    EXPECT_EQ(menu->selectedCompanionsPool->active.Count(), 0);

    // No frame is run between this call and the checks below, so the list can come only from the
    // companions kept from the first showing.
    menu->Show();
    EXPECT_EQ(Listed(), (Choice{abel, bryn, cara})) << "listed at once, without waiting for a load";
    EXPECT_EQ(menu->loadedCompanions.size(), 3u);
    EXPECT_EQ(Engine::AssetDatabase::LoadCount("companions/Abel"), 1);
    EXPECT_EQ(menu->availableCompanionsPool->active.Count(), 3);
}

TEST_F(CompanionSelectTest, ASecondShowingWhileTheFirstStillLoadsListsOnce) {
    menu->Show();
    menu->Show();
    StepUntil([this] { return !menu->availableViews.empty(); }, 50);
    // Gives a second load, had one been started, the frames to finish and list its entries again
    // before the counts are checked.
    Step(2);
    EXPECT_EQ(Listed(), (Choice{abel, bryn, cara}));
    EXPECT_EQ(menu->availableCompanionsPool->active.Count(), 3);
    EXPECT_EQ(menu->loadedCompanions.size(), 3u);
    // A click toggles, so with two subscriptions the one click would choose abel and at once drop
    // him again, leaving the slot empty.
    Click(abel);
    EXPECT_EQ(Slots(), (Choice{abel})) << "one subscription per entry";
}

TEST_F(CompanionSelectTest, FewerSlotsThanTheStoredChoiceShowTheFirstThatFit) {
    avatar->selectedCompanions.Add(abel);
    avatar->selectedCompanions.Add(bryn);
    avatar->companionSlots = 1;
    ShowAndLoad();
    EXPECT_EQ(Slots(), (Choice{abel}));
    EXPECT_EQ(ChosenMarks(), (std::vector<bool>{true, true, false})) << "the marks follow the stored choice";
    // Cara is refused, yet the click still redraws the marks from the menu's edited choice. Bryn
    // had no slot, so his mark goes, and the confirmation below holds abel alone.
    Click(cara);
    EXPECT_EQ(Slots(), (Choice{abel})) << "the one slot is full";
    EXPECT_EQ(ChosenMarks(), (std::vector<bool>{true, false, false})) << "an edit refreshes the marks";
    menu->selectButton->onClicked.Invoke();
    EXPECT_EQ(confirmed.back(), (Choice{abel}));
}

TEST_F(CompanionSelectTest, ConfirmingNothingYieldsAnEmptyChoiceAndCancelLeavesTheAvatarAlone) {
    avatar->selectedCompanions.Add(abel);
    ShowAndLoad();
    // Abel starts out chosen from the avatar's list, so this click removes him and leaves the
    // menu's choice empty.
    Click(abel);
    menu->cancelButton->onClicked.Invoke();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(avatar->selectedCompanions.Count(), 1);
    // Cancel only reports that the player wants to go back; the menu stays shown and subscribed
    // until Hide is called, so confirming still works here.
    menu->selectButton->onClicked.Invoke();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_TRUE(confirmed[0].empty());

    // The next showing starts again from the avatar's list.
    menu->Hide();
    ShowAndLoad();
    EXPECT_EQ(Slots(), (Choice{abel}));
    menu->Hide();
    // The events are raised on the buttons themselves, so the unchanged counts show that the menu
    // unsubscribed when it was hidden.
    menu->cancelButton->onClicked.Invoke();
    menu->selectButton->onClicked.Invoke();
    EXPECT_EQ(backs, 1) << "a hidden menu has let go of its buttons";
    EXPECT_EQ(confirmed.size(), 1u);
}

TEST_F(CompanionSelectTest, ShowingFocusesTheNavigationGroupOnCancel) {
    ShowAndLoad();
    auto focused = Group::GetFocusedGroup(Group::DefaultContext);
    ASSERT_TRUE(focused);
    // SetUp gave this one group to both the cancel and the select button.
    EXPECT_EQ(focused, menu->cancelButton->group());
}

} // namespace
} // namespace HomeBaseMenusTesting
