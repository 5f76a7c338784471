#pragma once
// EssenceTooltipView: the HUD tooltip of the equipped essence: its name and
// description.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class Essence;

class EssenceTooltipView : public Engine::MonoBehaviour {
    ENGINE_TYPE(EssenceTooltipView, MonoBehaviour)
public:
    EssenceTooltipView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> nameStringEvent;
    Engine::Ref<Kelmo::LocalizedText> descriptionStringEvent;

    // Nothing for no essence.
    void Show(Engine::Ref<Essence> essence);
    void Hide();
};

} // namespace DM
