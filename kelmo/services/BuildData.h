#pragma once
// BuildData: the build's label, kept as a data asset under a fixed Resources
// name. Without that asset each call of I() makes a new, unsaved object with
// the editor's or the player's label; nothing is cached.
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"

namespace Kelmo {

class BuildData : public Engine::ScriptableObject {
    ENGINE_TYPE(BuildData, Engine::ScriptableObject)
public:
    static constexpr const char* ResourceName = "BuildData";
    static constexpr const char* DefaultLabel = "Unlabelled build";
    static constexpr const char* EditorLabel = "Editor";
    static constexpr const char* PlayerLabel = "Development build";

    BuildData() = default;

    // Serialized.
    Engine::String buildLabel = DefaultLabel;

    static std::shared_ptr<BuildData> I();
};

} // namespace Kelmo
