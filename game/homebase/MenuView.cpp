/*
 * Shows and hides a menu by switching its game object's active state.
 */
#include "game/homebase/MenuView.h"

#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(MenuView, "DM") {}

void MenuView::Show() { gameObject()->SetActive(true); }

void MenuView::Hide() { gameObject()->SetActive(false); }

} // namespace DM
