#pragma once
// A fresh folder under /tmp for one test, removed with its content afterwards.
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

class TempFolderTest : public testing::Test {
protected:
    Engine::String At(const std::string& relative) const { return folder_.At(relative); }
    const std::string& root() const { return folder_.root(); }

private:
    Testing::TempFolder folder_{"dm_io_test"};
};
