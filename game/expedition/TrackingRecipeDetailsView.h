#pragma once
// TrackingRecipeDetailsView: the settlement window's panel that describes the
// selected recipe: its picture, name, description and flavour text.
#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/expedition/TrackingConsumableView.h"
#include "game/expedition/TrackingEssenceView.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class TrackingRecipeDetailsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingRecipeDetailsView, Engine::MonoBehaviour)
public:
    TrackingRecipeDetailsView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Kelmo::LocalizedText> descriptionText;
    Engine::Ref<Kelmo::LocalizedText> flavorText;
    Engine::Ref<TrackingConsumableView> consumableView;
    Engine::Ref<TrackingEssenceView> essenceView;
    // Switched on while a recipe is shown.
    Engine::Ref<Engine::Behaviour> iconBg;

    void SetData(const Engine::Ref<EssenceData>& essence);
    void SetData(const Engine::Ref<ConsumableData>& consumable);
    void Clear();

private:
    void ShowTexts(const Engine::String& name, const Engine::String& description, const Engine::String& flavor);
};

} // namespace DM
