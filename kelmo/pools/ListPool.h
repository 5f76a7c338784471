#pragma once
// Reusable lists: one static ObjectPool of lists per element type, made on first
// use, that empties each list as it is released. A list from Get is new or
// released before (and then empty, with its capacity kept), so a warm pool
// hands out lists without allocating.
#include <memory>

#include "engine/core/List.h"
#include "kelmo/pools/ObjectPool.h"

namespace Kelmo {

template <class T>
class ListPool {
public:
    static std::shared_ptr<Engine::List<T>> Get() { return Pool().Get(); }
    static void Release(const std::shared_ptr<Engine::List<T>>& list) { Pool().Release(list); }

    // The pool underneath (for its counts).
    static ObjectPool<Engine::List<T>>& Pool() {
        static ObjectPool<Engine::List<T>> pool({}, [](const std::shared_ptr<Engine::List<T>>& list) { list->Clear(); });
        return pool;
    }
};

} // namespace Kelmo
