#pragma once
// CallbackList: the multicast callbacks of the input system (action phases,
// device changes, state changes). Subscription works as Action's does (adding
// keeps duplicates, removing takes out the newest equal entry, raising walks a
// snapshot), but each handler is called guarded: a handler that throws is
// logged and the next one still runs, as every engine-to-game call is.
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"

namespace Engine {

template <class... Args>
class CallbackList : public Action<Args...> {
public:
    using Handler = typename Action<Args...>::Handler;

    CallbackList& operator+=(Handler h) {
        this->Add(std::move(h));
        return *this;
    }
    CallbackList& operator-=(const Handler& h) {
        this->Remove(h);
        return *this;
    }

    // Calls every handler subscribed when the raise began, each guarded.
    void Invoke(const Args&... args) const {
        if (this->handlers_.empty()) return;
        auto snapshot = this->handlers_;
        for (const auto& h : snapshot) Guarded(nullptr, [&] { h(args...); });
    }
    void operator()(const Args&... args) const { Invoke(args...); }
};

} // namespace Engine
