#pragma once
// EquippedView: the equipped-slots panel of one weapon type: the slot views
// among its children (found on waking) and the panel's focus group.
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/homebase/EquippedSlotView.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class EquippedView : public Engine::MonoBehaviour {
    ENGINE_TYPE(EquippedView, Engine::MonoBehaviour)
public:
    EquippedView() = default;

    // Forwards a slot's click.
    Engine::Action<Engine::Ref<EquippedSlotView>> onClicked;

    const Engine::Ref<Kelmo::ToggleButtonGroup>& toggleButtonGroup() const noexcept { return group_; }
    const std::vector<Engine::Ref<EquippedSlotView>>& slots() const noexcept { return slots_; }

    void Refresh(const AvatarEquipmentData& data);
    void OnHighlightedChanged(bool on);
    void SetVisible(bool visible);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSlotClicked(Engine::Ref<EquippedSlotView> slot);

    Engine::Ref<Kelmo::ToggleButtonGroup> group_;
    std::vector<Engine::Ref<EquippedSlotView>> slots_;
};

} // namespace DM
