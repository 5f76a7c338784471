/*
 * Drives one map pin's visibility, colour and animation from its expedition. SetExpedition settles
 * whether the pin is active and locked; selection and pointer calls then read locked_ to decide on
 * the highlight, while the pointer delegates fire even for a locked pin. The pointer handling does
 * nothing for static icons.
 */
#include "game/homebase/MapPinView.h"

#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(MapPinView, "DM") {
    type.Field("isQuestPin", &MapPinView::isQuestPin);
    type.Field("isStaticIcon", &MapPinView::isStaticIcon);
    type.Field("rectTransform", &MapPinView::rectTransform);
    type.Field("animator", &MapPinView::animator);
    type.Field("graphics", &MapPinView::graphics);
    type.Field("freeColor", &MapPinView::freeColor);
    type.Field("questColor", &MapPinView::questColor);
    type.Field("lockedColor", &MapPinView::lockedColor);
}

int32_t MapPinView::highlightHash() {
    // Hashed on the first call and kept for all pins.
    static const int32_t hash = Animator::StringToHash(HighlightTrigger);
    return hash;
}

int32_t MapPinView::normalHash() {
    static const int32_t hash = Animator::StringToHash(NormalTrigger);
    return hash;
}

void MapPinView::Awake() {
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
}

Vector2 MapPinView::anchoredPosition() const {
    // Falls back to a lookup because this const method may run before Awake has filled the field.
    Ref<RectTransform> rect = rectTransform ? rectTransform : GetComponent<RectTransform>();
    return rect ? rect->anchoredPosition() : Vector2(0.0f, 0.0f);
}

void MapPinView::FireTrigger(int32_t hash) {
    if (animator) animator->SetTrigger(hash);
}

void MapPinView::SetExpedition(std::shared_ptr<ExpeditionData> e) {
    expedition_ = std::move(e);
    gameObject()->SetActive(static_cast<bool>(expedition_));
    // Cleared first, so a pin reused for none or for a free expedition does not stay locked.
    locked_ = false;
    if (!expedition_) return;
    FireTrigger(normalHash());
    if (!expedition_->hasQuest()) {
        SetColor(freeColor);
        return;
    }
    // Only quest expeditions can be locked. With a quest the avatar cannot depart on, a static
    // icon stays active in lockedColor, while a map pin, activated above, is switched off again.
    locked_ = !expedition_->CanDepartOnExpedition(GlobalGameData::I()->avatarData());
    if (!locked_) {
        SetColor(questColor);
    } else if (isStaticIcon) {
        SetColor(lockedColor);
    } else {
        gameObject()->SetActive(false);
    }
}

void MapPinView::SetColor(Color c) {
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic) graphic->color(c);
}

void MapPinView::Select() {
    if (!locked_) FireTrigger(highlightHash());
}

void MapPinView::Deselect() { FireTrigger(normalHash()); }

void MapPinView::OnPointerEnter(PointerEventData&) { OnPointerEnter(); }
void MapPinView::OnPointerExit(PointerEventData&) { OnPointerExit(); }

void MapPinView::OnPointerEnter() {
    if (isStaticIcon) return;
    if (!locked_) FireTrigger(highlightHash());
    if (onPointerEntered) onPointerEntered();
}

void MapPinView::OnPointerExit() {
    if (isStaticIcon) return;
    FireTrigger(normalHash());
    if (onPointerExited) onPointerExited();
}

} // namespace DM
