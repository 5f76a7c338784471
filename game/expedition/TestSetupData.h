#pragma once
// TestSetupData: the hand-over record of a region visit started by the
// region map's test set-up; the scene skips its entry autosave for it.
namespace DM {

class TestSetupData {
public:
    TestSetupData() = default;
    explicit TestSetupData(bool isTest_) : isTest(isTest_) {}

    bool isTest = false;
};

} // namespace DM
