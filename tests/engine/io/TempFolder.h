#pragma once
// A fresh folder under /tmp for one test, removed with its content afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/String.h"

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = "/tmp/dm_io_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Engine::String At(const std::string& relative) const { return Engine::String(root_ + "/" + relative); }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};
