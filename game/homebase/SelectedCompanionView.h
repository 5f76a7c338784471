#pragma once
// SelectedCompanionView: one companion slot of the companion select menu:
// empty, or the chosen companion's name and map ability.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/CompanionData.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class SelectedCompanionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SelectedCompanionView, Engine::MonoBehaviour)
public:
    SelectedCompanionView() = default;

    // Serialized.
    Engine::Ref<Engine::GameObject> emptySlotLabel;
    Engine::Ref<Engine::GameObject> infoParent;
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Kelmo::LocalizedText> descriptionLabel;

    const Engine::Ref<CompanionData>& companionData() const noexcept { return companionData_; }

    // None empties the slot.
    void SetCompanionData(const Engine::Ref<CompanionData>& data);

private:
    Engine::Ref<CompanionData> companionData_;
};

} // namespace DM
