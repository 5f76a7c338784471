// Gamepad tracking: devices that come and go between calls, the followed
// gamepad, and the diagnostic chord.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "input_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::KelmoInput;

class GamepadTracking : public Testing::KelmoInputTest {
protected:
    std::string Describe(const std::shared_ptr<InputDevice>& d) { return KelmoInput::GetPlatformPadInfoString(d).str(); }
};

TEST_F(GamepadTracking, DescriptionsNameTheDeviceItsTypeAndItsId) {
    EXPECT_EQ(Describe(gamepad), "Gamepad (Gamepad, id " + std::to_string(gamepad->deviceId()) + ")");
    // The same pad listed twice is printed twice, so the list is not reduced to distinct devices.
    // Each entry ends in "; ", the last one too, which is why the chord line further down contains
    // "; ]".
    EXPECT_EQ(KelmoInput::MultipleInputDevicesToString(std::vector<std::shared_ptr<Gamepad>>{gamepad, gamepad}).str(),
              Describe(gamepad) + "; " + Describe(gamepad) + "; ");
}

TEST_F(GamepadTracking, TheFirstCallLogsEveryDeviceAsAddedAndALaterCallWithoutChangeNothing) {
    Testing::LogCapture log;
    EXPECT_EQ(input->ManageCurrentPad(), gamepad);
    // Nothing was known before the first call, so both devices count as added, in the order the
    // fixture connected them.
    EXPECT_THAT(input->addedDevices.items(), ::testing::ElementsAre(keyboard, gamepad));
    EXPECT_TRUE(input->removedDevices.Count() == 0);
    // The entries are read by index below: the device change comes first, then the line about the
    // followed gamepad.
    ASSERT_EQ(log.size(), 2);
    const std::string changed = log.entries()[0].condition.str();
    EXPECT_NE(changed.find("2 now"), std::string::npos) << changed;
    EXPECT_NE(changed.find("+" + Describe(keyboard)), std::string::npos) << changed;
    EXPECT_NE(changed.find("+" + Describe(gamepad)), std::string::npos) << changed;
    EXPECT_NE(log.entries()[1].condition.str().find("Following gamepad: " + Describe(gamepad)), std::string::npos);

    log.Clear();
    EXPECT_EQ(input->ManageCurrentPad(), gamepad);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(input->addedDevices.Count() == 0);
    EXPECT_THAT(input->previousDevices.items(), ::testing::ElementsAre(keyboard, gamepad));
}

TEST_F(GamepadTracking, TheFollowedPadSticksUntilItIsRemoved) {
    auto second = Harness::AddDevice<Gamepad>();
    EXPECT_EQ(input->ManageCurrentPad(), gamepad);

    // Using the second pad does not switch.
    Harness::Press(second->buttonSouth());
    // The press takes effect in a frame. After it the engine's current gamepad is the second one,
    // while the service still returns the pad it already follows.
    Step();
    EXPECT_EQ(Gamepad::current(), second);
    EXPECT_EQ(input->ManageCurrentPad(), gamepad);

    Testing::LogCapture log;
    // The fixture's shared pointer keeps the removed pad's object alive, so Describe can still
    // build the text expected in the log lines below.
    Harness::RemoveDevice(gamepad);
    EXPECT_EQ(input->ManageCurrentPad(), second);
    EXPECT_THAT(input->removedDevices.items(), ::testing::ElementsAre(gamepad));
    EXPECT_TRUE(log.Contains("-" + Describe(gamepad)));
    EXPECT_TRUE(log.Contains("Current gamepad lost: " + Describe(gamepad)));
    EXPECT_TRUE(log.Contains("Following gamepad: " + Describe(second)));

    // With the last gamepad gone the result is null and the stored pad is cleared too. The
    // keyboard is still connected but is no substitute.
    Harness::RemoveDevice(second);
    EXPECT_EQ(input->ManageCurrentPad(), nullptr);
    EXPECT_EQ(input->currentPad, nullptr);
}

TEST_F(GamepadTracking, TheChordLogsTheGamepadsOnceInTheFrameOfItsSecondPress) {
    auto second = Harness::AddDevice<Gamepad>();
    // This call uses up the log lines for the added devices and the followed pad before the
    // capture starts, so the counts below concern the chord alone.
    input->ManageCurrentPad();
    Testing::LogCapture log;

    // Reverse order: right shoulder held, then the left pressed: nothing.
    Harness::Press(second->rightShoulder());
    Step();
    Harness::Press(second->leftShoulder());
    Step();
    input->ManageCurrentPad();
    EXPECT_TRUE(log.empty());
    // Both shoulders go up and a frame runs, so the next sequence starts with neither button held.
    Harness::Release(second->rightShoulder());
    Harness::Release(second->leftShoulder());
    Step();

    Harness::Press(second->leftShoulder());
    Step();
    input->ManageCurrentPad();
    EXPECT_TRUE(log.empty());
    // The left shoulder is already held from an earlier frame, so this press completes the chord.
    // It is made on the second pad although the service follows the first, and the line still
    // names the first as current.
    Harness::Press(second->rightShoulder());
    Step();
    input->ManageCurrentPad();
    ASSERT_EQ(log.size(), 1);
    const std::string line = log.entries()[0].condition.str();
    const std::string frame = "[frame " + std::to_string(Time::frameCount()) + "]";
    // With a start position of 0, rfind can match at the beginning of the line and nowhere else,
    // so this checks a prefix.
    EXPECT_EQ(line.rfind(frame, 0), 0u) << line;
    EXPECT_NE(line.find("Gamepads: [" + Describe(gamepad) + "; " + Describe(second) + "; ] current: " + Describe(gamepad)),
              std::string::npos)
        << line;

    Step();  // still held: no press this frame
    input->ManageCurrentPad();
    EXPECT_EQ(log.size(), 1);
}

TEST_F(GamepadTracking, DebugLogAtFrameStampsTheFrameOnBothSides) {
    // The literal 3 in the expected text needs a frame count of zero here. A frame added to the
    // fixture's SetUp would change it.
    Step(3);
    Testing::LogCapture log;
    KelmoInput::DebugLogAtFrame("hello");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.entries()[0].type, LogType::Log);
    EXPECT_EQ(log.entries()[0].condition, "[frame 3] hello [frame 3]");
}

TEST_F(GamepadTracking, ConsoleHooksDoNothing) {
    input->AwakeSwitchInput();
    input->UpdateSwitchInput();
    input->Switch_Init();
    EXPECT_FALSE(input->Switch_ControllerSupportIsActive());
    EXPECT_FALSE(input->Switch_IsDebugPad(gamepad));
}

} // namespace
