/*
 * Focus changes of a button group are logged and tied to the event system's selection, and Update
 * lets the intention button focus the list stored in pendingFocusList. That pointer is static, so
 * one list at most is waiting, and storing another replaces it.
 */
#include "game/battle/fight/ButtonList.h"

#include "engine/ui/EventSystem.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/Logger.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(ButtonList, "DM") {
    type.Field("buttons", &ButtonList::buttons);
    type.Field("autoClick", &ButtonList::autoClick);
    type.Field("resetOnFocus", &ButtonList::resetOnFocus);
    type.Field("loseFocusOnClick", &ButtonList::loseFocusOnClick);
    type.Field("wrap", &ButtonList::wrap);
}

Ref<ButtonList> ButtonList::pendingFocusList;

void ButtonList::OnGainedFocus() {
    Logger::Log("Button list '" + name() + "' gained the focus.", LogFilter::UI, this);
}

void ButtonList::OnLosingFocus() {
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        const Ref<Engine::GameObject> current = events->currentSelectedGameObject();
        if (current) {
            for (const Ref<Engine::Selectable>& button : buttons) {
                if (button && button->gameObject() == current) {
                    // Only a selection inside this list is cleared; one that has already moved
                    // elsewhere is kept.
                    events->SetSelectedGameObject(Ref<Engine::GameObject>());
                    break;
                }
            }
        }
    }
    Logger::Log("Button list '" + name() + "' lost the focus.", LogFilter::UI, this);
}

void ButtonList::Update() {
    // The first update only clears the flag, so the button can focus the list from the second one
    // on.
    if (firstFrame()) {
        firstFrame(false);
        return;
    }
    if (!isFocused() && pendingFocusList.get() == this && GameManager::IsIntentionButtonDown()) Focus(-1, true);
}

} // namespace DM
