// The shipped menus scripts, played by the runner as a person would with one
// device each: the mouse on the controls, the keyboard or the gamepad through
// the focus groups. Each opens and closes the settings, pause and alert menus,
// and each setting it applies reaches what reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "app/HuntFixture.h"
#include "app/Runner.h"
#include "support/ContentDir.h"

namespace {

namespace fs = std::filesystem;

struct Route {
    const char* script;
    const char* device;  // the script's action kind: the mouse's tap, a key, a gamepad button
};

class MenusScript : public testing::TestWithParam<Route> {};

TEST_P(MenusScript, WalksTheMenusAndEachAppliedSettingReachesItsReader) {
    const fs::path data = HuntTests::FreshDataFolder(std::string("menus-") + GetParam().device);
    Runner::Options options;
    options.dataFolder = data.string();
    options.script = (fs::path(DM_CONTENT_DIR) / "scripts" / GetParam().script).string();
    std::ostringstream out;
    EXPECT_EQ(Runner::Run(options, out), 0);
    const std::string text = out.str();

    std::string scenes;
    const std::regex scene(R"(\] scene: ([A-Za-z]+)\n)");
    for (std::sregex_iterator it(text.begin(), text.end(), scene), end; it != end; ++it)
        scenes += (scenes.empty() ? "" : " ") + (*it)[1].str();
    EXPECT_EQ(scenes, "Boot MainMenu Loading HomeBase MainMenu") << text;
    size_t at = 0;
    for (const char* milestone : {"setting: graphics.uiScale = 1.2; UI scale 1.2, canvas scale 0.75",
                                  "setting: audio.busVolume1 = 0.5; bus:/Music volume 0.5",
                                  "setting: audio.busVolume2 = 1; bus:/Effects volume 1",
                                  "alert: Leave the game? | Any unsaved progress will be lost. [Stay, Confirm]",
                                  "] the game quit"}) {
        const size_t found = text.find(milestone, at);
        ASSERT_NE(found, std::string::npos) << milestone << "\n" << text;
        at = found;
    }
    // One device alone: the script acts with no other kind of press.
    const std::string own = GetParam().device;
    for (const std::string kind : {"tap", "answer", "key", "pad", "click", "press", "move", "select"}) {
        const bool mine = kind == own || (own == "tap" && kind == "answer");
        if (!mine) {
            EXPECT_EQ(text.find(" then " + kind + " "), std::string::npos) << kind << "\n" << text;
        }
    }
    EXPECT_NE(text.find(" then " + own + " "), std::string::npos) << text;
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenusScript,
                         testing::Values(Route{"menus.txt", "tap"}, Route{"menus-keyboard.txt", "key"},
                                         Route{"menus-gamepad.txt", "pad"}),
                         [](const testing::TestParamInfo<Route>& info) { return std::string(info.param.device); });

} // namespace
