#pragma once
// UIEvent<Args...>: the listener list of a UI component's event (a toggle's
// onValueChanged, a button's onClick). Listeners are delegates; adding keeps
// duplicates, RemoveListener takes out every equal entry, and Invoke walks a
// snapshot, so a listener that adds or removes listeners affects the next
// raise only. An exception from a listener stops the raise and reaches the
// caller of Invoke. Runtime listeners belong to the component instance:
// Instantiate does not copy them.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Listener = Delegate<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveListener(const Listener& listener) {
        std::erase_if(listeners_, [&](const Listener& l) { return l == listener; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const noexcept { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (const auto& l : snapshot) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace Engine
