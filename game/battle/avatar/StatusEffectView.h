#pragma once
// StatusEffectView: one status icon of the fight HUD, with its value and a
// tooltip (the status's name, and its description filled with the value).
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/core/ResourceView.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"

namespace DM {

class StatusEffectView : public ShowTooltipWhenSelected {
    ENGINE_TYPE(StatusEffectView, ShowTooltipWhenSelected)
public:
    StatusEffectView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<ResourceView> valueView;

    Engine::Ref<StatusEffect> statusEffect() const { return statusEffect_; }

    // Shows the status's icon and value.
    void SetStatusEffect(Engine::Ref<StatusEffect> effect);
    Engine::String GetTooltipTitleString() override;
    Engine::String GetTooltipDescriptionString() override;

private:
    Engine::Ref<StatusEffect> statusEffect_;
};

} // namespace DM
