/*
 * Links the companion panel's events to the companions and the region. A click selects a companion
 * and shows its prompt; the companion's own onDeselect event, not the cancel click, brings the
 * list back. Selections are also gathered in selectedThisStep until the avatar leaves its cell,
 * when each entry is told and the list starts anew.
 */
#include "game/expedition/CompanionViewController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/expedition/Companion.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(CompanionViewController, "DM") {
    type.Field("view", &CompanionViewController::view);
    type.Field("regionViewController", &CompanionViewController::regionViewController);
}

void CompanionViewController::OnEnable() {
    if (regionViewController)
        regionViewController->onAvatarLeaveCell += Engine::Action<>::Handler(this, &CompanionViewController::OnAvatarLeaveCell);
    if (view) {
        view->onClickCompanion +=
            Engine::Action<Engine::Ref<Companion>>::Handler(this, &CompanionViewController::OnClickCompanion);
        view->onClickCancel += Engine::Action<>::Handler(this, &CompanionViewController::OnClickCancel);
    }
}

void CompanionViewController::OnDisable() {
    if (regionViewController)
        regionViewController->onAvatarLeaveCell -= Engine::Action<>::Handler(this, &CompanionViewController::OnAvatarLeaveCell);
    if (view) {
        view->onClickCompanion -=
            Engine::Action<Engine::Ref<Companion>>::Handler(this, &CompanionViewController::OnClickCompanion);
        view->onClickCancel -= Engine::Action<>::Handler(this, &CompanionViewController::OnClickCancel);
    }
}

// Also forgets the selections gathered so far, so companions chosen before this call do not hear
// the next step unless selected again.
void CompanionViewController::SetCompanions(const CompanionList& list) {
    gameObject()->SetActive(list.Count() > 0);
    companions_ = CompanionList();
    for (const Engine::Ref<Companion>& companion : list) companions_.Add(companion);
    view->ShowCompanions(companions_);
    selectedThisStep = CompanionList();
}

void CompanionViewController::OnClickCompanion(Engine::Ref<Companion> c) {
    if (!c) throw Engine::ArgumentNullException("The companion bar was clicked without a companion.");
    selectedCompanion_ = c;
    // Subscribed before Select, so a deselection raised during Select is heard too.
    // OnDeselectActiveCompanion removes the handler again, which keeps a later selection from
    // adding a second one.
    c->onDeselect += Engine::Action<>::Handler(this, &CompanionViewController::OnDeselectActiveCompanion);
    // Selecting the same companion twice in one step adds two entries, and it is then told twice.
    selectedThisStep.Add(c);
    // The prompt comes before Select; in the other order it would cover the list that a
    // deselection during Select had just restored.
    view->ShowPrompt(c);
    c->Select(regionViewController);
    regionViewController->ResolveReactionTree();
}

// The selection itself is kept, so selectedCompanion_ still names the last companion while the
// list is showing.
void CompanionViewController::OnDeselectActiveCompanion() {
    if (selectedCompanion_)
        selectedCompanion_->onDeselect -= Engine::Action<>::Handler(this, &CompanionViewController::OnDeselectActiveCompanion);
    view->ShowCompanions(companions_);
}

void CompanionViewController::OnClickCancel() {
    if (selectedCompanion_) selectedCompanion_->Deselect(false);
}

// Each companion gets the controller's region, or null when there is no region controller. The
// list is replaced only after the loop, so every entry is told before it is dropped.
void CompanionViewController::OnAvatarLeaveCell() {
    const CompanionList heard = selectedThisStep;
    std::shared_ptr<Region> region = regionViewController ? regionViewController->region() : nullptr;
    for (const Engine::Ref<Companion>& companion : heard)
        if (companion) companion->OnAvatarLeaveCell(region);
    selectedThisStep = CompanionList();
}

} // namespace DM
