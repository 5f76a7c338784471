#pragma once
// PlayerAbilityView: one ability button of the weapon HUD. It shows an
// ability's icon, name, costs and steps line, acts as the toggle that selects
// and deselects the ability (onToggled reports the shown ability and the new
// state), and shows the ability's detail panel while hovered or focused.
//
// The detail panel is made on first use and filled only then: a later
// ability on the same button (a spellbook draw) keeps the panel's first
// content. The steps line follows the ability's steps every frame.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {
class Image;
class RectTransform;
class TMP_Text;
} // namespace Engine
namespace Kelmo {
class LocalizedText;
class ToggleButton;
} // namespace Kelmo

namespace DM {

class PlayerAbility;
class PlayerAbilityDetailView;
class ResourceView;

class PlayerAbilityView : public Engine::MonoBehaviour,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler {
    ENGINE_TYPE(PlayerAbilityView, MonoBehaviour)
public:
    // The weapon cost line of a bow ability that spends all the ammo.
    static constexpr const char* kAllAmmoText = "All";

    PlayerAbilityView() = default;

    // Raised with the shown ability and the toggle's new state.
    Engine::Action<Engine::Ref<PlayerAbility>, bool> onToggled;

    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Kelmo::ToggleButton> toggle;
    // Optional.
    Engine::Ref<Kelmo::LocalizedText> nameField;
    // Resource Views
    Engine::Ref<ResourceView> costView;
    // Daggers in hand or ammo spent.
    Engine::Ref<ResourceView> weaponCostView;
    // A hammer ability's Inertia.
    Engine::Ref<ResourceView> comboView;
    // Steps
    Engine::Ref<Engine::TMP_Text> stepCountField;
    // Template of the steps line, filled from the ability's variables.
    Engine::String stepsText;
    // Tooltip
    Engine::Ref<PlayerAbilityDetailView> popupPrefab;
    // Parent of the tooltip and the point it follows.
    Engine::Ref<Engine::RectTransform> popupAnchor;

    const Engine::Ref<PlayerAbility>& ability() const { return ability_; }
    const Engine::Ref<PlayerAbilityDetailView>& popup() const { return popup_; }
    int32_t shownSteps() const { return shownSteps_; }

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    // Binds the button; none is an error. Switches the toggle off.
    virtual void SetAbility(Engine::Ref<PlayerAbility> ability);
    // Unbinds the cost view and forgets the ability; the other views keep theirs.
    void ClearAbility();
    // Sets the toggle's state (raising onToggled when it changes).
    void SetSelected(bool value);

    void OnToggleButton(bool isOn);
    void OnButtonSelected();
    void OnButtonDeselected();
    void SpawnPopup();
    void DestroyPopup();
    // Rebuilds the steps line for the ability's current steps.
    Engine::Task<> UpdateStepField(int32_t steps);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Ref<PlayerAbility> ability_;
    Engine::Ref<PlayerAbilityDetailView> popup_;
    int32_t shownSteps_ = 0;
};

} // namespace DM
