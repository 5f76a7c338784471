/*
 * Fills a panel about one beast and uncovers its parts on request. SetBeastStats comes first: it
 * keeps the statistics and the element, hands the trait lines their texts and puts the four
 * resource views on their placeholders. The Reveal methods then switch a trait line over or bind
 * the resource views to the kept statistics. Separately, sideways navigation in the button group
 * is passed on through onNavigateAway while the panel is enabled.
 */
#include "game/expedition/TrackingBeastTraitsView.h"

#include <utility>

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingBeastTraitsView, "DM") {
    type.Field("toggleButtonGroup", &TrackingBeastTraitsView::toggleButtonGroup);
    type.Field("nameLabel", &TrackingBeastTraitsView::nameLabel);
    type.Field("elementView", &TrackingBeastTraitsView::elementView);
    type.Field("strengthView", &TrackingBeastTraitsView::strengthView);
    type.Field("weaknessView", &TrackingBeastTraitsView::weaknessView);
    type.Field("lvlView", &TrackingBeastTraitsView::lvlView);
    type.Field("atkView", &TrackingBeastTraitsView::atkView);
    type.Field("grwView", &TrackingBeastTraitsView::grwView);
    type.Field("ramView", &TrackingBeastTraitsView::ramView);
    type.Field("angerString", &TrackingBeastTraitsView::angerString);
    type.Field("slowString", &TrackingBeastTraitsView::slowString);
    type.Field("stunString", &TrackingBeastTraitsView::stunString);
    type.Field("weakenString", &TrackingBeastTraitsView::weakenString);
    type.Field("scarString", &TrackingBeastTraitsView::scarString);
}

void TrackingBeastTraitsView::OnEnable() {
    if (Kelmo::ToggleButtonGroup* group = toggleButtonGroup.get()) {
        // The panel is a vertical list: sideways is the way out.
        group->onNavigateLeft += {this, &TrackingBeastTraitsView::OnNavigateAway};
        group->onNavigateRight += {this, &TrackingBeastTraitsView::OnNavigateAway};
    }
}

// Removes the same object and method pairs that OnEnable added. Without this, each switch off and
// on would add another pair, and one sideways move would raise onNavigateAway several times.
void TrackingBeastTraitsView::OnDisable() {
    if (Kelmo::ToggleButtonGroup* group = toggleButtonGroup.unchecked()) {
        group->onNavigateLeft -= {this, &TrackingBeastTraitsView::OnNavigateAway};
        group->onNavigateRight -= {this, &TrackingBeastTraitsView::OnNavigateAway};
    }
}

void TrackingBeastTraitsView::OnNavigateAway() { onNavigateAway.Invoke(); }

void TrackingBeastTraitsView::SetBeastStats(const Engine::String& name, std::shared_ptr<BeastStats> stats,
                                            Engine::Ref<BeastElement> element) {
    // Both checks run before anything is stored, so a rejected call leaves the previous beast on
    // the panel.
    if (!stats) throw Engine::ArgumentNullException("The beast traits panel needs the beast's statistics.");
    if (!element) throw Engine::ArgumentNullException("The beast traits panel needs the beast's element.");
    stats_ = std::move(stats);
    element_ = std::move(element);
    nameLabel->localizedString(name);
    elementView->SetData(element_->displayName);
    // A missing modifier yields a default string that still goes through SetData, so the line does
    // not keep the condition of an earlier beast.
    const auto conditionOf = [this](const std::shared_ptr<BeastModifier>& modifier) {
        return modifier ? GetConditionString(modifier->condition) : Engine::String();
    };
    strengthView->SetData(conditionOf(stats_->strengthModifier()));
    weaknessView->SetData(conditionOf(stats_->weaknessModifier()));
    lvlView->DisplayUnknown();
    atkView->DisplayUnknown();
    grwView->DisplayUnknown();
    ramView->DisplayUnknown();
}

void TrackingBeastTraitsView::RevealStats() {
    // The views are bound to the statistics kept by SetBeastStats, so that call must have come
    // first.
    if (!stats_) throw Engine::NullReferenceException("The beast traits panel has no statistics to reveal.");
    lvlView->SetResource(stats_->level());
    ramView->SetResource(stats_->aggro());
    atkView->SetResource(stats_->strength());
    grwView->SetResource(stats_->defense());
}

void TrackingBeastTraitsView::RevealElement() { elementView->SetRevealed(true); }

void TrackingBeastTraitsView::RevealModifier(int32_t modifier) {
    switch (modifier) {
        case 1: strengthView->SetRevealed(true); break;
        case 2: weaknessView->SetRevealed(true); break;
        default: break;
    }
}

void TrackingBeastTraitsView::RevealAll() {
    RevealElement();
    RevealStats();
    RevealModifier(1);
    RevealModifier(2);
}

Engine::String TrackingBeastTraitsView::GetConditionString(BeastConditionType condition) const {
    // The numbers do not follow the order of the string fields: 1 gives scarString, which is
    // declared last, and 2 gives slowString, which is declared second.
    switch (static_cast<int32_t>(condition)) {
        case 0: return angerString;
        case 1: return scarString;
        case 2: return slowString;
        case 3: return stunString;
        case 4: return weakenString;
        default: return Engine::String();
    }
}

} // namespace DM
