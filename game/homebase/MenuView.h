#pragma once
// MenuView: the base of every home-base menu. The menu controller shows one
// menu at a time through Show and Hide; a menu subscribes to its widgets in
// Show and lets go of them in Hide.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class MenuView : public Engine::MonoBehaviour {
    ENGINE_TYPE(MenuView, Engine::MonoBehaviour)
public:
    MenuView() = default;

    // Activates the menu's game object.
    virtual void Show();
    // Deactivates it.
    virtual void Hide();
};

} // namespace DM
