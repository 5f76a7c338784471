/*
 * Fills a recipe slot and passes its button's events on to listeners. Both SetData overloads store
 * the item in data_, make sure of the material icon, show the contents and the cost, and hand the
 * item to the picture view of its kind. The casts essence() and consumable() of data_ then tell
 * readers which kind the slot holds. Whether the recipe can be crafted is not worked out here;
 * SetCanCraft shows the answer it is given.
 */
#include "game/expedition/TrackingRecipeView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingRecipeView, "DM") {
    type.Field("toggleButton", &TrackingRecipeView::toggleButton);
    type.Field("materialIcon", &TrackingRecipeView::materialIcon);
    type.Field("materialCost", &TrackingRecipeView::materialCost);
    type.Field("grayscaleMaterial", &TrackingRecipeView::grayscaleMaterial);
    type.Field("consumableView", &TrackingRecipeView::consumableView);
    type.Field("essenceView", &TrackingRecipeView::essenceView);
    type.Field("canvasGroup", &TrackingRecipeView::canvasGroup);
    type.Field("contents", &TrackingRecipeView::contents);
}

// The handlers follow the enabled state: OnDisable removes the same two that are added here, so
// switching the slot off and on does not stack them up.
void TrackingRecipeView::OnEnable() {
    if (Kelmo::ToggleButton* button = toggleButton.get()) {
        button->onClicked += {this, &TrackingRecipeView::OnConfirm};
        button->onSelected += {this, &TrackingRecipeView::OnSelect};
    }
}

void TrackingRecipeView::OnDisable() {
    if (Kelmo::ToggleButton* button = toggleButton.unchecked()) {
        button->onClicked -= {this, &TrackingRecipeView::OnConfirm};
        button->onSelected -= {this, &TrackingRecipeView::OnSelect};
    }
}

// The slot sends itself along, so one listener can serve many slots and read the item from the
// view.
void TrackingRecipeView::OnConfirm() { onConfirm.Invoke(Engine::Ref<TrackingRecipeView>(this)); }

void TrackingRecipeView::OnSelect() { onSelect.Invoke(Engine::Ref<TrackingRecipeView>(this)); }

void TrackingRecipeView::SetData(Engine::Ref<ConsumableData> consumable) {
    if (!consumable) throw Engine::ArgumentNullException("A recipe slot was given no consumable.");
    data_ = Engine::Ref<Kelmo::AddressableScriptableObject>(consumable);
    LoadMaterialIcon();
    SetContentsVisible(true);
    ShowCost(consumable->craftCost);
    // Emptying the other kind's view keeps a slot that changes kind from showing two pictures.
    essenceView->SetEssence({});
    consumableView->SetConsumable(consumable);
}

void TrackingRecipeView::SetData(Engine::Ref<EssenceData> essence) {
    if (!essence) throw Engine::ArgumentNullException("A recipe slot was given no essence.");
    data_ = Engine::Ref<Kelmo::AddressableScriptableObject>(essence);
    LoadMaterialIcon();
    SetContentsVisible(true);
    ShowCost(essence->craftCost);
    consumableView->SetConsumable({});
    essenceView->SetEssence(essence);
}

void TrackingRecipeView::ShowCost(int32_t craftCost) {
    // A counter of its own, so the shown cost never follows anything else.
    materialCost->SetResource(std::make_shared<Resource>(craftCost, -1, false));
}

void TrackingRecipeView::LoadMaterialIcon() {
    if (!materialIcon) throw Engine::NullReferenceException("The recipe slot '" + name() + "' has no material icon.");
    // A slot that already has a sprite returns here, so the expedition and its biome are needed
    // only while the icon is still empty.
    if (materialIcon->sprite()) return;
    const std::shared_ptr<ExpeditionData>& expedition = GlobalGameData::I()->selectedExpedition();
    if (!expedition) throw Engine::NullReferenceException("The recipe slots need the selected expedition's biome.");
    Engine::Ref<BiomeData> biome = expedition->biome();
    if (!biome) throw Engine::NullReferenceException("The selected expedition has no biome for the recipe slots.");
    // The biome's tracking data holds the icon itself, loaded with the biome.
    materialIcon->sprite(biome->trackingData.materialIcon);
}

void TrackingRecipeView::SetContentsVisible(bool visible) {
    if (Kelmo::ToggleButton* button = toggleButton.get()) button->interactable(visible);
    for (const Engine::Ref<Engine::GameObject>& content : contents)
        if (Engine::GameObject* object = content.get()) object->SetActive(visible);
}

// Only the looks change: the button stays interactable, so a recipe that cannot be crafted now can
// still be selected and read.
void TrackingRecipeView::SetCanCraft(bool canCraft) {
    if (Engine::Image* image = materialIcon.get()) image->material(canCraft ? Engine::Ref<Engine::Material>() : grayscaleMaterial);
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha(canCraft ? 1.0f : 0.5f);
}

} // namespace DM
