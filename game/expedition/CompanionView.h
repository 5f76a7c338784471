#pragma once
// CompanionView: the companion bar's panel. List mode shows one button per
// companion; prompt mode shows the selected companion's name and ability
// with a cancel button, and no companion buttons.
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {
class Companion;
}

namespace DM::Expedition {

class CompanionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(CompanionView, Engine::MonoBehaviour)
public:
    CompanionView() = default;

    Engine::Action<Engine::Ref<Companion>> onClickCompanion;
    Engine::Action<> onClickCancel;
    // Of CompanionButtonView.
    Engine::Ref<Kelmo::PrefabPool> companionButtonPool;
    std::vector<Engine::Ref<Engine::GameObject>> listModeObjects;
    std::vector<Engine::Ref<Engine::GameObject>> promptModeObjects;
    Engine::Ref<Kelmo::LocalizedText> promptHeaderStringEvent;
    Engine::Ref<Kelmo::LocalizedText> promptFieldStringEvent;
    Engine::Ref<Kelmo::ToggleButton> cancelButton;

    // List mode: one button per companion, in list order.
    void ShowCompanions(const Engine::List<Engine::Ref<Companion>>& list);
    // Prompt mode for the companion.
    void ShowPrompt(const Engine::Ref<Companion>& c);
    void OnCompanionClick(Engine::Ref<Companion> c);
    void OnClickCancel();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetMode(bool listMode);
};

} // namespace DM::Expedition
