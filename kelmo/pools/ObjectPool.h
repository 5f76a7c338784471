#pragma once
// A pool of plain objects made with their parameterless constructor. Get hands
// out a released element (the last released first) or a new one; Release takes
// one back. Optional callbacks run on every element handed out and taken back.
//
// Releasing the element that was released last (the top of the stack, compared
// by identity) logs the double-release error; the element is pushed again
// anyway, as only the top is compared. Main thread only: no locking.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Kelmo {

namespace Detail {
inline constexpr const char* kDoubleReleaseError =
    "ObjectPool: an element was released twice in a row; it is now in the pool twice.";
}

template <class T>
class ObjectPool {
public:
    using Callback = std::function<void(const std::shared_ptr<T>&)>;

    // Either callback may be empty.
    explicit ObjectPool(Callback actionOnGet = {}, Callback actionOnRelease = {})
        : actionOnGet_(std::move(actionOnGet)), actionOnRelease_(std::move(actionOnRelease)) {}

    // The number of elements this pool has created.
    int32_t countAll() const { return countAll_; }
    // Created and not in the pool.
    int32_t countActive() const { return countAll_ - countInactive(); }
    // In the pool, ready to be handed out.
    int32_t countInactive() const { return static_cast<int32_t>(stack_.size()); }

    std::shared_ptr<T> Get() {
        std::shared_ptr<T> element;
        if (stack_.empty()) {
            element = std::make_shared<T>();
            countAll_ += 1;
        } else {
            element = std::move(stack_.back());
            stack_.pop_back();
        }
        if (actionOnGet_) actionOnGet_(element);
        return element;
    }

    // A null element throws ArgumentNullException (it could never be handed out usefully).
    void Release(const std::shared_ptr<T>& element) {
        if (!element) throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'element')");
        if (!stack_.empty() && stack_.back() == element) Engine::Debug::LogError(Detail::kDoubleReleaseError);
        if (actionOnRelease_) actionOnRelease_(element);
        stack_.push_back(element);
    }

private:
    std::vector<std::shared_ptr<T>> stack_;
    Callback actionOnGet_;
    Callback actionOnRelease_;
    int32_t countAll_ = 0;
};

} // namespace Kelmo
