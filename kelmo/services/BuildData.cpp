/*
 * Prefers the label asset found in Resources and otherwise builds an object whose label depends on
 * whether the editor is running.
 */
#include "kelmo/services/BuildData.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(BuildData, "Kelmo") { type.Field("buildLabel", &BuildData::buildLabel); }

std::shared_ptr<BuildData> BuildData::I() {
    Engine::Ref<BuildData> found = Engine::Resources::Load<BuildData>(ResourceName);
    if (found) return found.lock();
    std::shared_ptr<BuildData> made = CreateInstance<BuildData>();
    // Overwrites DefaultLabel, which a new object starts with.
    made->buildLabel = Engine::Application::isEditor() ? EditorLabel : PlayerLabel;
    return made;
}

} // namespace Kelmo
