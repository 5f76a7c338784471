#pragma once
// AvailableCompanionView: one companion of the companion select list. A
// locked companion shows the locked text and cannot be clicked.
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/CompanionData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class AvailableCompanionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(AvailableCompanionView, Engine::MonoBehaviour)
public:
    AvailableCompanionView() = default;

    Engine::Action<Engine::Ref<CompanionData>> onClicked;
    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    // Shown instead of the name of a locked companion.
    Engine::String lockedString;
    Engine::Ref<Engine::GameObject> selectedLabel;
    Engine::Ref<Kelmo::ToggleButton> button;

    const Engine::Ref<CompanionData>& companionData() const noexcept { return companionData_; }

    // NullReferenceException for no companion.
    void SetCompanionData(const Engine::Ref<CompanionData>& data, bool isSelected, bool isLocked);
    void SetIsSelected(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClicked();

    Engine::Ref<CompanionData> companionData_;
};

} // namespace DM
