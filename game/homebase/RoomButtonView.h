#pragma once
// RoomButtonView: a button placed in a home-base room (the way into a menu).
// It opens and closes with its room, and raises onClick when its toggle
// button is clicked while the view is enabled.
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class RoomButtonView : public Kelmo::OpenCloseView {
    ENGINE_TYPE(RoomButtonView, OpenCloseView)
public:
    RoomButtonView() = default;

    Engine::Action<> onClick;
    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> toggleButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToggleButtonClicked();
};

} // namespace DM
