#pragma once
// CallbackList: the multicast callbacks of the input system (action phases,
// device changes, state changes). Subscription works as Action's does (adding
// keeps duplicates, removing takes out the newest equal entry, raising walks a
// snapshot), but each handler is called guarded: a handler that throws is
// logged and the next one still runs, as every engine-to-game call is.
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"

namespace Engine {

template <class... Args>
class CallbackList {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    bool Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    CallbackList& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    CallbackList& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }

    // Calls every handler subscribed when the raise began, each guarded.
    void Invoke(const Args&... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (const auto& h : snapshot) Guarded(nullptr, [&] { h(args...); });
    }

    explicit operator bool() const noexcept { return !handlers_.empty(); }
    int Count() const noexcept { return static_cast<int>(handlers_.size()); }
    void Clear() noexcept { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

} // namespace Engine
