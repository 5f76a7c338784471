// The region prompt: a closing option answers the question and runs its
// callback as the next reaction; labels with localised arguments; questions
// asked while one is open wait their turn; options that keep the prompt open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExpeditionFixture.h"
#include "engine/core/Exceptions.h"
#include "game/expedition/RegionChoice.h"
#include "support/LogCapture.h"

namespace ExpeditionTests {
namespace {

using DM::RegionChoice;
using Engine::IPromise;
using Engine::PromiseState;

using ExpeditionPrompt = RegionScene;

// Builds a prompt in which each option, when run, records "header:text" in the trace and succeeds
// at once, so one trace shows which answers ran and in what order, even across several questions.
// The callbacks keep the raw trace pointer, so the vector must outlive every question that uses
// it.
std::shared_ptr<RegionChoice> Question(const char* header, std::vector<std::string>* trace,
                                       std::vector<const char*> options) {
    auto choice = std::make_shared<RegionChoice>(header);
    for (const char* text : options) {
        // Joined here and captured by value, because the callback runs long after this loop
        // variable is gone. Header "Go?" with text "Yes" gives "Go?:Yes".
        std::string name = std::string(header) + ":" + text;
        choice->AddOption(text, [trace, name] {
            trace->push_back(name);
            return IPromise<>::Resolved();
        });
    }
    return choice;
}

// Separates two moments: the click settles the promise and closes the prompt immediately, while
// the chosen callback only goes into the tree.
TEST_F(ExpeditionPrompt, AClosingOptionAnswersTheQuestionThenRunsItsCallbackAsTheNextReaction) {
    std::vector<std::string> trace;
    std::shared_ptr<IPromise<>> asked;
    auto* order = &trace;
    // Asked from inside a reaction, as the map objects ask.
    tree()->Add([this, order, &asked] {
        order->push_back("ask");
        // Returning the prompt's promise keeps the "Ask" reaction unfinished until a button is
        // clicked. The promise is also stored outside, so that the test can read its state.
        asked = prompt->ResolveChoice(Question("Go?", order, {"Yes", "No"}));
        return asked;
    }, "Ask", nullptr);
    // Queued before the click, yet expected to run after the callback. It shows that the answer's
    // callback goes ahead of reactions that were already waiting.
    tree()->Add([order] { order->push_back("after"); }, "After", nullptr);
    Resolve(20);
    // Still resolving after the steps allowed above, because the open question holds up the tree.
    ASSERT_TRUE(tree()->isResolving());
    EXPECT_TRUE(prompt->gameObject()->activeSelf());
    EXPECT_EQ(prompt->openCount, 1);
    EXPECT_EQ(Header(), "Go?");
    EXPECT_TRUE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(prompt->toggleButtonGroup));

