#pragma once
// Save types and a fixture that points the persistent data path at a fresh
// temporary folder for each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "kelmo/save/KeSave.h"

namespace SaveTests {

// A game-like save: members of its own, written before the inherited metadata.
class TestSave : public Kelmo::SaveSystem::KeSave {
    ENGINE_TYPE(TestSave, Kelmo::SaveSystem::KeSave)
public:
    int32_t level = 0;
    Engine::String title;
    std::vector<int32_t> items;
};

// A save type that cannot be created empty, so it can never be read back.
class UncreatableSave : public Kelmo::SaveSystem::KeSave {
    ENGINE_TYPE(UncreatableSave, Kelmo::SaveSystem::KeSave)
public:
    explicit UncreatableSave(int32_t v) : value(v) {}
    int32_t value;
};

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary root standing in for the persistent data path.
    const std::string& root() const { return root_; }
    std::string saveFolder() const;
    // Writes raw text to a file in the save folder (made when missing).
    void WriteRaw(const std::string& fileName, const std::string& text) const;
    std::string ReadRaw(const std::string& path) const;
    bool Exists(const std::string& path) const;
    void MakeFolder(const std::string& path) const;

private:
    std::string root_;
    Engine::String previousDataPath_;
};

// The exception a faulted task holds, rethrown as E (fails the test when the
// task is not faulted with an E). Returns its message.
template <class E, class T>
std::string FaultOf(const Engine::Task<T>& task) {
    if (!task.IsFaulted()) {
        ADD_FAILURE() << "the task is not faulted";
        return {};
    }
    try {
        std::rethrow_exception(task.Exception());
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "faulted with another exception: " << e.what();
    }
    return {};
}

} // namespace SaveTests
