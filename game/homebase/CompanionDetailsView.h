#pragma once
// CompanionDetailsView: one companion taken along, in the expedition details.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/CompanionData.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class CompanionDetailsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(CompanionDetailsView, Engine::MonoBehaviour)
public:
    CompanionDetailsView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Kelmo::LocalizedText> descriptionText;

    void Refresh(const Engine::Ref<CompanionData>& companion);
};

} // namespace DM
