// The input script: reading (every error names file and line), playing
// between frames (waits, bounds, repeat lines) and the standard actions
// reaching the input devices.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FightPlayer.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/core/Time.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using Runner::ParseScript;
using Runner::Script;
using Runner::ScriptError;

// What the test kinds see and do.
struct Probe {
    bool flag = false;
    std::vector<std::string> log;
};

// The standard kinds plus a few that let a test steer and observe.
class TestRegistry : public Runner::ScriptRegistry {
public:
    explicit TestRegistry(Probe& probe) {
        Runner::RegisterBasicScript(*this);
        AddWait("flag", "flag", [&probe](const Runner::ScriptArgs& args) {
            args.ExpectCount(0, 0);
            return Runner::ScriptWait{[&probe](Runner::ScriptContext&) { return probe.flag; }};
        });
        AddAction("note", "note [words...]", [&probe](const Runner::ScriptArgs& args) {
            std::string text;
            for (const std::string& word : args.words()) text += "[" + word + "]";
            return Runner::ScriptAction([&probe, text](Runner::ScriptContext&) {
                probe.log.push_back(text + "@" + std::to_string(Engine::Time::frameCount()));
            });
        });
    }
};

std::string ReadError(const std::string& text, const Runner::ScriptRegistry& registry) {
    try {
        ParseScript(text, "plan.txt", registry);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ScriptReading, EachMalformedLineIsAnErrorNamingFileAndLine) {
    Probe probe;
    TestRegistry registry(probe);
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"bogus then note", "unknown wait 'bogus'"},
        {"now then jump", "unknown action 'jump'"},
        {"then note", "a wait is missing"},
        {"within 5 then note", "a wait is missing"},
        {"now then", "an action is missing"},
        {"frames x", "expects a whole number, not 'x'"},
        {"frames -1", "0 or more"},
        {"frames 1 2", "takes 1 word"},
        {"seconds nan", "expects a number"},
        {"flag within 0", "positive number of frames"},
        {"flag within -2s", "positive number"},
        {"flag within", "'within' takes one bound"},
        {"flag within 5 6", "'within' takes one bound"},
        {"repeat note", "needs 'until <wait>'"},
        {"repeat until flag", "needs an action"},
        {"repeat note until", "a wait is missing"},
        {"repeat note until flag then note", "takes no 'then'"},
        {"now until flag", "'until' belongs to a repeat line"},
        {"now then note then note", "one 'then'"},
        {"now then press Keyboard/1", "control path"},
        {"now then press <Keyboard>", "control path"},
        {"now then press <>/x", "control path"},
        {"now then note \"open", "quote is not closed"},
        {"now then note \"a\"b", "closing quote must end its word"},
        {"now then note a\"b\"", "quote must begin its word"},
        {"now then stick <Gamepad>/leftStick 1 1", "no longer than 1"},
        {"now then move nowhere", "unknown point 'nowhere'"},
        {"now then move 10", "unknown point '10'"},
        // Two words are a position only when the first is a number and no point's keyword.
        {"now then move nowhere 3", "unknown point 'nowhere'"},
        {"now then move 3 east", "expects a number, not 'east'"},
        {"now then set <Gamepad>/leftTrigger", "takes 2 words"},
        {"scene", "takes 1 word"},
    };
    for (const Case& c : cases) {
        // Comments and blank lines count: the bad line is the file's fourth.
        const std::string error = ReadError("# a plan\n\n  now then note fine\n" + std::string(c.line) + "\nnow\n", registry);
        EXPECT_EQ(error.rfind("plan.txt:4: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    // The factory's complaint comes with the keyword's usage.
    EXPECT_NE(ReadError("scene a b", registry).find("(usage: scene <name>)"), std::string::npos);
}

TEST(ScriptReading, LinesKeepTheirNumbersBoundsAndQuotedWords) {
    Probe probe;
    TestRegistry registry(probe);
    const Script script = ParseScript(
        "# header\n"
        "\t\n"
        "flag within 12 then note \"a then b\" \"until\" \"\"\r\n"
        "   # indented comment\n"
        "frames 2 within 0.5s\n"
        "repeat note x until flag within 40\n",
        "plan.txt", registry);
    ASSERT_EQ(script.lines.size(), 3u);
    EXPECT_EQ(script.file, "plan.txt");

    const Runner::ScriptLine& first = script.lines[0];
    EXPECT_EQ(first.number, 3);
    EXPECT_FALSE(first.repeat);
    EXPECT_EQ(first.boundFrames, 12);
    EXPECT_FALSE(first.boundSeconds);
    EXPECT_EQ(first.text, "flag within 12 then note \"a then b\" \"until\" \"\"");
    ASSERT_TRUE(first.action);
    Runner::ScriptContext context(std::cout);
    first.action(context);
    ASSERT_EQ(probe.log.size(), 1u);
    // Quoted words keep blanks and keywords, and may be empty.
    EXPECT_EQ(probe.log[0].substr(0, probe.log[0].find('@')), "[a then b][until][]");

    const Runner::ScriptLine& second = script.lines[1];
    EXPECT_EQ(second.number, 5);
    EXPECT_FALSE(second.action);
    EXPECT_FLOAT_EQ(second.boundSeconds.value_or(0), 0.5);
    EXPECT_TRUE(second.wait.endsByItself);

    const Runner::ScriptLine& third = script.lines[2];
    EXPECT_EQ(third.number, 6);
    EXPECT_TRUE(third.repeat);
    EXPECT_EQ(third.boundFrames, 40);
}

TEST(ScriptRegistry, AKeywordIsRegisteredOnce) {
    Probe probe;
    TestRegistry registry(probe);
    EXPECT_THROW(registry.AddWait("flag", "flag", [](const Runner::ScriptArgs&) { return Runner::ScriptWait{}; }),
                 std::logic_error);
    EXPECT_THROW(registry.AddAction("press", "press", [](const Runner::ScriptArgs&) { return Runner::ScriptAction(); }),
                 std::logic_error);
    // A wait may share its keyword with an action: they are read in different places.
    EXPECT_NO_THROW(registry.AddAction("flag", "flag", [](const Runner::ScriptArgs&) {
        return Runner::ScriptAction([](Runner::ScriptContext&) {});
    }));
    // The standard registry holds the runner's own kinds once, whatever else it holds.
    const std::string kinds = Runner::ScriptRegistry::Standard().Describe();
    for (const char* usage : {"scene <name>", "press <control path>", "choice", "fight-ended", "autoplay", "core"})
        EXPECT_NE(kinds.find(usage), std::string::npos) << usage << "\n" << kinds;
}

TEST(ScriptReading, AMissingFileIsAnErrorNamingIt) {
    Probe probe;
    TestRegistry registry(probe);
    Testing::TempFolder folder("script-read");
    const std::string missing = folder.root() + "/none.txt";
    try {
        Runner::LoadScript(missing, registry);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_THROW(Runner::LoadScript(folder.root(), registry), ScriptError);

    folder.Write("empty.txt", "");
    const std::string empty = folder.root() + "/empty.txt";
    EXPECT_TRUE(Runner::LoadScript(empty, registry).lines.empty());
}

// Playing needs the frame loop's clock.
class ScriptPlaying : public Testing::EngineTest {
protected:
    Runner::ScriptPlayer Player(const std::string& text) {
        return Runner::ScriptPlayer(ParseScript(text, "plan.txt", registry), out);
    }
    // Advances once, then after each of `frames` frames.
    static void Play(Runner::ScriptPlayer& player, int frames) {
        player.Advance();
        for (int i = 0; i < frames; ++i) {
            Step();
            player.Advance();
        }
    }
    int Frame() const { return Engine::Time::frameCount(); }

    Probe probe;
    TestRegistry registry{probe};
    std::ostringstream out;
};

TEST_F(ScriptPlaying, LinesRunInOrderAndThoseAlreadyDueRunTogether) {
    const int start = Frame();
    auto player = Player(
        "now then note a\n"
        "now then note b\n"
        "frames 3 then note c\n"
        "frames 0 then note d\n"
        "seconds 0.1 then note e\n");
    player.Advance();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"[a]@" + std::to_string(start), "[b]@" + std::to_string(start)}));
    Play(player, 20);
    ASSERT_TRUE(player.finished());
    ASSERT_EQ(probe.log.size(), 5u);
    EXPECT_EQ(probe.log[2], "[c]@" + std::to_string(start + 3));
    EXPECT_EQ(probe.log[3], "[d]@" + std::to_string(start + 3));
    // 0.1 s at 1/60 s resumes after 6 frames, as the engine's waits.
    EXPECT_EQ(probe.log[4], "[e]@" + std::to_string(start + 9));
}

