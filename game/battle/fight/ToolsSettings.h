#pragma once
// ToolsSettings: options of the authoring tools. The running game reads none
// of it; it is kept so that the authored asset loads.
#include "engine/assets/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace DM {

class ToolsSettings : public Engine::ScriptableObject {
    ENGINE_TYPE(ToolsSettings, ScriptableObject)
public:
    ToolsSettings() = default;

    // Snap Tool
    bool snapToOtherBones = false;

    // Beast Overlays
    Engine::Ref<Engine::GameObject> healthDisplayPrefab;
};

} // namespace DM
