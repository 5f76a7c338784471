/*
 * Checks that each of three log functions turns a message and a category into one engine log call
 * of its own level. One parameterised body runs over a table of function pointers, reading the
 * engine's output back through a capture object and comparing it with literal lines. Plain tests
 * then call the formatter directly and look for text carried over between consecutive calls.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/Logger.h"
#include "support/LogCapture.h"

using DM::LogFilter;
using DM::Logger;
using Engine::LogType;

namespace {

struct LevelCase {
    const char* name;
    // The entries are bound by address without an object, so a function must keep exactly this
    // parameter list to fit the table.
    void (*log)(const Engine::String&, LogFilter, const Engine::Object*);
    LogType type;
};

class LoggerLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LoggerLevelTest, MakesOneEngineCallAtItsLevelWithTheCategoryAppendedAndTheContext) {
    auto context = Engine::GameObject::NewAsset("context");
    Testing::LogCapture log;
    // The engine's count is compared as a difference because it is not reset here, while the
    // capture is emptied on every round.
    const int before = Engine::Debug::messageCount();
    const std::pair<LogFilter, const char*> filters[] = {
        {LogFilter::Fight, "round over [Fight]"},
        {LogFilter::UI, "round over [UI]"},
        {LogFilter::Animation, "round over [Animation]"},
        {LogFilter::Scene, "round over [Scene]"},
    };
    for (const auto& [filter, line] : filters) {
        log.Clear();
        GetParam().log("round over", filter, context.get());
        // This must stop the test on a mismatch, since the following checks index the first entry.
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log.entries()[0].type, GetParam().type);
        EXPECT_EQ(log.entries()[0].condition, line);
        EXPECT_EQ(log.entries()[0].context, context.get());
    }
    EXPECT_EQ(Engine::Debug::messageCount() - before, 4) << "exactly one engine call per message";

    log.Clear();
    GetParam().log("no context", LogFilter::Scene, nullptr);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.entries()[0].context, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoggerLevelTest,
                         ::testing::Values(LevelCase{"Log", &Logger::Log, LogType::Log},
                                           LevelCase{"LogWarning", &Logger::LogWarning, LogType::Warning},
                                           LevelCase{"LogError", &Logger::LogError, LogType::Error}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(LoggerTest, BuildsMessageThenSeparatorThenCategoryName) {
    EXPECT_EQ(Logger::BuildLogString("", LogFilter::Fight), " [Fight]") << "an empty message starts with the separator";
    EXPECT_EQ(Logger::BuildLogString(Engine::String(), LogFilter::UI), " [UI]") << "a null message counts as empty";
    EXPECT_EQ(Logger::BuildLogString("odd", static_cast<LogFilter>(3)), "odd [3]") << "a value without a name prints its number";
    EXPECT_EQ(Logger::BuildLogString("odd", static_cast<LogFilter>(-12)), "odd [-12]");
}

TEST(LoggerTest, ConsecutiveLinesShareNothingButTheBuffer) {
    Testing::LogCapture log;
    // The long line goes first so that leftovers in the buffer would show up behind the short one.
    Logger::Log("a rather long first message that fills the buffer", LogFilter::Animation, nullptr);
    Logger::LogWarning("short", LogFilter::UI, nullptr);
    const auto lines = log.Conditions();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a rather long first message that fills the buffer [Animation]");
    EXPECT_EQ(lines[1], "short [UI]");

    // Both results are held before either is compared; if they shared storage, the first would now
    // read as the second.
    Engine::String first = Logger::BuildLogString("first", LogFilter::Fight);
    Engine::String second = Logger::BuildLogString("second", LogFilter::Scene);
    EXPECT_EQ(first, "first [Fight]") << "a returned line is its own string, not a view of the buffer";
    EXPECT_EQ(second, "second [Scene]");
}

} // namespace
