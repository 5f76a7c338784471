#pragma once
// Popup: the scene's message popup: a message text shown together with a set
// of objects. Starts hidden.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "game/core/KeSingleton.h"

namespace DM {

class Popup : public KeSingleton<Popup> {
    ENGINE_TYPE(Popup, Engine::MonoBehaviour)
public:
    Popup() = default;

    // Serialized: shown and hidden together.
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    Engine::Ref<Engine::TMP_Text> messageText;

    bool isShowing = false;

    // Sets the message, activates every object and sets isShowing.
    void ShowPopup(const Engine::String& message);
    // Clears isShowing and deactivates every object.
    void Hide();

protected:
    void Awake() override;

private:
    void SetObjectsActive(bool active);
};

} // namespace DM