    Click(0);
    EXPECT_EQ(asked->CurState(), PromiseState::Resolved);
    EXPECT_FALSE(prompt->gameObject()->activeSelf());
    EXPECT_EQ(prompt->openCount, 0);
    EXPECT_FALSE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(prompt->toggleButtonGroup));
    EXPECT_EQ(trace, (std::vector<std::string>{"ask"})) << "the callback waits for the tree";
    StepUntil([this] { return !tree()->isResolving(); }, 20);
    EXPECT_EQ(trace, (std::vector<std::string>{"ask", "Go?:Yes", "after"}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(ExpeditionPrompt, LabelsShowTheirArgumentsWithTextArgumentsLocalised) {
    auto choice = std::make_shared<RegionChoice>("Trade");
    // The text argument is localised and written back into the option, while the number stays a
    // number. "{0} for {1}" with "Torch" and 3 therefore reads "Torch for 3".
    choice->AddOption("{0} for {1}", [] { return IPromise<>::Resolved(); }, {"Torch", 3});
    choice->AddOption("Nothing", [] { return IPromise<>::Resolved(); });
    prompt->ResolveChoice(choice);
    ASSERT_EQ(Options().size(), 2u);
    EXPECT_EQ(Label(0), "Torch for 3");
    EXPECT_EQ(Label(1), "Nothing");
    EXPECT_TRUE(choice->options[0]->args[0].isText());
    EXPECT_EQ(choice->options[0]->args[0].text(), "Torch") << "the shown text replaces the key";
    EXPECT_FALSE(choice->options[0]->args[1].isText());
    EXPECT_TRUE(choice->options[1]->args.empty());
    EXPECT_TRUE(choice->options[0]->closesChoice);
    // The button refers to the very option object that was added, not to a copy.
    EXPECT_EQ(Options()[0]->option, choice->options[0]);
}

TEST_F(ExpeditionPrompt, AQuestionAskedWhileAnotherIsOpenWaitsItsTurn) {
    std::vector<std::string> trace;
    auto first = prompt->ResolveChoice(Question("First", &trace, {"A", "B"}));
    auto second = prompt->ResolveChoice(Question("Second", &trace, {"C"}));
    // Counts the question on screen and the waiting one alike, so it reads 2 although only the
    // header and the two buttons of "First" are shown.
    EXPECT_EQ(prompt->openCount, 2);
    EXPECT_EQ(Header(), "First");
    EXPECT_EQ(Options().size(), 2u);

    // Index 1 is "B". Answering settles only the first promise, and the prompt stays active
    // because the second question takes its place within the same click.
    Click(1);
    EXPECT_EQ(first->CurState(), PromiseState::Resolved);
    EXPECT_EQ(second->CurState(), PromiseState::Pending);
    EXPECT_TRUE(prompt->gameObject()->activeSelf());
    EXPECT_EQ(prompt->openCount, 1);
    EXPECT_EQ(Header(), "Second");
    ASSERT_EQ(Options().size(), 1u);
    EXPECT_EQ(Label(0), "C");

    Click(0);
    EXPECT_EQ(second->CurState(), PromiseState::Resolved);
    EXPECT_FALSE(prompt->gameObject()->activeSelf());
    EXPECT_EQ(prompt->openCount, 0);
    // Both callbacks were left to the tree by their clicks. They run here in the order in which
    // the questions were answered.
    Resolve();
    EXPECT_EQ(trace, (std::vector<std::string>{"First:B", "Second:C"}));
}

TEST_F(ExpeditionPrompt, AStaleOptionIsIgnoredAndNoPromiseIsSettledTwice) {
    std::vector<std::string> trace;
    auto question = Question("Once", &trace, {"Only"});
    auto answer = prompt->ResolveChoice(question);
    Click(0);
    // Created after the valid click, so the single warning counted below can only come from the
    // stale one.
    Testing::LogCapture log;
    // The handler is called directly with the kept option, as the prompt has closed and has no
    // button left to click for it.
    EXPECT_NO_THROW(prompt->OnClickOption(question->options[0]));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(answer->CurState(), PromiseState::Resolved);
    Resolve();
    EXPECT_EQ(trace, (std::vector<std::string>{"Once:Only"}));
}

TEST_F(ExpeditionPrompt, AnOptionThatKeepsThePromptOpenRunsAtOnceAndOnlyLogsItsFailure) {
    int calls = 0;
    auto choice = std::make_shared<RegionChoice>("Scout");
    // The trailing false is what keeps the prompt open after a click. The empty braces before it
    // stand for no label arguments.
    choice->AddOption("Look", [&calls] {
        ++calls;
        return IPromise<>::Resolved();
    }, {}, false);
    choice->AddOption("Fail", [] { return IPromise<>::Rejected(Engine::InvalidOperationException("no view")); }, {},
                      false);
    auto answer = prompt->ResolveChoice(choice);
    Click(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer->CurState(), PromiseState::Pending);
    EXPECT_TRUE(prompt->gameObject()->activeSelf());
    // The callback has already run once and nothing is queued, so this kind of option bypasses the
    // tree, unlike a closing one.
    EXPECT_TRUE(tree()->root->reactions().empty());

    Testing::LogCapture log;
    Click(1);
    // The rejection ends up as one logged error. It neither rejects nor resolves the question's
    // own promise, which still waits for a closing option.
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "no view"), 1);
    EXPECT_EQ(answer->CurState(), PromiseState::Pending);
    EXPECT_THROW(prompt->ResolveChoice(nullptr), Engine::ArgumentNullException);
}

} // namespace
} // namespace ExpeditionTests
