/*
 * Fills the beast panel and controls how much of it is shown. SetBeastStats keeps the statistics
 * and the element, then either reveals everything or puts placeholders in each part; the Reveal
 * methods later read the kept data, so SetBeastStats has to come first. The name is shown in both
 * cases.
 */
#include "game/dialogue/BeastStatsView.h"

#include <utility>

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastStatsView, "DM") {
    type.Field("nameField", &BeastStatsView::nameField);
    type.Field("elementView", &BeastStatsView::elementView);
    type.Field("levelView", &BeastStatsView::levelView);
    type.Field("aggroView", &BeastStatsView::aggroView);
    type.Field("strengthView", &BeastStatsView::strengthView);
    type.Field("defenseView", &BeastStatsView::defenseView);
    type.Field("modifierPool", &BeastStatsView::modifierPool);
    type.Field("hiddenElement", &BeastStatsView::hiddenElement);
}

void BeastStatsView::SetBeastStats(Engine::String name, std::shared_ptr<BeastStats> stats,
                                   Engine::Ref<BeastElement> element, bool revealAll) {
    stats_ = std::move(stats);
    element_ = std::move(element);
    nameField->SetString(name);
    if (modifierPool) {
        // Returns the lines of the previous beast before taking two new ones, so repeated calls do
        // not pile up lines.
        modifierPool->DespawnAll();
        strengthModifierView = modifierPool->Spawn<BeastModifierView>();
        weaknessModifierView = modifierPool->Spawn<BeastModifierView>();
        // A pooled line may still carry text from earlier use, so both are reset even when they
        // are about to be revealed.
        strengthModifierView->DisplayUnknown();
        weaknessModifierView->DisplayUnknown();
    }
    if (revealAll) {
        RevealAll();
        return;
    }
    elementView->SetElement(hiddenElement);
    levelView->DisplayUnknown();
    aggroView->DisplayUnknown();
    strengthView->DisplayUnknown();
    defenseView->DisplayUnknown();
}

void BeastStatsView::RevealAll() {
    RevealElement();
    // Must run before the modifier lines: it throws when there are no statistics, and the lines
    // below read stats_ without a check.
    RevealStats();
    // Empty when the panel has no pool, in which case the modifiers are skipped.
    if (strengthModifierView) strengthModifierView->SetModifier(stats_->strengthModifier());
    if (weaknessModifierView) weaknessModifierView->SetModifier(stats_->weaknessModifier());
}

void BeastStatsView::RevealElement() { elementView->SetElement(element_); }

void BeastStatsView::RevealStats() {
    if (!stats_) throw Engine::NullReferenceException("The beast panel has no statistics to reveal.");
    levelView->SetResource(stats_->level());
    aggroView->SetResource(stats_->aggro());
    strengthView->SetResource(stats_->strength());
    defenseView->SetResource(stats_->defense());
}

} // namespace DM
