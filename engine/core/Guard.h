#pragma once
// The guard around every call from the engine into game code: an exception is
// logged with Debug::LogException (with the object as context) and the caller
// goes on with the next receiver.
#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace Engine {

class Object;

template <class F>
bool Guarded(const Object* context, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    } catch (...) {
        Debug::LogException(std::current_exception(), context);
    }
    return false;
}

} // namespace Engine