TEST_F(ScriptPlaying, AWaitThatOutlastsItsBoundIsAnErrorNamingFileAndLine) {
    struct Case {
        const char* script;
        int failsAfter;  // frames
        const char* says;
    };
    const Case cases[] = {
        {"now\n# wait\nflag within 5\n", 5, "within 5 frames"},
        {"now\n\nflag within 0.1s then note x\n", 6, "within 0.1"},
        {"now\n\nrepeat note until flag within 3\n", 3, "within 3 frames"},
        {"now\n\nflag\n", Runner::DefaultWaitBound, "within 3600 frames"},
    };
    for (const Case& c : cases) {
        auto player = Player(c.script);
        const int start = Frame();
        std::string error;
        try {
            Play(player, c.failsAfter + 2);
        } catch (const ScriptError& e) {
            error = e.what();
        }
        EXPECT_EQ(Frame() - start, c.failsAfter) << c.script;
        EXPECT_EQ(error.rfind("plan.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The line itself is quoted, so the reader finds it without counting.
        EXPECT_NE(error.find("flag"), std::string::npos) << error;
    }
    // A clock wait ends by itself, whatever the default bound.
    auto player = Player("frames 10 within 2\n");
    Play(player, 10);
    EXPECT_TRUE(player.finished());
}

TEST_F(ScriptPlaying, ARepeatLineActsEveryFrameUntilItsWaitHolds) {
    auto player = Player("repeat note r until flag within 50\nnow then note after\n");
    const int start = Frame();
    Play(player, 3);
    EXPECT_EQ(probe.log.size(), 4u);  // at once and after each frame
    probe.flag = true;
    Step();
    player.Advance();
    ASSERT_TRUE(player.finished());
    ASSERT_EQ(probe.log.size(), 5u);
    // The wait held: the repeated action does not run again, the next line does.
    EXPECT_EQ(probe.log.back(), "[after]@" + std::to_string(start + 4));
}

TEST_F(ScriptPlaying, AFailingActionIsAnErrorNamingFileAndLine) {
    // No keyboard is added: the harness refuses the path.
    auto player = Player("now\nnow then press <Keyboard>/space\n");
    try {
        player.Advance();
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("plan.txt:2: ", 0), 0u) << e.what();
    }
}

TEST_F(ScriptPlaying, InputActionsReachTheDevicesBetweenFrames) {
    auto keyboard = Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
    auto mouse = Engine::InputTestHarness::AddDevice<Engine::Mouse>();
    auto player = Player(
        "now then press <Keyboard>/space\n"
        "frames 1 then move 120 45.5\n"
        "frames 1 then release <Keyboard>/space\n"
        "frames 1 then click <Mouse>/leftButton\n");
    player.Advance();
    EXPECT_FALSE(keyboard->spaceKey().isPressed()) << "queued, seen by the next frame";
    Step();
    EXPECT_TRUE(keyboard->spaceKey().wasPressedThisFrame());
    player.Advance();
    Step();
    EXPECT_EQ(mouse->position().ReadValue(), Engine::Vector2(120.0f, 45.5f));
    EXPECT_TRUE(keyboard->spaceKey().isPressed());
    player.Advance();
    Step();
    EXPECT_TRUE(keyboard->spaceKey().wasReleasedThisFrame());
    player.Advance();
    Step();
    // Pressed and released within one frame.
    EXPECT_TRUE(mouse->leftButton().wasPressedThisFrame());
    EXPECT_TRUE(mouse->leftButton().wasReleasedThisFrame());
    EXPECT_TRUE(player.finished());
}

} // namespace

namespace {

// A pointer off the screen deselects the ability, so an aim at a core off the
// screen is pulled back along its line.
TEST(FightPlayerAim, APointOffTheScreenIsPulledBackAlongTheLineOfAim) {
    using Engine::Vector2;
    struct Case {
        Vector2 from, to, expected;
    };
    const Case cases[] = {
        {{100, 100}, {300, 200}, {300, 200}},    // on the screen: as is
        {{100, 100}, {1000, 100}, {800, 100}},   // off the right edge
        {{100, 100}, {-100, 300}, {0, 200}},     // off the left edge, the slope kept
        {{400, 300}, {400, -900}, {400, 0}},     // below
        {{400, 300}, {1200, 1500}, {600, 600}},  // off two edges: the one met first (top) cuts
        {{0, 0}, {800, 600}, {800, 600}},        // corners are on the screen
    };
    for (const Case& c : cases) {
        const Vector2 got = Runner::ClampOntoScreen(c.from, c.to, 800, 600);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.to.x << "," << c.to.y;
    }
    EXPECT_THROW(Runner::ClampOntoScreen({-5, 10}, {900, 10}, 800, 600), Runner::ScriptError);
}

} // namespace
