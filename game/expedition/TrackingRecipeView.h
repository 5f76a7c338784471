#pragma once
// TrackingRecipeView: one recipe slot of the settlement crafting window: the
// essence or consumable on offer, its cost in materials beside the biome's
// material icon, greyed and dimmed while it cannot be crafted. A slot with
// nothing on offer hides its contents and is not interactable.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/ResourceView.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/expedition/TrackingConsumableView.h"
#include "game/expedition/TrackingEssenceView.h"
#include "kelmo/addressables/AddressableScriptableObject.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class TrackingRecipeView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingRecipeView, Engine::MonoBehaviour)
public:
    using ViewEvent = Engine::Action<Engine::Ref<TrackingRecipeView>>;

    TrackingRecipeView() = default;

    // Raised with the view when its button is confirmed, respectively selected.
    ViewEvent onConfirm;
    ViewEvent onSelect;
    // Serialized, in this order.
    Engine::Ref<Kelmo::ToggleButton> toggleButton;
    Engine::Ref<Engine::Image> materialIcon;
    Engine::Ref<ResourceView> materialCost;
    Engine::Ref<Engine::Material> grayscaleMaterial;
    Engine::Ref<TrackingConsumableView> consumableView;
    Engine::Ref<TrackingEssenceView> essenceView;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    std::vector<Engine::Ref<Engine::GameObject>> contents;

    // The recipe: an EssenceData or a ConsumableData; none until SetData.
    const Engine::Ref<Kelmo::AddressableScriptableObject>& data() const noexcept { return data_; }
    Engine::Ref<EssenceData> essence() const { return data_.As<EssenceData>(); }
    Engine::Ref<ConsumableData> consumable() const { return data_.As<ConsumableData>(); }

    void SetData(Engine::Ref<ConsumableData> consumable);
    void SetData(Engine::Ref<EssenceData> essence);
    // Shows the biome's material icon unless the icon already has a sprite.
    void LoadMaterialIcon();
    // The button's interactable state and every object of `contents`.
    void SetContentsVisible(bool visible);
    // Default icon material and full alpha when true; grayscale and half alpha when false.
    void SetCanCraft(bool canCraft);

    void OnConfirm();
    void OnSelect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCost(int32_t craftCost);

    Engine::Ref<Kelmo::AddressableScriptableObject> data_;
};

} // namespace DM
