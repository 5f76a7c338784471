/*
 * Joins void promises: All runs a countdown over a set, while Sequence links functions through
 * Then, so each starts once the previous promise resolves.
 */
#include "engine/promise/Promise.h"

namespace Engine {
ENGINE_DEFINE_EXCEPTION(PromiseStateException, Exception)
} // namespace Engine

namespace Engine {

std::shared_ptr<Promise<>> Promise<void>::All(const std::vector<std::shared_ptr<Promise<>>>& promises) {
    if (promises.empty()) return Resolved();
    auto result = std::make_shared<Promise<>>();
    auto remaining = std::make_shared<std::size_t>(promises.size());
    for (const auto& promise : promises) {
        if (!promise) {
            // A null entry is never counted down, so the result can only reject; the state check
            // keeps a second failure from settling it again, which would throw.
            if (result->CurState() == PromiseState::Pending) result->Reject(NullReferenceException());
            continue;
        }
        promise->Done(
            [result, remaining]() {
                if (--*remaining == 0 && result->CurState() == PromiseState::Pending) result->Resolve();
            },
            [result](std::exception_ptr ex) {
                if (result->CurState() == PromiseState::Pending) result->Reject(ex);
            });
    }
    return result;
}

std::shared_ptr<Promise<>> Promise<void>::Sequence(const std::vector<std::function<std::shared_ptr<Promise<>>()>>& functions) {
    std::shared_ptr<Promise<>> current = Resolved();
    for (const auto& function : functions) {
        // The lambda copies the function, since it may run after the caller's vector is gone.
        current = current->Then([function]() { return function(); });
    }
    return current;
}

} // namespace Engine
