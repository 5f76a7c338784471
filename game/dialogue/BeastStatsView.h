#pragma once
// BeastStatsView: the beast's information panel: its name, its element, its
// level, aggro, strength and defense as live resource views, and a line for
// each of its strength and weakness modifiers. Each part starts hidden and is
// revealed later, or everything is revealed at once.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ResourceView.h"
#include "game/data/BeastElement.h"
#include "game/dialogue/BeastElementView.h"
#include "game/dialogue/BeastModifierView.h"
#include "game/state/BeastStats.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class BeastStatsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastStatsView, Engine::MonoBehaviour)
public:
    BeastStatsView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameField;
    Engine::Ref<BeastElementView> elementView;
    Engine::Ref<ResourceView> levelView;
    Engine::Ref<ResourceView> aggroView;
    Engine::Ref<ResourceView> strengthView;
    Engine::Ref<ResourceView> defenseView;
    // Of BeastModifierViews; without a pool the panel has no modifier lines.
    Engine::Ref<Kelmo::PrefabPool> modifierPool;
    // Shown while the element is hidden.
    Engine::Ref<BeastElement> hiddenElement;

    // The two modifier lines of the last SetBeastStats (none without a pool).
    Engine::Ref<BeastModifierView> strengthModifierView;
    Engine::Ref<BeastModifierView> weaknessModifierView;

    // The data last given.
    const std::shared_ptr<BeastStats>& stats() const noexcept { return stats_; }
    const Engine::Ref<BeastElement>& element() const noexcept { return element_; }

    // Fills the panel: everything revealed with revealAll, else the element,
    // statistics and modifiers hidden. Respawns both modifier lines.
    void SetBeastStats(Engine::String name, std::shared_ptr<BeastStats> stats, Engine::Ref<BeastElement> element,
                       bool revealAll);
    void RevealAll();
    void RevealElement();
    // Binds the four views to the beast's live counters.
    void RevealStats();

private:
    std::shared_ptr<BeastStats> stats_;
    Engine::Ref<BeastElement> element_;
};

} // namespace DM
