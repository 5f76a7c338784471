#pragma once
// DetailsPanelView: the base of the expedition details' three loadout panels.
// A panel locked by the quest shows its lock and cannot be swapped. After
// every refresh the panel's focus list is rebuilt a frame later, once the new
// content is in place.
#include "engine/async/Coroutine.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class DetailsPanelView : public Engine::MonoBehaviour {
    ENGINE_TYPE(DetailsPanelView, Engine::MonoBehaviour)
public:
    DetailsPanelView() = default;

    Engine::Action<> onSwap;

    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> swapButton;
    Engine::Ref<Engine::GameObject> lockIcon;

    // The swap button's group when it is a ToggleButtonGroup, else none.
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup() const;

    virtual void Refresh(bool locked);

    void OnSwapClicked();
    Engine::Coroutine RebuildList();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
