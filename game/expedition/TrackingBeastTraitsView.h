#pragma once
// TrackingBeastTraitsView: the region map's right-hand panel of what recon has
// uncovered about the beast: its name, its element, its strength and weakness
// conditions as trait lines, and its level, strength, defense and aggro as
// resource views that show their placeholder until revealed.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ResourceView.h"
#include "game/data/BeastConditionType.h"
#include "game/data/BeastElement.h"
#include "game/expedition/TrackingBeastTraitView.h"
#include "game/state/BeastStats.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class TrackingBeastTraitsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingBeastTraitsView, Engine::MonoBehaviour)
public:
    TrackingBeastTraitsView() = default;

    // Raised when focus navigation leaves the panel sideways.
    Engine::Action<> onNavigateAway;
    // Serialized, in this order.
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<TrackingBeastTraitView> elementView;
    Engine::Ref<TrackingBeastTraitView> strengthView;
    Engine::Ref<TrackingBeastTraitView> weaknessView;
    // Level, strength, defense and aggro.
    Engine::Ref<ResourceView> lvlView;
    Engine::Ref<ResourceView> atkView;
    Engine::Ref<ResourceView> grwView;
    Engine::Ref<ResourceView> ramView;
    // Strings
    Engine::String angerString = "";
    Engine::String slowString = "";
    Engine::String stunString = "";
    Engine::String weakenString = "";
    Engine::String scarString = "";

    const std::shared_ptr<BeastStats>& stats() const noexcept { return stats_; }
    const Engine::Ref<BeastElement>& element() const noexcept { return element_; }

    // Fills every line with its text, unrevealed, and shows the four
    // statistics' placeholders. A beast without a strength or weakness
    // modifier gives that line no condition text.
    void SetBeastStats(const Engine::String& name, std::shared_ptr<BeastStats> stats, Engine::Ref<BeastElement> element);
    // Binds the four views to the beast's live statistics.
    void RevealStats();
    void RevealElement();
    // 1 the strength line, 2 the weakness line; other values change nothing.
    void RevealModifier(int32_t modifier);
    void RevealAll();
    // The condition's key for 0 to 4; none (null) for any other value.
    Engine::String GetConditionString(BeastConditionType condition) const;

    void OnNavigateAway();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<BeastStats> stats_;
    Engine::Ref<BeastElement> element_;
};

} // namespace DM
