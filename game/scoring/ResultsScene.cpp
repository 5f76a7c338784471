/*
 * Registers the results screen's document with the scene manager under the name, build index and
 * key the content catalogue gives it. Register first checks that the entry is a scene and bears
 * the name the transitioner expects, so a failed check throws before anything is registered. The
 * document is built only when the stored builder runs.
 */
#include "game/scoring/ResultsScene.h"

#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Path.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"

namespace DM {

void ResultsScene::Register() {
    const Engine::CatalogueEntry* entry = Engine::AssetDatabase::FindEntry(Key);
    if (!entry || !entry->IsScene()) {
        throw Engine::InvalidOperationException(Engine::String("The content catalogue has no scene at '") + Key +
                                                "'; set the content root before registering the results scene.");
    }
    const Engine::String expected = SceneTransitioner::GetActiveSceneName(SceneID::Scoring);
    if (entry->scene != expected) {
        throw Engine::InvalidOperationException(Engine::String("The scene at '") + Key + "' reports itself as '" +
                                                entry->scene + "', not '" + expected + "'.");
    }
    Engine::SceneEntry scene;
    scene.name = entry->scene;
    scene.buildIndex = entry->buildIndex;
    scene.key = entry->address;
    const Engine::String root = Engine::AssetDatabase::contentRoot();
    // An empty content root leaves the entry's file path as it is.
    const Engine::String path = Engine::String::IsNullOrEmpty(root) ? entry->file : Engine::Path::Combine(root, entry->file);
    // The path is captured by value because the builder outlives this call's locals.
    scene.builder = [path](Engine::Scene built) { Engine::Detail::BuildSceneDocument(path, built.handle()); };
    Engine::SceneManager::Register(std::move(scene));
}

} // namespace DM
