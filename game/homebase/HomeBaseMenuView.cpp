/*
 * Passes clicks on the room buttons on as the view's own events, so a listener such as
 * HomeBaseMenuController depends on the view and not on its buttons. The click subscriptions last
 * from OnEnable to OnDisable.
 */
#include "game/homebase/HomeBaseMenuView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomeBaseMenuView, "DM") {
    type.Field("expeditionsButton", &HomeBaseMenuView::expeditionsButton);
    type.Field("craftingButton", &HomeBaseMenuView::craftingButton);
    type.Field("recyclingButton", &HomeBaseMenuView::recyclingButton);
    type.Field("upgradingButton", &HomeBaseMenuView::upgradingButton);
}

// All four buttons must be assigned by now, as they are used without a check.
void HomeBaseMenuView::OnEnable() {
    expeditionsButton->onClick += {this, &HomeBaseMenuView::OnNavigateToExpeditions};
    craftingButton->onClick += {this, &HomeBaseMenuView::OnNavigateToCrafting};
    recyclingButton->onClick += {this, &HomeBaseMenuView::OnNavigateToRecycling};
    upgradingButton->onClick += {this, &HomeBaseMenuView::OnNavigateToUpgrading};
}

// Removes the same pairs that OnEnable added. A button may already be gone when the view is
// disabled, and then there is nothing to unsubscribe from.
void HomeBaseMenuView::OnDisable() {
    if (expeditionsButton) expeditionsButton->onClick -= {this, &HomeBaseMenuView::OnNavigateToExpeditions};
    if (craftingButton) craftingButton->onClick -= {this, &HomeBaseMenuView::OnNavigateToCrafting};
    if (recyclingButton) recyclingButton->onClick -= {this, &HomeBaseMenuView::OnNavigateToRecycling};
    if (upgradingButton) upgradingButton->onClick -= {this, &HomeBaseMenuView::OnNavigateToUpgrading};
}

// Public, so calling one of these directly has the same effect as a click.
void HomeBaseMenuView::OnNavigateToExpeditions() { onNavigateToExpeditions.Invoke(); }
void HomeBaseMenuView::OnNavigateToCrafting() { onNavigateToCrafting.Invoke(); }
void HomeBaseMenuView::OnNavigateToRecycling() { onNavigateToRecycling.Invoke(); }
void HomeBaseMenuView::OnNavigateToUpgrading() { onNavigateToUpgrading.Invoke(); }

} // namespace DM
