#pragma once
// WhenAny: a task that finishes as soon as one of the given tasks finishes,
// with that task as its value. It always runs to completion, whatever the
// winner's outcome: awaiting the winner afterwards raises its fault or
// cancellation. When several have already finished at the call, the first
// of them in list order wins. The others are not touched and run on; a
// loser that never finishes keeps nothing alive of the combined task.
//
//     Task<Task<>> race = WhenAny(line, skip);
//     Task<> winner = co_await race;
//     co_await winner;  // the winner's failure surfaces here
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/async/Task.h"

namespace Engine {

namespace Async::Detail {

template <class T>
class WhenAnyJoin {
public:
    using SourceState = typename StateOf<T>::type;

    std::shared_ptr<TaskState<Task<T>>> result = std::make_shared<TaskState<Task<T>>>();

    // Watches a task that has not finished. The node holds the source weakly,
    // so a loser whose frame is torn down frees its state, and with it the node.
    static void Watch(const std::shared_ptr<WhenAnyJoin>& join, const std::shared_ptr<SourceState>& source) {
        auto* node = new Node();
        node->callback = &OnSourceDone;
        node->join = join;
        node->source = source;
        source->Attach(node);
    }

private:
    struct Node : TaskNode {
        std::shared_ptr<WhenAnyJoin> join;
        std::weak_ptr<SourceState> source;
    };

    static void OnSourceDone(TaskNode* base, TaskStateBase* finished) {
        auto* node = static_cast<Node*>(base);
        std::shared_ptr<WhenAnyJoin> join = std::move(node->join);
        std::shared_ptr<SourceState> source = node->source.lock();
        delete node;
        if (!finished || !source || join->result->IsCompleted()) return;
        join->result->SetValue(Task<T>(std::move(source)));
        auto keep = join->result;
        keep->Finish(TaskStatus::RanToCompletion, nullptr);
    }
};

} // namespace Async::Detail

// Throws ArgumentException (at the call) for an empty list or a null task.
template <class T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.");
    for (const auto& task : tasks)
        if (!task) throw ArgumentException("The tasks argument included a null value.");
    for (const auto& task : tasks)
        if (task.IsCompleted()) return FromResult(task);
    auto join = std::make_shared<Async::Detail::WhenAnyJoin<T>>();
    Task<Task<T>> combined(join->result);
    for (const auto& task : tasks) Async::Detail::WhenAnyJoin<T>::Watch(join, task.state());
    return combined;
}

// WhenAny(a, b, ...): every task of one type T gives a Task<Task<T>>; tasks
// of different types race as Task<>.
template <class... Ts>
    requires(sizeof...(Ts) > 0)
auto WhenAny(Task<Ts>... tasks) {
    using First = std::tuple_element_t<0, std::tuple<Ts...>>;
    if constexpr ((std::is_same_v<First, Ts> && ...))
        return WhenAny(std::vector<Task<First>>{std::move(tasks)...});
    else
        return WhenAny(std::vector<Task<>>{Task<>(std::move(tasks))...});
}

} // namespace Engine
