/*
 * Answers each query by looking the stored handle up again through Lifecycle, so a Scene value can
 * outlive the scene it names. When the lookup finds nothing, the result is false, an empty string,
 * -1, 0 or an empty list.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

bool Scene::IsValid() const noexcept { return Lifecycle::FindScene(handle_) != nullptr; }

bool Scene::isLoaded() const noexcept {
    SceneData* sc = Lifecycle::FindScene(handle_);
    return sc && !sc->building && !sc->unloaded;
}

String Scene::name() const {
    SceneData* sc = Lifecycle::FindScene(handle_);
    return sc ? sc->name : String("");
}

int32_t Scene::buildIndex() const {
    SceneData* sc = Lifecycle::FindScene(handle_);
    return sc ? sc->buildIndex : -1;
}

String Scene::path() const {
    SceneData* sc = Lifecycle::FindScene(handle_);
    return sc ? sc->key : String("");
}

int32_t Scene::rootCount() const {
    SceneData* sc = Lifecycle::FindScene(handle_);
    return sc ? static_cast<int32_t>(sc->roots.size()) : 0;
}

// The result is a snapshot of weak Refs: it keeps no object alive, and later changes to the
// scene's roots do not alter it.
std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> out;
    if (SceneData* sc = Lifecycle::FindScene(handle_)) {
        out.reserve(sc->roots.size());
        for (const auto& r : sc->roots) out.emplace_back(r);
    }
    return out;
}

} // namespace Engine
