#pragma once
// ZeRere's operations on scene objects: layers, sorting, colliders and finding
// every object of a type. The recursive operations walk the root first, then
// each child depth first in child order. A null root throws
// NullReferenceException.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kelmo::ZeRere {

// Adds delta to the sorting order of the root's renderer, when it has one, and
// of every renderer below it.
void ModSpriteOrder(const Engine::Ref<Engine::GameObject>& root, int32_t delta);
// Puts every renderer of the tree on sorting layer `layerIndex` of the engine's
// layer list (an index outside the list throws IndexOutOfRangeException) / on
// the named layer. Objects without a renderer are passed through.
void SetSortingLayer(const Engine::Ref<Engine::GameObject>& root, int32_t layerIndex);
void SetSortingLayer(const Engine::Ref<Engine::GameObject>& root, const Engine::String& layerName);
// Sets the layer of the root and its whole tree, except that an object on
// exceptLayer keeps its layer and its subtree is left unchanged.
void SetLayerRecursive(const Engine::Ref<Engine::GameObject>& root, int32_t layer, int32_t exceptLayer);

// Sets isTrigger on every 3D collider of the root and its active descendants.
void MakeCollidersTriggers(const Engine::Ref<Engine::GameObject>& root, bool isTrigger);

// Every loaded object of type T, inactive ones included, in the engine's order,
// leaving out objects whose hide flags are exactly 8 or 61; with rootsOnly, also
// those whose object has a parent.
template <class T>
std::vector<Engine::Ref<T>> GetAllObjectsInScene(bool rootsOnly) {
    std::vector<Engine::Ref<T>> found;
    for (Engine::Ref<T>& object : Engine::Object::FindObjectsOfTypeAll<T>()) {
        Engine::HideFlags flags = object->hideFlags();
        if (flags == Engine::HideFlags::NotEditable || flags == Engine::HideFlags::HideAndDontSave) continue;
        if (rootsOnly && object->transform()->parent() != nullptr) continue;
        found.push_back(std::move(object));
    }
    return found;
}

} // namespace Kelmo::ZeRere
