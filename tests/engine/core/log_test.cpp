/*
 * Checks the logging calls and the static application state they are delivered through. Each Debug
 * call raises Application::logMessageReceived before it returns, and LogCapture subscribes to that
 * event for as long as it lives, recording type, condition, stack trace and context. Handlers
 * added by hand have to be removed by hand, because the event outlives the test. The
 * ApplicationTest fixture resets the application's state around each test; log subscribers survive
 * such a reset.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "support/LogCapture.h"

using namespace Engine;
using Testing::LogCapture;

namespace {

// Passes any address off as an Object so that a test can follow it through the log. The result may
// only be compared, never dereferenced, since no Object lives there.
const Object* FakeContext(const void* p) { return static_cast<const Object*>(p); }

TEST(DebugLogTest, EveryCallRaisesTheEventWithItsType) {
    LogCapture log;
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    Debug::LogException(InvalidOperationException("bad state"));
    // Exceptions from outside the engine are logged under the plain name Exception, while the
    // engine's own types appear under their type name.
    Debug::LogException(std::runtime_error("from the library"));
    Debug::LogException(std::make_exception_ptr(KeyNotFoundException()));
    // An assertion that holds logs nothing, so these nine calls leave eight entries.
    Debug::Assert(true, "never");
    Debug::Assert(false);
    Debug::Assert(false, "custom");

    // ASSERT rather than EXPECT, because the loop below indexes eight entries and must not run on
    // a shorter log.
    ASSERT_EQ(log.size(), 8);
    const std::pair<LogType, const char*> expected[] = {
        {LogType::Log, "plain"},
        {LogType::Warning, "careful"},
        {LogType::Error, "broken"},
        {LogType::Exception, "InvalidOperationException: bad state"},
        {LogType::Exception, "Exception: from the library"},
        {LogType::Exception, "KeyNotFoundException: The given key was not present in the dictionary."},
        {LogType::Assert, "Assertion failed"},
        {LogType::Assert, "custom"},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(log.entries()[i].type, expected[i].first) << i;
        EXPECT_EQ(log.entries()[i].condition, expected[i].second) << i;
        EXPECT_FALSE(log.entries()[i].stackTrace.IsNull());
    }
    EXPECT_EQ(log.Count(LogType::Exception), 3);
    // Counts one error, three exceptions and two assertions; plain messages and warnings are left
    // out.
    EXPECT_EQ(log.ErrorCount(), 6);
    EXPECT_EQ(log.CountContaining(LogType::Exception, "bad state"), 1);
}

TEST(DebugLogTest, HandlersRunBeforeTheCallReturnsAndSeeTheContext) {
    int marker = 0;
    // Static locals can be used by the handler without a capture. They keep their values if the
    // test is repeated in one process, hence the explicit reset below.
    static int seenDuringRaise;
    static const Object* seenContext;
    seenDuringRaise = 0;
    seenContext = nullptr;
    using Handler = Action<String, String, LogType>::Handler;
    auto handler = Handler::Bind(&marker, [](String, String, LogType) {
        ++seenDuringRaise;
        seenContext = Debug::currentContext();
    });
    Application::logMessageReceived += handler;
    Debug::LogWarning("x", FakeContext(&marker));
    // Read straight after the call with no waiting, so this passes only if the handler ran within
    // LogWarning.
    EXPECT_EQ(seenDuringRaise, 1);
    EXPECT_EQ(seenContext, FakeContext(&marker));
    // The context is valid only while the event is being raised and is null again afterwards.
    EXPECT_EQ(Debug::currentContext(), nullptr);
    // The same handler object is kept in a variable so that it can be named again here to end the
    // subscription.
    Application::logMessageReceived -= handler;
    Debug::Log("after");
    EXPECT_EQ(seenDuringRaise, 1);
}

TEST(DebugLogTest, CaptureRecordsContextAndNullMessage) {
    LogCapture log;
    int obj = 0;
    Debug::LogError("with context", FakeContext(&obj));
    Debug::Log(String());
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.entries()[0].context, FakeContext(&obj));
    EXPECT_EQ(log.entries()[1].context, nullptr);
    // A null message is recorded as the text Null, not as a null string.
    EXPECT_EQ(log.entries()[1].condition, "Null");
}

TEST(DebugLogTest, NestedMessagesFromAHandlerAreDeliveredInOrder) {
    LogCapture log;
    int id = 0;
    using Handler = Action<String, String, LogType>::Handler;
    auto echo = Handler::Bind(&id, [](String condition, String, LogType type) {
        // The type check ends the recursion: the echo is of type Log, so when this handler
        // receives it in turn, it does nothing.
        if (type == LogType::Error) Debug::Log("echo of " + condition);
    });
    Application::logMessageReceived += echo;
    Debug::LogError("first");
    // The handler is bound to the address of a local, so it must be off the static event before
    // the test returns.
    Application::logMessageReceived -= echo;
    // The capture subscribed first, so it sees the error, then the echo.
    EXPECT_EQ(log.Conditions(), (std::vector<std::string>{"first", "echo of first"}));
}

TEST(DebugLogTest, AFailingHandlerDoesNotEscapeAndIsReportedOnce) {
    LogCapture log;
    int id = 0;
    using Handler = Action<String, String, LogType>::Handler;
    // This throws for every message, including the report of its own failure. Exactly two entries
    // below show that a failure raised while reporting is not reported again, which would
    // otherwise go on without end.
    auto thrower = Handler::Bind(&id, [](String, String, LogType) { throw ArgumentException("handler broke"); });
    Application::logMessageReceived += thrower;
    EXPECT_NO_THROW(Debug::Log("hello"));
    Application::logMessageReceived -= thrower;
    EXPECT_EQ(log.Conditions(), (std::vector<std::string>{"hello", "ArgumentException: handler broke"}));
    EXPECT_EQ(log.entries()[1].type, LogType::Exception);
}

TEST(DebugLogTest, CaptureUnsubscribesWhenDestroyed) {
    // Counts are compared with this baseline, since other subscribers may already be attached.
    const int before = Application::logMessageReceived.Count();
    LogCapture outer;
    {
        LogCapture inner;
        EXPECT_EQ(Application::logMessageReceived.Count(), before + 2);
        Debug::Log("both");
        EXPECT_EQ(inner.size(), 1);
    }
    EXPECT_EQ(Application::logMessageReceived.Count(), before + 1);
    Debug::Log("outer only");
    EXPECT_EQ(outer.Conditions(), (std::vector<std::string>{"both", "outer only"}));
    // Find matches part of a condition, here outer within "outer only", and gives a null pointer
    // when nothing matches.
    EXPECT_NE(outer.Find("outer"), nullptr);
    EXPECT_EQ(outer.Find("missing"), nullptr);
}

TEST(DebugLogTest, DrawLineIsRecorded) {
    // The drawn lines are static state, so they are cleared before the test to get an exact count
    // and after it to leave nothing behind.
    Debug::ClearDrawnLines();
    Debug::DrawLine(Vector3::zero(), Vector3::one(), Color::red(), 2.0f);
    ASSERT_EQ(Debug::drawnLines().size(), 1u);
    EXPECT_TRUE(Debug::drawnLines()[0].end.Equals(Vector3::one()));
    EXPECT_EQ(Debug::drawnLines()[0].duration, 2.0f);
    Debug::ClearDrawnLines();
}

// Application keeps its state in statics. Resetting on both sides protects each test from earlier
// ones and later tests from this one.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

TEST_F(ApplicationTest, QuitAndOpenURLAreRecordedOnly) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    // Both calls are counted, but the exit code is that of the latest call.
    EXPECT_EQ(Application::quitCount(), 2);
    EXPECT_EQ(Application::quitExitCode(), 3);
    EXPECT_TRUE(Application::isPlaying());  // the driver decides what quitting means

    Application::OpenURL("mailto:someone@example.com?subject=report");
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs()[0], "mailto:someone@example.com?subject=report");
    EXPECT_THROW(Application::OpenURL(String()), ArgumentException);
}

TEST_F(ApplicationTest, SettablePropertiesAndReset) {
    // Each property is a pair of overloads: with an argument it sets, without one it reads.
    Application::persistentDataPath("/tmp/dm-test");
    Application::targetFrameRate(30);
    Application::isPlaying(false);
    Application::isMobilePlatform(true);
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/dm-test");
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_FALSE(Application::isPlaying());
    EXPECT_TRUE(Application::isMobilePlatform());
    // A null path is refused by the setter itself, not on a later read.
    EXPECT_THROW(Application::persistentDataPath(String()), ArgumentNullException);
    Application::Reset();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_FALSE(Application::isConsolePlatform());
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(Application::productName(), "Dunmarrow");
    EXPECT_EQ(Application::quitCount(), 0);
}

TEST_F(ApplicationTest, ResetKeepsLogSubscribersUnlessAsked) {
    LogCapture log;
    // The capture subscribed before this call, so the message below is heard only if a reset
    // without arguments leaves the event alone.
    Application::Reset();
    Debug::Log("still heard");
    EXPECT_EQ(log.size(), 1);
}

} // namespace
