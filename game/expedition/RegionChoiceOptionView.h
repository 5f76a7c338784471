#pragma once
// RegionChoiceOptionView: one option button of the region prompt. Confirming
// the button raises onClick with the option it shows.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"
#include "game/expedition/RegionChoice.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class RegionChoiceOptionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionChoiceOptionView, MonoBehaviour)
public:
    RegionChoiceOptionView() = default;

    // Set (not added to) by the view that shows the option.
    Engine::Action<std::shared_ptr<RegionChoice::Option>> onClick;
    Engine::Ref<Engine::TMP_Text> label;
    Engine::Ref<Kelmo::ToggleButton> button;
    // The option shown.
    std::shared_ptr<RegionChoice::Option> option;

    // Keeps the option, localises its text arguments in place, then writes
    // the localised label with the arguments.
    Engine::Task<> ShowOption(std::shared_ptr<RegionChoice::Option> shown);

    // The button's confirm callback.
    void OnConfirm();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Delegate<void()> ConfirmHandler();
};

} // namespace DM
