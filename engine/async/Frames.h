#pragma once
// The registry of live coroutine frames. Every task and engine coroutine frame
// enters it when created and leaves it when destroyed, so that stopping play
// can find and destroy the frames nobody will ever resume.
#include <coroutine>
#include <cstdint>

namespace Engine::Async::Detail {

enum class FrameKind : std::uint8_t { Task, Generator };

// Lives in the promise: linking and unlinking follow the promise's life.
class FrameRecord {
public:
    explicit FrameRecord(FrameKind kind) noexcept;
    ~FrameRecord();
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;

    FrameKind kind;
    std::coroutine_handle<> handle;  // set once the promise knows its frame

private:
    friend struct FrameRegistry;
    FrameRecord* prev_ = nullptr;
    FrameRecord* next_ = nullptr;
};

} // namespace Engine::Async::Detail
