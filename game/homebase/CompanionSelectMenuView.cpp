/*
 * Runs the companion choice as an edit on a copy: ShowMenu copies the avatar's selection into
 * companionChoice and the slot views, clicks change just those, and OnConfirmCompanions hands the
 * result out. The companion assets are requested once and kept, so the first showing suspends
 * halfway while they load. The counter showing_ tells a resumed showing whether it is still the
 * current one. ReleaseViews undoes a showing's subscriptions and spawned views, both on Hide and
 * at the start of a new showing.
 */
#include "game/homebase/CompanionSelectMenuView.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "game/core/AssetManager.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(CompanionSelectMenuView, "DM") {
    type.Field("companionDatas", &CompanionSelectMenuView::companionDatas);
    type.Field("selectedCompanionsPool", &CompanionSelectMenuView::selectedCompanionsPool);
    type.Field("availableCompanionsPool", &CompanionSelectMenuView::availableCompanionsPool);
    type.Field("cancelButton", &CompanionSelectMenuView::cancelButton);
    type.Field("selectButton", &CompanionSelectMenuView::selectButton);
}

namespace {

// Throws rather than returning null, so callers can use the result unchecked.
std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The game state has no avatar data.");
    return avatar;
}

} // namespace

void CompanionSelectMenuView::Awake() {
    selectedViews.reserve(3);
    availableViews.reserve(10);
}

// Read from the avatar at each call, whereas the slot views are spawned from the count at the time
// of showing.
int32_t CompanionSelectMenuView::SlotCount() const { return RequireAvatar()->companionSlots; }

void CompanionSelectMenuView::Show() { FireAndForget(ShowMenu()); }

Task<> CompanionSelectMenuView::ShowMenu() {
    MenuView::Show();
    // This showing's own number. Hide and any later ShowMenu raise showing_, so a mismatch after
    // the wait means this showing is out of date.
    const int32_t showing = ++showing_;
    // Shown again without a Hide: let go of the earlier showing first.
    ReleaseViews();
    // Cleared after ReleaseViews, which walks availableViews to unsubscribe the entries; emptied
    // earlier, they would keep their handlers.
    companionChoice.Clear();
    selectedViews.clear();
    availableViews.clear();
    cancelButton->onClicked += {this, &CompanionSelectMenuView::OnNavigateBack};
    selectButton->onClicked += {this, &CompanionSelectMenuView::OnConfirmCompanions};

    Kelmo::ToggleButtonGroup::LoseFocusAll(ExpeditionMenuView::NavigationContext);
    // The cast gives null when the button's group is of another kind or missing; the menu then
    // opens without focus.
    Ref<Kelmo::ToggleButtonGroup> group = cancelButton->group().As<Kelmo::ToggleButtonGroup>();
    if (group) group->Focus(Ref<Toggle>(cancelButton));

    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    const int32_t slots = avatar->companionSlots;
    for (int32_t i = 0; i < slots; ++i) {
        Ref<SelectedCompanionView> view = selectedCompanionsPool->Spawn<SelectedCompanionView>();
        if (!view) throw NullReferenceException("The companion slot pool gave no slot view.");
        Ref<CompanionData> companion;
        // Slots past the stored selection start empty. With 3 slots and 2 selected companions,
        // slots 0 and 1 are filled, slot 2 gets a null companion, and the choice starts with 2
        // entries.
        if (i < avatar->selectedCompanions.Count()) companion = avatar->selectedCompanions[i];
        view->SetCompanionData(companion);
        selectedViews.push_back(view);
        if (companion) companionChoice.Add(companion);
    }

    if (loadedCompanions.empty()) {
        Ref<CompanionSelectMenuView> self(this);
        // A showing that starts while the first load is still running must not queue the assets
        // again, or companions would be listed twice.
        if (!loadStarted_) {
            loadStarted_ = true;
            LoadCallback<CompanionData> onLoaded = [self](Ref<CompanionData> companion) {
                // Null results are dropped here, because the sort and the list below use the
                // entries without a check.
                if (CompanionSelectMenuView* menu = self.unchecked(); menu && companion)
                    menu->loadedCompanions.push_back(companion);
            };
            for (const AssetReferenceCompanionData& reference : companionDatas)
                AssetManager::I()->Load<CompanionData>(reference, onLoaded, AssetGroup::HomeBase, LoadLabel);
        }
        Task<int32_t> loading = AssetManager::I()->WaitUntilLoaded(AssetGroup::HomeBase);
        co_await loading;
        // The menu may have been destroyed during the wait, so this test comes before any member
        // is used.
        if (!self) co_return;
        // Several showings can be waiting on the same load; the first to resume sorts for all of
        // them.
        if (!loadSorted_) {
            loadSorted_ = true;
            Logger::Log("Companion select: " + String(std::to_string(loadedCompanions.size())) +
                            " companions loaded.",
                        LogFilter::UI, this);
            // Companions of the same room keep the order in which they arrived: rooms 2, 0, 2
            // become 0, 2, 2 with the earlier 2 still ahead.
            std::stable_sort(loadedCompanions.begin(), loadedCompanions.end(),
                             [](const Ref<CompanionData>& a, const Ref<CompanionData>& b) {
                                 return static_cast<int32_t>(a->room) < static_cast<int32_t>(b->room);
                             });
        }
        // Hidden or shown again meanwhile: the later showing lists them.
        if (showing != showing_) co_return;
    }

    for (const Ref<CompanionData>& companion : loadedCompanions) {
        Ref<AvailableCompanionView> entry = availableCompanionsPool->Spawn<AvailableCompanionView>();
        if (!entry) throw NullReferenceException("The companion list pool gave no entry.");
        // The first selected mark comes from the avatar's stored selection; after a click,
        // RefreshAvailableCompanions takes it from companionChoice instead.
        entry->SetCompanionData(companion, avatar->selectedCompanions.Contains(companion),
                                !avatar->unlockedCompanions.Contains(companion));
        entry->onClicked += {this, &CompanionSelectMenuView::OnCompanionChosen};
        availableViews.push_back(entry);
    }
}

