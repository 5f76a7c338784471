#pragma once
// ExecuteEvents: delivers one UI event to the handlers on a game object.
//   Execute<T>(target, data, fn)     calls fn on every component of `target`
//                                    that implements T and is enabled on an
//                                    active object (a snapshot, in component
//                                    order; each call guarded); true when any did;
//   ExecuteHierarchy<T>(root, ...)   the same on `root`, else its parent, and
//                                    so on; returns the object that handled it;
//   GetEventHandler<T>(root)         the first object from `root` upwards that
//                                    would handle T.
// The named functions (pointerClickHandler, submitHandler, ...) are the
// standard event functions; a function for a handler that takes
// PointerEventData or AxisEventData throws ArgumentException when given other data.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {

template <class T>
using EventFunction = void (*)(T& handler, BaseEventData& eventData);

class ExecuteEvents {
public:
    template <class T>
    static bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<T> functor) {
        auto handlers = GetEventList<T>(target);
        for (const auto& [owner, handler] : handlers) {
            // An init-capture: clang before 16 cannot capture a structured binding.
            Guarded(owner.get(), [&, receiver = handler] { functor(*receiver, eventData); });
        }
        return !handlers.empty();
    }
    template <class T>
    static bool Execute(const Ref<GameObject>& target, BaseEventData& eventData, EventFunction<T> functor) {
        return Execute<T>(target.get(), eventData, functor);
    }

    template <class T>
    static Ref<GameObject> ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<T> functor) {
        std::vector<std::shared_ptr<GameObject>> chain;
        for (GameObject* g = root && root->IsAlive() ? root : nullptr; g; g = g->parentObject()) chain.push_back(SharedFrom(g));
        for (const auto& g : chain) {
            if (Execute<T>(g.get(), eventData, functor)) return Ref<GameObject>(g);
        }
        return {};
    }
    template <class T>
    static Ref<GameObject> ExecuteHierarchy(const Ref<GameObject>& root, BaseEventData& eventData, EventFunction<T> functor) {
        return ExecuteHierarchy<T>(root.get(), eventData, functor);
    }

    template <class T>
    static bool CanHandleEvent(GameObject* go) {
        return !GetEventList<T>(go).empty();
    }

    template <class T>
    static Ref<GameObject> GetEventHandler(GameObject* root) {
        for (GameObject* g = root && root->IsAlive() ? root : nullptr; g; g = g->parentObject()) {
            if (CanHandleEvent<T>(g)) return Ref<GameObject>(g);
        }
        return {};
    }
    template <class T>
    static Ref<GameObject> GetEventHandler(const Ref<GameObject>& root) {
        return GetEventHandler<T>(root.get());
    }

    // The components of `go` that would receive T, each with an owner keeping it alive.
    template <class T>
    static std::vector<std::pair<std::shared_ptr<Component>, T*>> GetEventList(GameObject* go) {
        std::vector<std::pair<std::shared_ptr<Component>, T*>> out;
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) return out;
        for (const auto& c : go->components()) {
            if (!c->IsAlive()) continue;
            T* t = dynamic_cast<T*>(c.get());
            if (!t) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            out.emplace_back(c, t);
        }
        return out;
    }

    static void pointerEnterHandler(IPointerEnterHandler& handler, BaseEventData& eventData);
    static void pointerExitHandler(IPointerExitHandler& handler, BaseEventData& eventData);
    static void pointerDownHandler(IPointerDownHandler& handler, BaseEventData& eventData);
    static void pointerUpHandler(IPointerUpHandler& handler, BaseEventData& eventData);
    static void pointerClickHandler(IPointerClickHandler& handler, BaseEventData& eventData);
    static void initializePotentialDrag(IInitializePotentialDragHandler& handler, BaseEventData& eventData);
    static void beginDragHandler(IBeginDragHandler& handler, BaseEventData& eventData);
    static void dragHandler(IDragHandler& handler, BaseEventData& eventData);
    static void endDragHandler(IEndDragHandler& handler, BaseEventData& eventData);
    static void dropHandler(IDropHandler& handler, BaseEventData& eventData);
    static void scrollHandler(IScrollHandler& handler, BaseEventData& eventData);
    static void updateSelectedHandler(IUpdateSelectedHandler& handler, BaseEventData& eventData);
    static void selectHandler(ISelectHandler& handler, BaseEventData& eventData);
    static void deselectHandler(IDeselectHandler& handler, BaseEventData& eventData);
    static void moveHandler(IMoveHandler& handler, BaseEventData& eventData);
    static void submitHandler(ISubmitHandler& handler, BaseEventData& eventData);
    static void cancelHandler(ICancelHandler& handler, BaseEventData& eventData);
};

} // namespace Engine
