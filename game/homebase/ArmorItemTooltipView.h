/*
 * Declares a tooltip that remembers no item: each Show replaces the texts of the one before, with
 * no Hide needed between, and one Hide closes it whichever item opened it.
 */
#pragma once
// ArmorItemTooltipView: the armour menu's shared name-and-description tooltip.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class ArmorItemTooltipView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArmorItemTooltipView, Engine::MonoBehaviour)
public:
    ArmorItemTooltipView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Kelmo::LocalizedText> descriptionText;

    void Show(const Engine::String& name, const Engine::String& description);
    void Hide();
};

} // namespace DM
