/*
 * Shows one expedition and passes a click on as a choice unless the panel is locked. Initialize
 * stores the data and hooks up the map pin; Refresh then picks one of three layouts (renown
 * missing, clue progress or plain description) and sets the lock that OnClick reads. Button
 * selection and pointer events, on the panel or on the map pin, drive the highlight of the panel's
 * own pin icon and of the pin on the map.
 */
#include "game/homebase/ExpeditionPanelView.h"

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/homebase/ClueView.h"
#include "game/homebase/SparkView.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ExpeditionPanelView, "DM") {
    type.Field("button", &ExpeditionPanelView::button);
    type.Field("titleText", &ExpeditionPanelView::titleText);
    type.Field("descriptionText", &ExpeditionPanelView::descriptionText);
    type.Field("pinView", &ExpeditionPanelView::pinView);
    type.Field("autoScroller", &ExpeditionPanelView::autoScroller);
    type.Field("renownContainer", &ExpeditionPanelView::renownContainer);
    type.Field("notEnoughRenownText", &ExpeditionPanelView::notEnoughRenownText);
    type.Field("clueContainer", &ExpeditionPanelView::clueContainer);
    type.Field("cluePool", &ExpeditionPanelView::cluePool);
    type.Field("rewardContainer", &ExpeditionPanelView::rewardContainer);
    type.Field("moteRewardPool", &ExpeditionPanelView::moteRewardPool);
}

void ExpeditionPanelView::OnEnable() {
    if (!button) return;
    // OnDisable removes the same three handlers, so a panel switched off and on again does not
    // react twice to one click.
    button->onClicked += {this, &ExpeditionPanelView::OnClick};
    button->onSelected += {this, &ExpeditionPanelView::OnSelect};
    button->onDeselected += {this, &ExpeditionPanelView::OnDeselect};
}

void ExpeditionPanelView::OnDisable() {
    if (!button) return;
    button->onClicked -= {this, &ExpeditionPanelView::OnClick};
    button->onSelected -= {this, &ExpeditionPanelView::OnSelect};
    button->onDeselected -= {this, &ExpeditionPanelView::OnDeselect};
}

// Leaves the texts and the lock as they were, so Refresh has to follow. An empty map pin is
// allowed: the panel then works without a counterpart on the map.
void ExpeditionPanelView::Initialize(std::shared_ptr<ExpeditionData> e, std::vector<Ref<SparkData>> motes,
                                     Ref<MapPinView> mapPin) {
    expedition_ = std::move(e);
    motes_ = std::move(motes);
    mapPin_ = std::move(mapPin);
    if (!mapPin_) return;
    // Reaches the panel through a weak handle: the scene's pin never keeps a pooled panel alive.
    Ref<ExpeditionPanelView> self(this);
    // Assigned, not added, so a panel that takes over the pin replaces the earlier panel's
    // callbacks. The two identity members only lend their addresses, a different one for each
    // callback.
    mapPin_->onPointerEntered = Delegate<void()>::Bind(&enterIdentity_, [self] {
        if (ExpeditionPanelView* panel = self.unchecked()) panel->OnPointerEnterMapPin();
    });
    mapPin_->onPointerExited = Delegate<void()>::Bind(&exitIdentity_, [self] {
        if (ExpeditionPanelView* panel = self.unchecked()) panel->OnPointerExitMapPin();
    });
}

void ExpeditionPanelView::ShowDescription(const String& description) {
    descriptionText->gameObject()->SetActive(true);
    descriptionText->SetString(description);
}

void ExpeditionPanelView::Refresh() {
    if (!expedition_) throw NullReferenceException("The expedition panel has no expedition to show.");
    const std::shared_ptr<ExpeditionData>& e = expedition_;
    // Every optional section starts hidden: a reused panel may still show those of its last
    // expedition, and each branch below turns on just what it needs.
    renownContainer->SetActive(false);
    clueContainer->SetActive(false);
    rewardContainer->SetActive(false);
    titleText->SetString(e->displayName());
    pinView->SetExpedition(e);

    // Renown is checked before clues, so a quest short of both shows just the renown message. The
    // early return keeps the clue and reward sections hidden.
    if (!e->HasEnoughRenown(GlobalGameData::I()->avatarData())) {
        renownContainer->SetActive(true);
        notEnoughRenownText->SetArguments(e->quest->renownRequired);
        descriptionText->gameObject()->SetActive(false);
        locked_ = true;
        return;
    }

    if (e->quest && e->quest->hasClues()) {
        clueContainer->SetActive(true);
        // The views of an earlier refresh go back first, or the new ones would be added to them.
        cluePool->DespawnAll();
        for (int32_t i = 0; i < e->quest->clues->clueCount; ++i) {
            Ref<ClueView> clue = cluePool->Spawn<ClueView>();
            if (!clue) throw NullReferenceException("The clue pool gave no clue view.");
            // Not awaited: Refresh goes on even if a clue view has yet to finish its setup.
            FireAndForget(clue->SetClue(e, i));
        }
        const bool enough = e->HasFoundEnoughClues();
        if (enough) {
            ShowDescription(e->description());
        } else {
            // The clue text names where to look: the expedition's location.
            descriptionText->gameObject()->SetActive(true);
            descriptionText->SetString(e->quest->clues->description, e->locationName);
        }
        locked_ = !enough;
        return;
    }

    ShowDescription(e->description());
    locked_ = false;
    // Only an expedition without a quest lists motes; a quest without clues ends here, unlocked
    // and with the rewards hidden.
    if (e->hasQuest()) return;
    rewardContainer->SetActive(true);
    moteRewardPool->DespawnAll();
    for (const Ref<SparkData>& spark : motes_) {
        Ref<SparkView> view = moteRewardPool->Spawn<SparkView>();
        if (!view) throw NullReferenceException("The mote reward pool gave no spark view.");
        view->SetSpark(spark);
    }
}

void ExpeditionPanelView::OnClick() {
    if (locked_) return;
    onChooseExpedition.Invoke(expedition_);
}

void ExpeditionPanelView::OnSelect() { Highlight(); }
void ExpeditionPanelView::OnDeselect() { Unhighlight(); }

void ExpeditionPanelView::Highlight() {
    if (button && button->animator) button->animator->SetTrigger(button->animationTriggers().highlightedTrigger());
    if (pinView) pinView->Select();
    if (mapPin_) mapPin_->Select();
}

void ExpeditionPanelView::Unhighlight() {
    if (button && button->animator) button->animator->SetTrigger(button->animationTriggers().normalTrigger());
    if (pinView) pinView->Deselect();
    if (mapPin_) mapPin_->Deselect();
}

void ExpeditionPanelView::OnPointerEnter(PointerEventData&) { OnPointerEnter(); }
void ExpeditionPanelView::OnPointerExit(PointerEventData&) { OnPointerExit(); }

// Here the pointer is over the panel itself, so only the two pins change and the button's
// animation trigger is left alone, unlike in Highlight.
void ExpeditionPanelView::OnPointerEnter() {
    if (pinView) pinView->Select();
    if (mapPin_) mapPin_->Select();
}

void ExpeditionPanelView::OnPointerExit() {
    if (pinView) pinView->Deselect();
    if (mapPin_) mapPin_->Deselect();
}

void ExpeditionPanelView::OnPointerEnterMapPin() {
    Highlight();
    // Only this path scrolls: the pointer is on the map, so the panel may be out of view in the
    // list.
    if (autoScroller) autoScroller->ScrollTo(GetComponent<RectTransform>());
}

void ExpeditionPanelView::OnPointerExitMapPin() { Unhighlight(); }

} // namespace DM
