#pragma once
// SingletonFactory<T>: the cache behind KeSingleton<T>. It holds the found
// instance of T; an empty cache, or one whose object was destroyed, makes the
// next GetInstance search the loaded, active objects again. An unsuccessful
// search is cached too (as empty), so every call without an instance searches.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace DM {

template <class T>
class SingletonFactory {
public:
    SingletonFactory() = default;

    // The cached instance; searches first when there is none (or it was destroyed).
    static Engine::Ref<T> GetInstance() {
        if (!instance_) instance_ = Engine::Object::FindObjectOfType<T>();
        return instance_;
    }

    // Empties the cache; the next GetInstance searches again.
    static void Reset() { instance_.reset(); }

    // The cache as it stands, without searching.
    static const Engine::Ref<T>& cached() noexcept { return instance_; }

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace DM
