#pragma once
// RegionChoiceView: the panel of the region prompt: the header and one pooled
// option button per option. Forwards option clicks to onOptionClick.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/expedition/RegionChoice.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class RegionChoiceView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionChoiceView, MonoBehaviour)
public:
    RegionChoiceView() = default;

    Engine::Action<std::shared_ptr<RegionChoice::Option>> onOptionClick;
    // The header.
    Engine::Ref<Kelmo::LocalizedText> headerFieldStringEvent;
    // Pool of RegionChoiceOptionView.
    Engine::Ref<Kelmo::PrefabPool> optionPool;

    // Shows the header and rebuilds the option buttons in order.
    void ShowChoice(const std::shared_ptr<RegionChoice>& choice);
    // An option view's click.
    void OnOptionClick(std::shared_ptr<RegionChoice::Option> option);
};

} // namespace DM
