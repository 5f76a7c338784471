/*
 * Holds completion handlers until Complete takes the whole list and runs it; one added after that
 * is called on the spot and never stored.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Guard.h"

namespace Engine {

AsyncOperation::CompletedEvent& AsyncOperation::CompletedEvent::operator+=(Handler handler) {
    if (!handler) return *this;
    if (owner_->done_) {
        auto self = SharedFrom(owner_);
        Guarded(nullptr, [&] { handler(self); });
        return *this;
    }
    handlers_.push_back(std::move(handler));
    return *this;
}

AsyncOperation::CompletedEvent& AsyncOperation::CompletedEvent::operator-=(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (*it == handler) {
            // A reverse iterator's base() lies one past its element, so stepping on first makes it
            // point at the match.
            handlers_.erase(std::next(it).base());
            break;
        }
    }
    return *this;
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    auto self = SharedFrom(this);
    // Moved out first, so handlers that subscribe or unsubscribe while running cannot disturb the
    // loop.
    auto handlers = std::move(completed.handlers_);
    completed.handlers_.clear();
    for (const auto& h : handlers) Guarded(nullptr, [&] { h(self); });
}

} // namespace Engine
