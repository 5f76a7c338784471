/*
 * Follows a cancellation request from a source, through the tokens it hands out, to the callbacks
 * registered on them. Copies of a source and their tokens share one state, so a request made
 * through one is seen by the others. Cancel runs the callbacks before it returns, starting with
 * the newest, and the tests record that order in a trace or a counter. The remaining cases cover
 * what happens around that call: removal, failing callbacks, disposal, and a source destroyed
 * while it is cancelling.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/core/Exceptions.h"

using namespace Engine;

namespace {

TEST(CancellationTest, CallbacksRunInsideCancelNewestFirstAndOnlyOnce) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<std::string> trace;
    token.Register([&] { trace.push_back("first"); });
    CancellationTokenRegistration removed = token.Register([&] { trace.push_back("removed"); });
    token.Register([&] { trace.push_back("last"); });
    // The first call takes the callback out and says so; the second finds nothing left to remove.
    // The trace after Cancel must therefore lack "removed".
    EXPECT_TRUE(removed.Unregister());
    EXPECT_FALSE(removed.Unregister());
    EXPECT_FALSE(token.IsCancellationRequested());

    source.Cancel();
    EXPECT_EQ(trace, (std::vector<std::string>{"last", "first"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    source.Cancel();  // a second request does nothing
    token.Register([&] { trace.push_back("late"); });  // runs at once
    EXPECT_EQ(trace, (std::vector<std::string>{"last", "first", "late"}));
}

TEST(CancellationTest, EveryCallbackRunsThenTheFirstFailureIsRethrown) {
    CancellationTokenSource source;
    std::vector<std::string> trace;
    source.Token().Register([&] { trace.push_back("oldest"); });
    source.Token().Register([&] {
        trace.push_back("older fails");
        throw std::runtime_error("older");
    });
    source.Token().Register([&] {
        trace.push_back("newest fails");
        throw std::runtime_error("newest");
    });
    try {
        // The newest callback throws first, and its error is the one that comes out. The later
        // "older" error is dropped, and neither keeps "oldest" from running.
        source.Cancel();
        FAIL() << "Cancel should rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "newest");
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"newest fails", "older fails", "oldest"}));
}

TEST(CancellationTest, DisposedSourceRefusesCancelAndToken) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    bool ran = false;
    token.Register([&] { ran = true; });
    source.Dispose();
    source.Dispose();  // twice is fine
    EXPECT_THROW(source.Cancel(), ObjectDisposedException);
    EXPECT_THROW(static_cast<void>(source.Token()), ObjectDisposedException);
    // Disposal isn't a cancellation: the waiting callback doesn't run, and a token taken earlier
    // can still be asked and answers no.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(token.IsCancellationRequested());

    CancellationTokenSource cancelled;
    CancellationToken seen = cancelled.Token();
    cancelled.Cancel();
    cancelled.Dispose();
    EXPECT_TRUE(seen.IsCancellationRequested());  // disposal keeps what was requested
}

TEST(CancellationTest, NoneNeverCancelsAndCopiesShareTheSource) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    bool ran = false;
    none.Register([&] { ran = true; });
    EXPECT_FALSE(ran);

    CancellationTokenSource source;
    CancellationTokenSource copy = source;
    EXPECT_TRUE(source.Token() == copy.Token());
    EXPECT_FALSE(source.Token() == none);
    copy.Cancel();
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTest, ACallbackMayDropTheLastSource) {
    auto source = std::make_unique<CancellationTokenSource>();
    int ran = 0;
    source->Token().Register([&] { ++ran; });
    // Registered last, so it runs first and destroys the source in the middle of its own Cancel.
    // The older callback must still run, which brings the count to 2, so Cancel can't depend on
    // the source object after calling out.
    source->Token().Register([&] {
        ++ran;
        source.reset();
    });
    CancellationTokenSource* raw = source.get();
    raw->Cancel();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(source, nullptr);
}

} // namespace
