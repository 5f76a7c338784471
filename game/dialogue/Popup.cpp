/*
 * Keeps a message text and a list of objects shown or hidden together, with isShowing following
 * each change; SetObjectsActive does the switching in both directions.
 */
#include "game/dialogue/Popup.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(Popup, "DM") {
    type.Field("objects", &Popup::objects);
    type.Field("messageText", &Popup::messageText);
}

void Popup::Awake() {
    KeSingleton<Popup>::Awake();
    Hide();
}

void Popup::ShowPopup(const Engine::String& message) {
    // Checked first, so a popup without a text neither activates its objects nor sets isShowing.
    if (!messageText) throw Engine::NullReferenceException("The popup '" + name() + "' has no message text.");
    messageText->text(message);
    SetObjectsActive(true);
    isShowing = true;
}

void Popup::Hide() {
    isShowing = false;
    SetObjectsActive(false);
}

void Popup::SetObjectsActive(bool active) {
    // An empty slot in the designer's list is skipped.
    for (const Engine::Ref<Engine::GameObject>& shown : objects)
        if (Engine::GameObject* object = shown.get()) object->SetActive(active);
}

} // namespace DM
