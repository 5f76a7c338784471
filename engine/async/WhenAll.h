#pragma once
// WhenAll: one task that finishes when every given task has finished. It
// faults with the first fault in list order (the same exception object), else
// is cancelled when any was cancelled, else has every value in list order.
// It finishes inside the call that finishes the last of them.
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/async/Task.h"

namespace Engine {

namespace Async::Detail {

class WhenAllJoinBase {
public:
    virtual ~WhenAllJoinBase() = default;

    // Watches every task; the caller has checked none is null.
    template <class TaskList>
    static void Watch(const std::shared_ptr<WhenAllJoinBase>& join, const TaskList& tasks) {
        join->remaining_ = tasks.size() + 1;  // held open until every task is watched
        join->outcomes_.resize(tasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i) join->Watch(join, *tasks[i].state(), i);
        join->OneDone();
    }

protected:
    virtual void StoreValue(std::size_t index, TaskStateBase& source) = 0;
    // Finishes the combined task with the values (all tasks succeeded).
    virtual void FinishWithValues() = 0;
    virtual TaskStateBase& Result() = 0;

private:
    struct Outcome {
        TaskStatus status = TaskStatus::WaitingForActivation;
        std::exception_ptr error;
    };
    struct Node : TaskNode {
        std::shared_ptr<WhenAllJoinBase> join;
        std::size_t index = 0;
    };

    void Watch(const std::shared_ptr<WhenAllJoinBase>& self, TaskStateBase& source, std::size_t index);
    void Record(std::size_t index, TaskStateBase& source);
    void OneDone();
    static void OnSourceDone(TaskNode* node, TaskStateBase* finished);

    std::size_t remaining_ = 0;
    std::vector<Outcome> outcomes_;
};

template <class T>
class WhenAllJoin final : public WhenAllJoinBase {
public:
    std::shared_ptr<TaskState<std::vector<T>>> result = std::make_shared<TaskState<std::vector<T>>>();

protected:
    void StoreValue(std::size_t index, TaskStateBase& source) override {
        if (values_.size() <= index) values_.resize(index + 1);
        values_[index].emplace(static_cast<TaskState<T>&>(source).Get());
    }
    void FinishWithValues() override {
        std::vector<T> values;
        values.reserve(values_.size());
        for (auto& value : values_) values.push_back(std::move(*value));
        values_.clear();
        result->SetValue(std::move(values));
        auto keep = result;
        keep->Finish(TaskStatus::RanToCompletion, nullptr);
    }
    TaskStateBase& Result() override { return *result; }

private:
    std::vector<std::optional<T>> values_;
};

template <>
class WhenAllJoin<void> final : public WhenAllJoinBase {
public:
    std::shared_ptr<TaskStateBase> result = std::make_shared<TaskStateBase>();

protected:
    void StoreValue(std::size_t, TaskStateBase&) override {}
    void FinishWithValues() override {
        auto keep = result;
        keep->Finish(TaskStatus::RanToCompletion, nullptr);
    }
    TaskStateBase& Result() override { return *result; }
};

} // namespace Async::Detail

// Throws ArgumentException (at the call) when a task is null.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const auto& task : tasks)
        if (!task) throw ArgumentException("The tasks argument included a null value.");
    auto join = std::make_shared<Async::Detail::WhenAllJoin<T>>();
    Task<std::vector<T>> combined(join->result);
    Async::Detail::WhenAllJoinBase::Watch(join, tasks);
    return combined;
}

Task<> WhenAll(std::vector<Task<>> tasks);

// WhenAll(a, b, ...): the values when every task has the same value type,
// else a Task<>.
template <class... Ts>
    requires(sizeof...(Ts) > 0)
auto WhenAll(Task<Ts>... tasks) {
    using First = std::tuple_element_t<0, std::tuple<Ts...>>;
    if constexpr (!std::is_void_v<First> && (std::is_same_v<First, Ts> && ...))
        return WhenAll(std::vector<Task<First>>{std::move(tasks)...});
    else
        return WhenAll(std::vector<Task<>>{Task<>(std::move(tasks))...});
}

} // namespace Engine
