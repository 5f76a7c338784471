/*
 * Settles one combined task from the outcomes of many. Watch records a completed source on the
 * spot, or attaches a node through which OnSourceDone records it later; both routes then call
 * OneDone, which counts down and, at zero, picks the fault, cancellation or values to finish with.
 */
#include "engine/async/WhenAll.h"

namespace Engine {

namespace Async::Detail {

void WhenAllJoinBase::Watch(const std::shared_ptr<WhenAllJoinBase>& self, TaskStateBase& source, std::size_t index) {
    if (source.IsCompleted()) {
        Record(index, source);
        OneDone();
        return;
    }
    auto* node = new Node();
    node->callback = &OnSourceDone;
    node->join = self;
    node->index = index;
    source.Attach(node);
}

void WhenAllJoinBase::OnSourceDone(TaskNode* base, TaskStateBase* finished) {
    auto* node = static_cast<Node*>(base);
    // The join is moved out before the node goes, since the node may hold the last reference to
    // it.
    auto join = std::move(node->join);
    const std::size_t index = node->index;
    delete node;
    // A source that dies unfinished (its frame torn down) leaves the join unfinished.
    if (!finished) return;
    join->Record(index, *finished);
    join->OneDone();
}

void WhenAllJoinBase::Record(std::size_t index, TaskStateBase& source) {
    outcomes_[index].status = source.status();
    if (source.status() == TaskStatus::RanToCompletion)
        StoreValue(index, source);
    else
        outcomes_[index].error = source.error();
}

void WhenAllJoinBase::OneDone() {
    // The count starts one above the number of tasks. Two completed tasks take it from 3 to 1
    // while being watched, and the closing call takes it to 0; an empty list goes straight from 1
    // to 0 and succeeds.
    if (--remaining_ != 0) return;
    for (const Outcome& outcome : outcomes_) {
        if (outcome.status == TaskStatus::Faulted) {
            Result().Finish(TaskStatus::Faulted, outcome.error);
            return;
        }
    }
    for (const Outcome& outcome : outcomes_) {
        if (outcome.status == TaskStatus::Canceled) {
            Result().Finish(TaskStatus::Canceled, nullptr);
            return;
        }
    }
    FinishWithValues();
}

} // namespace Async::Detail

Task<> WhenAll(std::vector<Task<>> tasks) {
    for (const auto& task : tasks)
        if (!task) throw ArgumentException("The tasks argument included a null value.");
    auto join = std::make_shared<Async::Detail::WhenAllJoin<void>>();
    Task<> combined(join->result);
    Async::Detail::WhenAllJoinBase::Watch(join, tasks);
    return combined;
}

} // namespace Engine
