/*
 * Keeps the label in step with the followed avatar's essence. SetAvatar moves the subscription to
 * the new avatar and draws its current essence once; later changes arrive through
 * OnEssenceChanged. Both end in ShowEssence, where mayActivate tells a real change from a mere
 * binding. Hovering reads the essence afresh from the avatar.
 */
#include "game/battle/avatar/EssenceView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/EssenceTooltipView.h"
#include "game/data/EssenceData.h"

namespace DM {

ENGINE_DEFINE_TYPE(EssenceView, "DM") {
    type.Field("labelStringEvent", &EssenceView::labelStringEvent);
    type.Field("tooltipView", &EssenceView::tooltipView);
    type.Field("noneString", &EssenceView::noneString);
}

namespace {
using EssenceHandler = Engine::Action<Engine::Ref<Essence>>::Handler;
}  // namespace

void EssenceView::Awake() {
    // The view's own object is left as the layout has it; binding hides it
    // when there is no essence.
    if (tooltipView) tooltipView->gameObject()->SetActive(false);
}

void EssenceView::SetAvatar(Engine::Ref<Avatar> avatar_) {
    // Leaving first also keeps a second binding to the same avatar from subscribing twice.
    if (avatar) avatar->onEssenceChanged -= EssenceHandler(this, &EssenceView::OnEssenceChanged);
    avatar = std::move(avatar_);
    if (!avatar) return;
    avatar->onEssenceChanged += EssenceHandler(this, &EssenceView::OnEssenceChanged);
    // Binding must not undo a hide of the layout's.
    ShowEssence(avatar->essence(), false);
}

void EssenceView::OnEssenceChanged(Engine::Ref<Essence> essence) { ShowEssence(essence, true); }

void EssenceView::ShowEssence(const Engine::Ref<Essence>& essence, bool mayActivate) {
    if (essence && !essence->data)
        throw Engine::NullReferenceException(essence->name() + ": the essence has no data.");
    // No essence hides the view in both modes. With an essence, binding leaves the active state
    // untouched and only a change switches it on.
    if (!essence) gameObject()->SetActive(false);
    else if (mayActivate) gameObject()->SetActive(true);
    if (!labelStringEvent) return;
    // Filled even when the view stays hidden, so the text is current once it is shown.
    labelStringEvent->SetArguments(essence ? essence->data->displayName : noneString);
}

void EssenceView::OnPointerEnter(Engine::PointerEventData&) {
    if (tooltipView && avatar) tooltipView->Show(avatar->essence());
}

void EssenceView::OnPointerExit(Engine::PointerEventData&) {
    if (tooltipView) tooltipView->gameObject()->SetActive(false);
}

} // namespace DM
