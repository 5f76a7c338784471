#pragma once
// KeSingleton<T>: a component placed in a scene, reached through T::I(). The
// instance is found among the loaded, active objects on first use and cached
// (SingletonFactory<T>); while none exists, every I() searches again. A later
// duplicate removes its whole game object when it wakes (at the end of the
// frame, so a subclass's own wake-up code after the base call still runs).
//
// The cache is emptied when the cached instance itself is destroyed (a scene
// change, so the next I() finds the new scene's object); destroying a
// duplicate leaves it alone. A destroyed cached object reads as null anyway,
// so I() never returns one.
//
// T is the subclass itself: class Popup : public KeSingleton<Popup>.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonFactory.h"

namespace DM {

template <class T>
class KeSingleton : public Engine::MonoBehaviour {
public:
    // The scene's instance; null when no active T exists (callers check).
    static Engine::Ref<T> I() { return SingletonFactory<T>::GetInstance(); }

    // Empties the cache; the next I() searches again.
    void ResetSingleton() { SingletonFactory<T>::Reset(); }

protected:
    KeSingleton() = default;

    // Subclasses that extend it call the base first.
    void Awake() override {
        Engine::Ref<T> found = I();
        if (found.get() != static_cast<T*>(this)) Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
    }
    void OnDestroy() override {
        if (SingletonFactory<T>::cached().unchecked() == static_cast<T*>(this)) SingletonFactory<T>::Reset();
    }
};

} // namespace DM
