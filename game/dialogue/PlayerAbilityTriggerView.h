#pragma once
// PlayerAbilityTriggerView: one trigger line of the ability detail panel
// (pooled): the trigger's icon and name and the ability's text for it, whose
// links report the pointer through `hoverText`.
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Image.h"
#include "game/data/AbilityData.h"
#include "game/data/TooltipData.h"
#include "game/dialogue/HoverText.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

// The look of one trigger kind.
struct TriggerData {
    ENGINE_TYPE(TriggerData, void)
public:
    AbilityTrigger trigger = AbilityTrigger::OnFire;
    Engine::Ref<Engine::Sprite> icon;
    Engine::String name;  // localisation key
};

class PlayerAbilityTriggerView : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityTriggerView, Engine::MonoBehaviour)
public:
    PlayerAbilityTriggerView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Engine::TMP_Text> descriptionText;
    Engine::Ref<HoverText> descriptionHoverText;
    std::vector<TriggerData> triggerData;

    const Engine::Ref<HoverText>& hoverText() const noexcept { return descriptionHoverText; }

    // Fills the line for the tooltip's trigger. A trigger without its
    // TriggerData faults the task with NotImplementedException naming it,
    // leaving the line as it was.
    Engine::Task<> Refresh(Engine::Ref<AbilityData> ability, TooltipData tooltip, bool upgraded);
};

} // namespace DM
