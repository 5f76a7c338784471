#pragma once
// KeExtensions: the studio library's extension operations on strings, layer
// masks, components, callbacks and lists. Each takes the extended value first
// (KeExtensions::Yell(text) for text.Yell()).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace Kelmo::KeExtensions {

// --- strings ---

// Upper case (invariant rules) with every gap literal replaced by the
// shout-replacement literal.
Engine::String Yell(const Engine::String& text);

// --- layer masks ---

// Whether the mask's bit for the layer is set (the layer is taken modulo 32, as
// the runtime's shift does).
bool ContainsLayer(Engine::LayerMask mask, int32_t layer);
// ContainsLayer of the object's layer; a null object throws NullReferenceException.
bool ContainsObject(Engine::LayerMask mask, const Engine::GameObject* obj);
inline bool ContainsObject(Engine::LayerMask mask, const Engine::Ref<Engine::GameObject>& obj) {
    return ContainsObject(mask, obj.get());
}

// --- components ---

// For each direct child of the parent's transform, in child order, its first
// component of type T when it has one; grandchildren are not searched.
template <class T>
std::vector<Engine::Ref<T>> GetComponentsInDirectChildren(const Engine::Component* parent) {
    if (!parent) throw Engine::NullReferenceException();
    std::vector<Engine::Ref<T>> found;
    Engine::Transform* transform = parent->transform();
    for (int32_t i = 0; i < transform->childCount(); ++i) {
        Engine::Ref<T> component = transform->GetChild(i)->template GetComponent<T>();
        if (component) found.push_back(component);
    }
    return found;
}
template <class T, class C>
std::vector<Engine::Ref<T>> GetComponentsInDirectChildren(const Engine::Ref<C>& parent) {
    return GetComponentsInDirectChildren<T>(static_cast<const Engine::Component*>(parent.get()));
}

// --- callbacks ---

// Calls the action; with nothing subscribed, logs the missing-action warning instead.
void WarningInvoke(const Engine::Action<>& action);
void WarningInvoke(const Engine::Delegate<void()>& action);

// --- lists ---

// ZeRere::Shuffle in place (count - 1 draws); returns the list.
template <class T>
Engine::List<T>& Shuffle(Engine::List<T>& list) {
    ZeRere::Shuffle(list);
    return list;
}

// Adds each item that the target does not already hold (items added earlier in
// the same call count); returns the target.
template <class T, class Range>
Engine::List<T>& AddRangeNoRepeats(Engine::List<T>& target, const Range& items) {
    for (const auto& item : items)
        if (!target.Contains(item)) target.Add(item);
    return target;
}

// Removes removeCount elements from start, then inserts the items at start in
// their order; returns the list. A range outside the list throws
// ArgumentOutOfRangeException or ArgumentException.
template <class T>
Engine::List<T>& Splice(Engine::List<T>& list, int32_t start, int32_t removeCount, const std::vector<T>& itemsToAdd) {
    list.RemoveRange(start, removeCount);
    for (std::size_t i = 0; i < itemsToAdd.size(); ++i)
        list.Insert(start + static_cast<int32_t>(i), itemsToAdd[i]);
    return list;
}
template <class T, class... Items>
    requires(std::convertible_to<const Items&, T> && ...)
Engine::List<T>& Splice(Engine::List<T>& list, int32_t start, int32_t removeCount, const Items&... itemsToAdd) {
    return Splice(list, start, removeCount, std::vector<T>{static_cast<T>(itemsToAdd)...});
}

} // namespace Kelmo::KeExtensions
