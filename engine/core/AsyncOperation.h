#pragma once
// AsyncOperation: an engine operation that completes in a later frame (scene
// loads; the asset layer builds its own on it). Completion handlers run in the
// completing call, in the order they were added; a handler added after
// completion runs at once.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"

namespace Engine {

class AsyncOperation : public Shared {
public:
    using Handler = Delegate<void(std::shared_ptr<AsyncOperation>)>;

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const noexcept { return done_; }
    // 0 to 1; a scene held by allowSceneActivation stops at 0.9.
    float progress() const noexcept { return progress_; }
    int priority = 0;
    // False holds a scene load before activation (and every load queued after it).
    bool allowSceneActivation() const noexcept { return allowSceneActivation_; }
    void allowSceneActivation(bool value) noexcept { allowSceneActivation_ = value; }

    // The runtime's `completed` event.
    class CompletedEvent {
    public:
        CompletedEvent& operator+=(Handler handler);
        CompletedEvent& operator-=(const Handler& handler);

    private:
        friend class AsyncOperation;
        explicit CompletedEvent(AsyncOperation* owner) : owner_(owner) {}
        AsyncOperation* owner_;
        std::vector<Handler> handlers_;
    };
    CompletedEvent completed{this};

    // Driver side: progress, and completion (raises `completed`, each handler guarded).
    void SetProgress(float value) noexcept { progress_ = value; }
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
    bool allowSceneActivation_ = true;
};

} // namespace Engine
