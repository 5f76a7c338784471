/*
 * Ties one companion to its HUD icon. Awake hooks the toggle button and hides the tooltip, while
 * Init stores the companion, loads its sprite and then subscribes to its used-changed event.
 * Selecting and pointing both end in ShowTooltip, which reads the stored companion; deselecting
 * and leaving hide the tooltip again.
 */
#include "game/battle/avatar/CompanionView.h"

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/core/AssetManager.h"
#include "game/data/CompanionData.h"

namespace DM::Battle {

ENGINE_DEFINE_TYPE(CompanionView, "DM.Battle") {
    type.Field("icon", &CompanionView::icon);
    type.Field("toggleButton", &CompanionView::toggleButton);
    type.Field("tooltipView", &CompanionView::tooltipView);
}

using Engine::Ref;
using Engine::Task;

// Built from the companion asset's object name, not its display name: an asset named Owl gives
// "Companion icon Owl (battle)".
Engine::String CompanionView::IconLabel(const Ref<BattleCompanion>& companion) {
    return "Companion icon " + companion->companion->name() + " (battle)";
}

void CompanionView::Awake() {
    if (toggleButton) {
        toggleButton->onSelected += Engine::Action<>::Handler(this, &CompanionView::OnSelect);
        toggleButton->onDeselected += Engine::Action<>::Handler(this, &CompanionView::OnDeselect);
    }
    if (tooltipView) tooltipView->Hide();
}

void CompanionView::OnDestroy() {
    if (!toggleButton) return;
    // The handlers are rebuilt from the same object and method as in Awake, which is how the
    // subscription to drop is identified.
    toggleButton->onSelected -= Engine::Action<>::Handler(this, &CompanionView::OnSelect);
    toggleButton->onDeselected -= Engine::Action<>::Handler(this, &CompanionView::OnDeselect);
}

Task<> CompanionView::Init(Ref<BattleCompanion> shown) {
    if (!shown || !shown->companion) throw Engine::NullReferenceException(name() + ": no companion to show.");
    // Stored before the load is awaited, so the tooltip already works while the icon is still
    // loading.
    companion = shown;
    Task<Ref<Engine::Sprite>> loading =
        AssetManager::I()->Load<Engine::Sprite>(shown->companion->icon, AssetGroup::Battle, IconLabel(shown));
    Ref<Engine::Sprite> sprite = co_await loading;
    icon->sprite(sprite);
    shown->onUsedChanged += Engine::Action<bool>::Handler(this, &CompanionView::OnUsedChanged);
}

void CompanionView::OnUsedChanged(bool used) {
    toggleButton->interactable(!used);
    // The tint stays white and only the alpha moves: 0.5 once used, back to 1 if the companion
    // becomes usable again.
    icon->color(Engine::Color(1.0f, 1.0f, 1.0f, used ? kUsedAlpha : 1.0f));
}

void CompanionView::ShowTooltip() {
    // The icon can be pointed at before Init has given it a companion; there is nothing to
    // describe then.
    if (!companion || !companion->companion) return;
    tooltipView->Show(companion->companion->displayName, companion->companion->battleAbilityDescription);
}

void CompanionView::OnSelect() { ShowTooltip(); }
void CompanionView::OnDeselect() { tooltipView->Hide(); }
void CompanionView::OnPointerEnter(Engine::PointerEventData&) { ShowTooltip(); }
void CompanionView::OnPointerExit(Engine::PointerEventData&) { tooltipView->Hide(); }

} // namespace DM::Battle
