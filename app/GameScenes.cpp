/*
 * Checks the content catalogue for the scenes a run needs and can put a scene transitioner into a
 * scene that has none. The check gathers messages and leaves the reaction to its caller, while a
 * transitioner prefab that can't be loaded throws ContentException.
 */
#include "app/GameScenes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/core/SceneTransitioner.h"

namespace Runner {

using namespace Engine;

namespace {
constexpr const char* TransitionerPrefab = "Services/SceneTransitioner";
}

std::vector<std::string> MissingGameScenes() {
    std::vector<std::string> missing;
    // An entry of another name at index 0 is reported just like a missing one.
    if (!SceneManager::FindEntry(0) || SceneManager::FindEntry(0)->name != String(BootSceneName))
        missing.push_back("The content has no boot scene '" + std::string(BootSceneName) + "' at build index 0.");
    for (int32_t i = 1; i <= 6; ++i) {
        const auto id = static_cast<DM::SceneID>(i);
        const String key = DM::SceneTransitioner::GetSceneName(id);
        const CatalogueEntry* entry = AssetDatabase::FindEntry(key);
        // A key that leads to something other than a scene counts as missing too.
        if (!entry || !entry->IsScene())
            missing.push_back("The content has no scene document for " + DM::ToString(id).str() + " (key '" +
                              key.str() + "').");
    }
    return missing;
}

void AddSceneTransitioner() {
    Ref<GameObject> prefab = Resources::Load<GameObject>(TransitionerPrefab);
    if (!prefab) throw ContentException("The content has no scene transitioner prefab '" + String(TransitionerPrefab) + "'.");
    Object::Instantiate(prefab);
}

} // namespace Runner
