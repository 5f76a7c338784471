#pragma once
// The fixture of the game-state tests: data assets made in code with their
// addresses, a fresh save folder per test, no autosave chain carried over,
// and helpers that read a faulted task's exception.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/DataTestSupport.h"
#include "game/state/SaveSystem.h"
#include "support/TempFolder.h"

namespace StateTests {

class StateTest : public DataTests::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        previousDataPath_ = Engine::Application::persistentDataPath();
        Engine::Application::persistentDataPath(Engine::String(folder_.root()));
        DM::SaveSystem::lastSave = nullptr;
    }
    void TearDown() override {
        DM::SaveSystem::lastSave = nullptr;
        DataTest::TearDown();
        Engine::Application::persistentDataPath(previousDataPath_);
    }

    // A data asset named `name` whose address is `address`.
    template <class T>
    Engine::Ref<T> Asset(const char* name, const char* address) {
        Engine::Ref<T> made = Make<T>(name);
        made->address(Engine::String(address));
        return made;
    }

    std::string SaveFolder() const { return folder_.root() + "/saves"; }
    std::string SavePath(const Engine::String& saveId) const { return SaveFolder() + "/" + saveId.str() + ".json"; }
    bool SaveFileExists(const Engine::String& saveId) const { return std::filesystem::exists(SavePath(saveId)); }
    // The number of files in the save folder.
    int SaveFileCount() const {
        if (!std::filesystem::exists(SaveFolder())) return 0;
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(SaveFolder())) ++count;
        return count;
    }

    Testing::TempFolder folder_{"dm_state"};

private:
    Engine::String previousDataPath_;
};

// The message of the E that the faulted task holds; fails the test when the
// task is not faulted with an E.
template <class E, class T>
std::string FaultMessage(const Engine::Task<T>& task) {
    if (!task || !task.IsCompleted() || !task.IsFaulted()) {
        ADD_FAILURE() << "the task is not faulted";
        return {};
    }
    try {
        std::rethrow_exception(task.Exception());
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the task failed with another exception: " << e.what();
    }
    return {};
}

// The message of the E that `work` throws; fails the test when it throws none.
template <class E, class F>
std::string ThrownMessage(F&& work) {
    try {
        work();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another exception: " << e.what();
        return {};
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

} // namespace StateTests
