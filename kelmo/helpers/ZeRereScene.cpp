/*
 * Applies one change across a tree of scene objects: a sorting order offset, a sorting layer, an
 * object layer or the trigger flag of colliders. The sorting functions pass a lambda to Walk,
 * which follows transforms and so reaches inactive objects too. SetLayerRecursive recurses by
 * itself because it must be able to stop at a subtree, while the collider function relies on the
 * engine's component search.
 */
#include "kelmo/helpers/ZeRereScene.h"

#include "engine/core/Exceptions.h"
#include "engine/physics3d/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace Kelmo::ZeRere {

using Engine::GameObject;
using Engine::Ref;

namespace {

// Calls fn on the root, then on each child depth first, in child order.
template <class Fn>
void Walk(GameObject& object, const Fn& fn) {
    fn(object);
    Engine::Transform* transform = object.transform();
    for (int32_t i = 0; i < transform->childCount(); ++i) Walk(*transform->GetChild(i)->gameObject(), fn);
}

} // namespace

void ModSpriteOrder(const Ref<GameObject>& root, int32_t delta) {
    Walk(*root, [delta](GameObject& object) {
        if (Ref<Engine::Renderer> renderer = object.GetComponent<Engine::Renderer>())
            renderer->sortingOrder(renderer->sortingOrder() + delta);
    });
}

void SetSortingLayer(const Ref<GameObject>& root, int32_t layerIndex) {
    // Dereferenced first, so a null root is reported before a bad index is.
    GameObject& start = *root;
    std::vector<Engine::SortingLayer> layers = Engine::SortingLayer::layers();
    // Checked before the walk, so a bad index leaves every renderer unchanged. With three layers,
    // 2 is accepted and 3 throws.
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers.size())
        throw Engine::IndexOutOfRangeException();
    int32_t id = layers[static_cast<std::size_t>(layerIndex)].id();
    Walk(start, [id](GameObject& object) {
        if (Ref<Engine::Renderer> renderer = object.GetComponent<Engine::Renderer>()) renderer->sortingLayerID(id);
    });
}

void SetSortingLayer(const Ref<GameObject>& root, const Engine::String& layerName) {
    Walk(*root, [&layerName](GameObject& object) {
        if (Ref<Engine::Renderer> renderer = object.GetComponent<Engine::Renderer>())
            renderer->sortingLayerName(layerName);
    });
}

void SetLayerRecursive(const Ref<GameObject>& root, int32_t layer, int32_t exceptLayer) {
    GameObject& object = *root;
    // Tested before the write and before the children are visited, so a match at the root itself
    // changes nothing.
    if (object.layer() == exceptLayer) return;
    object.layer(layer);
    Engine::Transform* transform = object.transform();
    for (int32_t i = 0; i < transform->childCount(); ++i)
        SetLayerRecursive(Ref<GameObject>(transform->GetChild(i)->gameObject()), layer, exceptLayer);
}

void MakeCollidersTriggers(const Ref<GameObject>& root, bool isTrigger) {
    for (const Ref<Engine::Collider>& collider : root->GetComponentsInChildren<Engine::Collider>())
        collider->isTrigger(isTrigger);
}

} // namespace Kelmo::ZeRere
