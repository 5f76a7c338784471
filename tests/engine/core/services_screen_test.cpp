/*
 * Checks the screen, cursor, clipboard and system info services through their static functions.
 * Their state is shared by the whole process, so the fixture resets the screen before and after
 * each test, and the cursor and clipboard after it. Without that, a resolution or clipboard text
 * set by one test would reach the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Cursor.h"
#include "engine/core/GUIUtility.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"

using namespace Engine;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override {
        Screen::Reset();
        Cursor::Reset();
        GUIUtility::Reset();
    }
};

TEST_F(ScreenTest, DefaultSizeIsTheLastListedResolution) {
    auto list = Screen::resolutions();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().width(), Screen::width());
    EXPECT_EQ(list.back().height(), Screen::height());
    EXPECT_TRUE(Screen::safeArea() == Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                           static_cast<float>(Screen::height())));
}

TEST_F(ScreenTest, SetResolutionChangesSizeModeAndDefaultSafeArea) {
    Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // Pins the numeric values of the modes: Windowed is 3, and passing true for full screen below
    // selects mode 1.
    EXPECT_EQ(static_cast<int>(Screen::fullScreenMode()), 3);
    EXPECT_FALSE(Screen::fullScreen());
    // Until a safe area is set explicitly, it covers the whole screen and follows its size.
    EXPECT_TRUE(Screen::safeArea() == Rect(0.0f, 0.0f, 1280.0f, 720.0f));
    Screen::SetResolution(1600, 900, true);
    EXPECT_EQ(static_cast<int>(Screen::fullScreenMode()), 1);
    EXPECT_THROW(Screen::SetResolution(0, 900, FullScreenMode::Windowed), ArgumentOutOfRangeException);
    EXPECT_THROW(Screen::fullScreenMode(static_cast<FullScreenMode>(7)), ArgumentOutOfRangeException);
    // The refused calls changed nothing: the width is still that of the last valid call.
    EXPECT_EQ(Screen::width(), 1600);
    Screen::SetSafeArea(Rect(0.0f, 40.0f, 1600.0f, 820.0f));
    EXPECT_EQ(Screen::safeArea().y(), 40.0f);
    EXPECT_THROW(Screen::SetResolutions({}), ArgumentException);
}

TEST_F(ScreenTest, SleepTimeoutCursorClipboardAndSystemInfo) {
    EXPECT_EQ(SleepTimeout::NeverSleep, -1);
    EXPECT_EQ(SleepTimeout::SystemSetting, -2);
    Screen::sleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), -1);
    Cursor::visible(false);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
    GUIUtility::systemCopyBuffer("report\n");
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "report\n");
    // A null string may be written, but reading the clipboard back still gives a string that is
    // not null.
    GUIUtility::systemCopyBuffer(String());
    EXPECT_FALSE(GUIUtility::systemCopyBuffer().IsNull());
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
    EXPECT_STREQ(ToString(SystemInfo::deviceType()), "Desktop");
    EXPECT_FALSE(SystemInfo::operatingSystem().IsNull());
}

} // namespace
