#pragma once
// EquipmentAbilityView: one ability line of the equipment screens: the
// ability's name, and its detail panel beside the line while the line is
// selected or under the pointer. The panel is made from `tooltipViewPrefab`
// on first use and kept; once its popup has let go of it, the next use makes
// a new one.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/data/AbilityData.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class EquipmentAbilityView : public Engine::MonoBehaviour,
                             public Engine::IPointerEnterHandler,
                             public Engine::IPointerExitHandler {
    ENGINE_TYPE(EquipmentAbilityView, Engine::MonoBehaviour)
public:
    EquipmentAbilityView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Engine::RectTransform> tooltipAttachPoint;
    Engine::Ref<PlayerAbilityDetailView> tooltipViewPrefab;

    const Engine::Ref<AbilityData>& abilityData() const noexcept { return abilityData_; }
    bool upgraded() const noexcept { return upgraded_; }
    // The panel made on first use, or none.
    const Engine::Ref<PlayerAbilityDetailView>& tooltipView() const noexcept { return tooltipView_; }

    // Stores the ability; the line is active only with one.
    void SetAbilityData(Engine::Ref<AbilityData> ability, bool upgraded);
    void SetVisible(bool visible);

    void OnSelected();
    void OnDeselected();
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<AbilityData> abilityData_;
    bool upgraded_ = false;
    Engine::Ref<Kelmo::ToggleButton> button_;
    Engine::Ref<PlayerAbilityDetailView> tooltipView_;
};

} // namespace DM