void CompanionSelectMenuView::Hide() {
    MenuView::Hide();
    // Makes a ShowMenu still waiting for the load return without spawning entries into the hidden
    // menu.
    ++showing_;
    ReleaseViews();
}

// Handlers come off before the despawn, since a pooled view can be handed out again and would then
// report a click twice. The view vectors stay filled until ShowMenu clears them, and the null
// checks let this run with unassigned fields.
void CompanionSelectMenuView::ReleaseViews() {
    for (const Ref<AvailableCompanionView>& entry : availableViews)
        if (entry) entry->onClicked -= {this, &CompanionSelectMenuView::OnCompanionChosen};
    if (selectedCompanionsPool) selectedCompanionsPool->DespawnAll();
    if (availableCompanionsPool) availableCompanionsPool->DespawnAll();
    if (cancelButton) cancelButton->onClicked -= {this, &CompanionSelectMenuView::OnNavigateBack};
    if (selectButton) selectButton->onClicked -= {this, &CompanionSelectMenuView::OnConfirmCompanions};
}

void CompanionSelectMenuView::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    if (input && input->IsCancelButtonDown(ExpeditionMenuView::NavigationContext)) OnNavigateBack();
}

void CompanionSelectMenuView::OnNavigateBack() {
    if (onNavigateBack) onNavigateBack.Invoke();
}

void CompanionSelectMenuView::OnConfirmCompanions() {
    if (!onCompanionsConfirmed) return;
    // The receiver gets its own list, so later edits to companionChoice do not reach it.
    std::vector<Ref<CompanionData>> choice(companionChoice.items().begin(), companionChoice.items().end());
    onCompanionsConfirmed.Invoke(std::move(choice));
}

// Slot position and choice order can part. With A and B chosen in 3 slots, removing A empties slot
// 0 and leaves the choice as B; adding D then fills slot 0, while the choice reads B, D.
void CompanionSelectMenuView::OnCompanionChosen(Ref<CompanionData> companion) {
    if (companionChoice.Contains(companion)) {
        for (const Ref<SelectedCompanionView>& slot : selectedViews) {
            if (slot->companionData() == companion) {
                slot->SetCompanionData({});
                break;
            }
        }
        companionChoice.Remove(companion);
    } else if (companionChoice.Count() < SlotCount()) {
        for (const Ref<SelectedCompanionView>& slot : selectedViews) {
            if (!slot->companionData()) {
                slot->SetCompanionData(companion);
                break;
            }
        }
        companionChoice.Add(companion);
    }
    // Runs even when full slots refused the companion, so the marks still match the choice.
    RefreshAvailableCompanions();
}

void CompanionSelectMenuView::RefreshAvailableCompanions() {
    for (const Ref<AvailableCompanionView>& entry : availableViews)
        entry->SetIsSelected(companionChoice.Contains(entry->companionData()));
}

} // namespace DM
