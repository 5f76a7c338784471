#pragma once
// Handler targets for the event and resource tests: each handler call appends
// the probe's name to a shared trace, runs an optional action inside the call,
// and then completes, holds until released, throws, or returns no task.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Shared.h"
#include "game/core/AsyncCallback.h"

namespace GameCoreTests {

using Trace = std::vector<std::string>;

struct Boom : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Probe : public Engine::Shared {
public:
    enum class Mode { Complete, Hold, Throw, NoTask };

    Probe(std::string name_, std::shared_ptr<Trace> trace_, Mode mode_ = Mode::Complete)
        : name(std::move(name_)), trace(std::move(trace_)), mode(mode_) {}

    static std::shared_ptr<Probe> Make(std::string name, std::shared_ptr<Trace> trace, Mode mode = Mode::Complete) {
        return std::make_shared<Probe>(std::move(name), std::move(trace), mode);
    }

    // Handlers without arguments.
    void Sync() {
        Enter();
        if (mode == Mode::Throw) throw Boom(name);
    }
    Engine::Task<> Async() {
        Enter();
        if (mode == Mode::Throw) throw Boom(name);
        if (mode == Mode::NoTask) return {};
        if (mode == Mode::Hold) return Held();
        return Engine::CompletedTask();
    }

    DM::AsyncCallback<>::SyncHandler SyncHandler() { return {Engine::SharedFrom(this), &Probe::Sync}; }
    DM::AsyncCallback<>::AsyncHandler AsyncHandler() { return {Engine::SharedFrom(this), &Probe::Async}; }

    std::string name;
    std::shared_ptr<Trace> trace;
    Mode mode;
    // Run inside every call, after the name is traced.
    std::function<void()> action;
    // Held calls finish when this task does (the same way: value, fault, cancel).
    Engine::TaskCompletionSource<> gate;
    int calls = 0;

private:
    void Enter() {
        ++calls;
        trace->push_back(name);
        if (action) action();
    }
    Engine::Task<> Held() {
        Engine::Task<> wait = gate.task();
        co_await wait;
        trace->push_back(name + " done");
    }
};

} // namespace GameCoreTests
