#pragma once
// HomeBaseTabView: keeps the selected room tab drawn above the others by
// raising its canvas's sorting order by 100 while its toggle is on, once.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class HomeBaseTabView : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomeBaseTabView, Engine::MonoBehaviour)
public:
    // How far the selected tab's canvas rises.
    static constexpr int32_t RaisedSortingOffset = 100;

    HomeBaseTabView() = default;

    // Serialized.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Kelmo::ToggleButton> toggle;
    // The canvas is raised now.
    bool raised = false;

    void OnToggle(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
