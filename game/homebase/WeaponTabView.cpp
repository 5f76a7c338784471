/*
 * Turns a click on its toggle button into onToggled with the tab itself as the argument, by which
 * the weapon select menu finds the matching entry.
 */
#include "game/homebase/WeaponTabView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(WeaponTabView, "DM") {
    type.Field("normalLabel", &WeaponTabView::normalLabel);
    type.Field("lockedLabel", &WeaponTabView::lockedLabel);
    type.Field("tabToggle", &WeaponTabView::tabToggle);
    type.Field("weapon", &WeaponTabView::weapon);
}

void WeaponTabView::OnEnable() {
    if (tabToggle) tabToggle->onClicked += {this, &WeaponTabView::OnTabClicked};
}

void WeaponTabView::OnDisable() {
    if (tabToggle) tabToggle->onClicked -= {this, &WeaponTabView::OnTabClicked};
}

void WeaponTabView::OnTabClicked() { onToggled.Invoke(Ref<WeaponTabView>(this)); }

void WeaponTabView::SetIsLocked(bool locked) {
    if (lockedLabel) lockedLabel->enabled(locked);
    if (normalLabel) normalLabel->enabled(!locked);
    // This blocks clicks only: the menu can still open a locked tab by calling OnTabSelected
    // itself.
    if (tabToggle) tabToggle->interactable(!locked);
}

} // namespace DM
