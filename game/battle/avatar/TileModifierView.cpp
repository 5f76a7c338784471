/*
 * Fills one HUD entry from a tile modifier and shows its tooltip on demand. SetData stores the
 * modifier and writes its name and material; selecting the toggle button and hovering with the
 * pointer both lead to the same show and hide pair, which reads the stored modifier.
 */
#include "game/battle/avatar/TileModifierView.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/TileModifier.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileModifierView, "DM") {
    type.Field("tooltip", &TileModifierView::tooltip);
    type.Field("nameText", &TileModifierView::nameText);
    type.Field("materialBg", &TileModifierView::materialBg);
}

namespace {
using PlainHandler = Engine::Action<>::Handler;
}  // namespace

void TileModifierView::Awake() {
    toggleButton = GetComponent<Kelmo::ToggleButton>();
    if (!toggleButton) return;
    toggleButton->onSelected += PlainHandler(this, &TileModifierView::OnSelected);
    toggleButton->onDeselected += PlainHandler(this, &TileModifierView::OnDeselected);
}

void TileModifierView::OnDestroy() {
    if (!toggleButton) return;
    // Each handler is rebuilt from the same object and method as in Awake, which is what
    // identifies the subscription to drop.
    toggleButton->onSelected -= PlainHandler(this, &TileModifierView::OnSelected);
    toggleButton->onDeselected -= PlainHandler(this, &TileModifierView::OnDeselected);
}

void TileModifierView::SetData(Engine::Ref<TileModifier> modifier_) {
    if (!modifier_) throw Engine::ArgumentNullException(name() + ": a modifier view needs its modifier.");
    modifier = std::move(modifier_);
    // A reused entry may still have its tooltip open with the previous modifier's text.
    HideTooltip();
    if (nameText) nameText->SetString(modifier->nameString);
    if (materialBg) materialBg->material(modifier->hudMaterial);
}

void TileModifierView::ShowTooltip() {
    // Until SetData has run there is no modifier, and hovering does nothing.
    if (tooltip && modifier) tooltip->Show(modifier->nameString, modifier->descriptionString);
}

void TileModifierView::HideTooltip() {
    if (tooltip) tooltip->Hide();
}

void TileModifierView::OnSelected() { ShowTooltip(); }
void TileModifierView::OnDeselected() { HideTooltip(); }
void TileModifierView::OnPointerEnter(Engine::PointerEventData&) { ShowTooltip(); }
void TileModifierView::OnPointerExit(Engine::PointerEventData&) { HideTooltip(); }

} // namespace DM
