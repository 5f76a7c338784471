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
    if (tooltipView) tooltipView->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void EssenceView::SetAvatar(Engine::Ref<Avatar> avatar_) {
    if (avatar) avatar->onEssenceChanged -= EssenceHandler(this, &EssenceView::OnEssenceChanged);
    avatar = std::move(avatar_);
    if (!avatar) return;
    avatar->onEssenceChanged += EssenceHandler(this, &EssenceView::OnEssenceChanged);
    OnEssenceChanged(avatar->essence());
}

void EssenceView::OnEssenceChanged(Engine::Ref<Essence> essence) {
    gameObject()->SetActive(static_cast<bool>(essence));
    if (!labelStringEvent) return;
    if (essence) {
        if (!essence->data) throw Engine::NullReferenceException(essence->name() + ": the essence has no data.");
        labelStringEvent->SetArguments(essence->data->displayName);
    } else {
        labelStringEvent->SetArguments(noneString);
    }
}

void EssenceView::OnPointerEnter(Engine::PointerEventData&) {
    if (tooltipView && avatar) tooltipView->Show(avatar->essence());
}

void EssenceView::OnPointerExit(Engine::PointerEventData&) {
    if (tooltipView) tooltipView->gameObject()->SetActive(false);
}

} // namespace DM
