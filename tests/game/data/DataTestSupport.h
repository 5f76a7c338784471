#pragma once
// Data assets made in code for the game data tests; the fixture keeps them
// alive for the test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "support/EngineTest.h"

namespace DataTests {

class DataTest : public Testing::EngineTest {
protected:
    template <class T>
    Engine::Ref<T> Make(const char* name) {
        std::shared_ptr<T> made = Engine::ScriptableObject::CreateInstance<T>();
        made->name(name);
        held_.push_back(made);
        return Engine::Ref<T>(made);
    }

private:
    std::vector<std::shared_ptr<Engine::Object>> held_;
};

} // namespace DataTests
