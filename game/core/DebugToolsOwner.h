#pragma once
// DebugToolsOwner: a scene component whose debug key opens the debug menu
// with the scene's tools, and closes (destroys) it on the next press; a
// third press builds a fresh menu with fresh tools. Subclasses name their
// tools in MakeTools.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "game/core/DebugTool.h"
#include "game/core/DebugToolViewController.h"

namespace DM {

class DebugToolsOwner : public Engine::MonoBehaviour {
    ENGINE_TYPE(DebugToolsOwner, Engine::MonoBehaviour)
public:
    DebugToolsOwner() = default;

    // Serialized.
    Engine::Ref<DebugToolViewController> viewControllerPrefab;
    std::shared_ptr<Engine::InputAction> debugKey = std::make_shared<Engine::InputAction>();

    // The open menu, or none.
    Engine::Ref<DebugToolViewController> viewController;

    void OnKeyPressed(Engine::InputAction::CallbackContext context);

protected:
    // The tools of a new menu, in button order.
    virtual std::vector<std::shared_ptr<DebugTool>> MakeTools(const Engine::Ref<DebugToolViewController>& menu) = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace DM
