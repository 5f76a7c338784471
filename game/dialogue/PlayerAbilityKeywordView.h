#pragma once
// PlayerAbilityKeywordView: one keyword explanation of the ability detail
// panel (pooled).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/AbilityKeywordData.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class PlayerAbilityKeywordView : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityKeywordView, Engine::MonoBehaviour)
public:
    PlayerAbilityKeywordView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Kelmo::LocalizedText> descriptionText;

    void SetData(const Engine::Ref<AbilityKeywordData>& keyword);
};

} // namespace DM
